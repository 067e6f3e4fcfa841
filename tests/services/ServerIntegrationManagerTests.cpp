// ServerIntegrationManagerTests.cpp -- the remote ad configuration against a real local server:
// the text mappings, documents good, partial, malformed, oversized, slow and hanging, a closed
// port, TLS, redirects and the run's --config-url.
#include <chrono>
#include <thread>

#include "AdsFixture.h"
#include "LocalHttpServer.h"
#include "platform/core/GameObject.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/JsonRecord.h"
#include "services/ServerIntegrationManager.h"

namespace test {
namespace {

using SIM = ServerIntegrationManager;

// A document with every key and a value of each kind.
constexpr const char* kFullDocument = R"({
  "isTesting": "false",
  "FirstPriorityInterstitial": "Unity", "SecondPriorityInterstitial": "High",
  "ThirdPriorityInterstitial": "Med", "FourthPriorityInterstitial": "Low",
  "FirstPriorityBanner": "Unity", "SecondPriorityBanner": "Admob",
  "FirstPriorityRewarded": "Low", "SecondPriorityRewarded": "Med",
  "ThirdPriorityRewarded": "Unity", "FourthPriorityRewarded": "High",
  "PlayButtonInterstitial": "true", "LevelButtonInterstitial": "false",
  "PauseButtonInterstitial": "true", "LevelCompleteInterstitial": "false",
  "LevelFailInterstitial": "true", "MainMenuInterstitial": "false", "Rewarded": "true",
  "GamePlayBanner": "false", "OtherBanner": "true", "FirstLoadingSceneBB": "false",
  "MainMenuSceneBB": "true", "OtherSceneBB": "false", "LoadingSceneBB": "true",
  "PausePanelBB": "false", "LevelCompletePanelBB": "true", "LevelFailPanelBB": "false",
  "ExitPanelBB": "true"
})";

// What kFullDocument sets.
MonetizationData FullDocumentValues() {
    MonetizationData d;
    d.isTesting = false;
    // Priority texts become codes: Unity 0, High 1, Med 2, Low 3. The document names a different
    // source for each of the four places, so a mix-up between two places would show in the
    // comparison.
    d.FirstPriorityInterstitial = 0, d.SecondPriorityInterstitial = 1;
    d.ThirdPriorityInterstitial = 2, d.FourthPriorityInterstitial = 3;
    // Banners know two codes. Unity gives 0 and Admob gives 1, and 1 is also what any other tested
    // text gives.
    d.FirstPriorityBanner = 0, d.SecondPriorityBanner = 1;
    d.FirstPriorityRewarded = 3, d.SecondPriorityRewarded = 2;
    d.ThirdPriorityRewarded = 0, d.FourthPriorityRewarded = 1;
    d.PlayButtonInterstitial = true, d.LevelButtonInterstitial = false;
    d.PauseButtonInterstitial = true, d.LevelCompleteInterstitial = false;
    // Two keys differ from their fields: MainMenuInterstitial fills MenuButtonInterstitial, and
    // Rewarded fills RewardedVideo. Looking for a field by the key's name would miss both.
    d.LevelFailInterstitial = true, d.MenuButtonInterstitial = false, d.RewardedVideo = true;
    d.GamePlayBanner = false, d.OtherBanner = true, d.FirstLoadingSceneBB = false;
    d.MainMenuSceneBB = true, d.OtherSceneBB = false, d.LoadingSceneBB = true;
    // The document's last key, ExitPanelBB, has no assignment here because it sets nothing in the
    // record.
    d.PausePanelBB = false, d.LevelCompletePanelBB = true, d.LevelFailPanelBB = false;
    return d;
}

// The values a run starts from before the download (not those of any document below).
MonetizationData Stored() {
    MonetizationData d;
    d.isTesting = true;
    // Code 2 is not the fallback code 1, so a record left alone can be told from one that was
    // overwritten by the empty record.
    for (int32_t* p :
         {&d.FirstPriorityInterstitial, &d.SecondPriorityInterstitial, &d.ThirdPriorityInterstitial,
          &d.FourthPriorityInterstitial, &d.FirstPriorityRewarded, &d.SecondPriorityRewarded,
          &d.ThirdPriorityRewarded, &d.FourthPriorityRewarded})
        *p = 2;
    // The banner mapping yields 0 or 1. Since 1 is the fallback, 0 is the value that shows a
    // banner field was left untouched.
    d.FirstPriorityBanner = 0, d.SecondPriorityBanner = 0;
    // Walking the field table turns on each boolean it lists without naming it here. The kind is
    // checked first because address() is cast to bool*, which would be wrong for the integer
    // fields.
    for (const ph::FieldInfo* f : ph::RecordOf<MonetizationData>().AllFields())
        if (f->type->kind == ph::Kind::Bool) *static_cast<bool*>(f->address(&d)) = true;
    return d;
}

// The empty record applied: every switch off, every code 1.
MonetizationData AllOff() {
    // The switches are not assigned below: their off state comes from how a new record is
    // constructed. A switch that defaulted to on would change what this function stands for.
    MonetizationData d;
    // Code 1 is what both priority mappings return for an absent text, so a document without keys
    // ends with 1 in all ten priority fields.
    for (int32_t* p :
         {&d.FirstPriorityInterstitial, &d.SecondPriorityInterstitial, &d.ThirdPriorityInterstitial,
          &d.FourthPriorityInterstitial, &d.FirstPriorityBanner, &d.SecondPriorityBanner,
          &d.FirstPriorityRewarded, &d.SecondPriorityRewarded, &d.ThirdPriorityRewarded,
          &d.FourthPriorityRewarded})
        *p = 1;
    return d;
}

// Records are compared as JSON text, so one EXPECT_EQ covers the whole record and a failure prints
// both sides with their field names.
std::string Json(const MonetizationData& d) {
    return ph::RecordToJson(d);
}

// Registers the test paths on a server. The plain server of the fixture and the TLS server below
// both use it, so a path gives the same answer on either. The second parameter lets handlers delay
// or hang through the server that runs them.
void Serve(httplib::Server& s, ph::test::LocalHttpServer& server) {
    auto text = [&s](const char* path, std::string body) {
        // The body is captured by value because the handler answers requests after this call has
        // returned and its parameter is gone.
        s.Get(path, [body](const httplib::Request&, httplib::Response& r) {
            r.set_content(body, "application/json");
        });
    };
    text("/full", kFullDocument);
    text("/two-keys", R"({"FirstPriorityInterstitial":"Low","MainMenuInterstitial":"true"})");
    // Two entries have an effect: FirstPriorityBanner "Unity" gives 0 and Rewarded "true" gives
    // true. "high", "Medium" and "7" fall back to 1, "True", "TRUE" and "yes" to false. The key
    // firstPriorityBanner differs in its first letter, so its "Admob" does not replace the 0.
    text("/odd-values", R"({"isTesting":"True","PlayButtonInterstitial":"TRUE",
        "FirstPriorityInterstitial":"high","SecondPriorityInterstitial":"Medium",
        "FirstPriorityBanner":"Unity","SecondPriorityBanner":"","OtherBanner":"yes",
        "FirstPriorityRewarded":"7","Rewarded":"true","ExitPanelBB":"true",
        "firstPriorityBanner":"Admob","Unknown":"Unity"})");
    // An empty body and the literal null are different cases: the first applies the empty record,
    // the second leaves the record as it was.
    text("/empty", "");
    text("/null", "null");
    text("/cut-text", R"({"isTesting":"true","FirstPriorityInterstitial":"Lo)");
    text("/not-json", "<html><body>Service moved</body></html>");
    text("/array", R"(["Unity","High"])");
    // The number 3 is the code that "Low" would give, yet a number is not accepted in place of
    // text, and the whole document is then left unapplied.
    text("/number-value", R"({"isTesting":"true","FirstPriorityInterstitial":3})");
    text("/boolean-value", R"({"PlayButtonInterstitial":true})");
    text("/null-value", R"({"FirstPriorityInterstitial":null,"OtherBanner":"true"})");
    // The padding alone is as long as the cap, so the key, quotes and braces around it push the
    // body over. The text is valid JSON with Rewarded on, so accepting it would show up as
    // RewardedVideo being true.
    text("/oversized", std::string(R"({"Rewarded":"true","pad":")") +
                           std::string(SIM::kMaxDocumentBytes, 'x') + "\"}");
    // The error answer carries a complete, valid document, which shows that the status decides and
    // the body of a failed request is not applied.
    s.Get("/server-error", [](const httplib::Request&, httplib::Response& r) {
        r.status = 500;
        r.set_content(kFullDocument, "application/json");
    });
    s.Get("/cut-transfer", [](const httplib::Request&, httplib::Response& r) {
        const std::string doc = kFullDocument;
        // The full length is announced but half of it is sent, so the client can tell that the
        // body is incomplete.
        r.set_content_provider(doc.size(), "application/json",
                               [doc](size_t, size_t, httplib::DataSink& sink) {
                                   sink.write(doc.data(), doc.size() / 2);
                                   return false;  // the connection drops halfway
                               });
    });
    s.Get("/slow", [&server](const httplib::Request&, httplib::Response& r) {
        server.Pause(std::chrono::milliseconds(300));
        r.set_content(kFullDocument, "application/json");
    });
    s.Get("/hang", [&server](const httplib::Request&, httplib::Response&) { server.Hang(); });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/full"); });
    s.Get("/loop", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop"); });
}

class ServerIntegrationManagerTest : public AdsFixture {
protected:
    // Each test gets its own server, because the test framework constructs a new fixture object
    // for every test.
    ph::test::LocalHttpServer server{Serve};

    // Creates a configuration component for url over a record holding Stored(), as the first
    // scene would, and returns the record after its creation hook.
    MonetizationData Download(const std::string& url) {
        // Refilling the record makes each call independent: values applied by an earlier case
        // cannot leak into the next one.
        m_record = Stored();
        ph::GameObject* go = engine->CreateObject("ServerIntegrationManager (test)");
        // The object is made inactive before the component is added, so the creation hook waits
        // until URL and MData are set. With an active object the hook could run before either was
        // in place.
        go->SetActive(false);
        auto* sim = go->AddComponent<SIM>();
        sim->URL = url;
        // The component keeps a pointer to the record and is not destroyed here, so the record is
        // a member of the fixture and not a local variable.
        sim->MData = &m_record;
        go->SetActive(true);  // creation hook: download, read, apply
        return m_record;
    }

private:
    MonetizationData m_record;
};

TEST_F(ServerIntegrationManagerTest, TheThreeMappingsCompareTextExactly) {
    struct Case {
        // An empty optional stands for a key missing from the document, which is a different input
        // from a key with an empty text.
        std::optional<std::string> text;
        int32_t source, banner;
        bool sw;
    };
    // The rows include near misses: another letter case, a longer word and a leading blank. "
    // true" gives false, so texts are not trimmed. "Med" is 2 as a source but 1 as a banner.
    const Case cases[] = {
        {"Unity", 0, 0, false}, {"High", 1, 1, false},  {"Med", 2, 1, false},
        {"Low", 3, 1, false},   {"Admob", 1, 1, false}, {"true", 1, 1, true},
        {"false", 1, 1, false}, {"True", 1, 1, false},  {"TRUE", 1, 1, false},
        {"high", 1, 1, false},  {"unity", 1, 1, false}, {"Medium", 1, 1, false},
        {"", 1, 1, false},      {" true", 1, 1, false}, {std::nullopt, 1, 1, false},
    };
    for (const Case& c : cases) {
        const std::string what = c.text ? "\"" + *c.text + "\"" : "absent";
        EXPECT_EQ(SIM::PrioritySetFromServer(c.text), c.source) << what;
        EXPECT_EQ(SIM::BannerPrioritySetFromServer(c.text), c.banner) << what;
        EXPECT_EQ(SIM::ChecksSetFromServer(c.text), c.sw) << what;
    }
}

TEST_F(ServerIntegrationManagerTest, EachDocumentSetsTheRecordAsItsMappingsSay) {
    // Without a running server every download would fail, and the cases that expect the empty
    // record would pass for the wrong reason.
    ASSERT_TRUE(server.Running());
    MonetizationData twoKeys = AllOff();
    twoKeys.FirstPriorityInterstitial = 3;
    twoKeys.MenuButtonInterstitial = true;
    MonetizationData oddValues = AllOff();
    oddValues.FirstPriorityBanner = 0;
    oddValues.RewardedVideo = true;
    MonetizationData nullValue = AllOff();
    nullValue.OtherBanner = true;
    struct Case {
        const char* what;
        std::string path;
        MonetizationData expected;
    };
    // The expectations fall into three groups. A readable document sets its values over the
    // fallbacks, a failed download or an empty body applies the empty record, and a body that
    // arrives but is null or cannot be read leaves the stored values alone.
    const Case cases[] = {
        {"every key with valid values", "/full", FullDocumentValues()},
        {"two keys: the rest fall back", "/two-keys", twoKeys},
        {"odd letter case, unknown texts and keys fall back; ExitPanelBB sets nothing",
         "/odd-values", oddValues},
        {"a null value reads as absent", "/null-value", nullValue},
        {"a followed redirect", "/moved", FullDocumentValues()},
        {"a slow answer within the time limit", "/slow", FullDocumentValues()},
        {"an empty document: the empty record", "/empty", AllOff()},
        {"a server error: the empty record", "/server-error", AllOff()},
        {"a transfer cut off halfway: the empty record", "/cut-transfer", AllOff()},
        {"a document over the size cap: the empty record", "/oversized", AllOff()},
        {"a redirect loop: the empty record", "/loop", AllOff()},
        {"the literal null: nothing changes", "/null", Stored()},
        {"JSON text cut off: nothing changes", "/cut-text", Stored()},
        {"not JSON: nothing changes", "/not-json", Stored()},
        {"not an object: nothing changes", "/array", Stored()},
        {"a number where text belongs: nothing changes", "/number-value", Stored()},
        {"a boolean where text belongs: nothing changes", "/boolean-value", Stored()},
    };
    BootAds();
    for (const Case& c : cases) {
        // Clearing the log per case makes the count below refer to this download alone, not to the
        // start-up or to earlier cases.
        ClearLog();
        EXPECT_EQ(Json(Download(server.Url(c.path))), Json(c.expected)) << c.what;
        EXPECT_EQ(CountLogged("ServerIntegrationManager: "), 1) << c.what << ": one line";
    }
}

TEST_F(ServerIntegrationManagerTest, UnreachableOrRefusedAddressesTurnEveryPlacementOff) {
    // A port with no listener makes the connection fail without depending on any outside host. A
    // value of zero or less would not be a usable port, so the test stops there.
    const int closed = ph::test::ClosedPort();
    ASSERT_GT(closed, 0);
    const std::pair<const char*, std::string> cases[] = {
        {"a closed port", "http://127.0.0.1:" + std::to_string(closed) + "/config.json"},
        {"no address", ""},
        {"not an http address", "file:///etc/passwd"},
        {"an address with a blank", server.Url("/full extra")},
        {"https to a server that speaks plain http", server.Url("/full", "https")},
    };
    BootAds();
    for (const auto& [what, url] : cases) {
        ClearLog();
        EXPECT_EQ(Json(Download(url)), Json(AllOff())) << what;
        EXPECT_EQ(CountLogged("could not be downloaded"), 1) << what;
        // The case without an address has nothing to look for in the log.
        if (!url.empty()) {
            EXPECT_FALSE(Logged(url)) << what << ": the address is not logged";
        }
    }
}

TEST_F(ServerIntegrationManagerTest, AnUntrustedCertificateIsRefused) {
    // The handlers are the same as on the plain server, so /full would deliver a good document.
    // Getting the empty record instead shows that the connection itself was refused. The paths are
    // joined as adjacent literals, so the macro has to expand to a string literal.
    ph::test::LocalHttpServer tls{
        Serve, std::make_unique<httplib::SSLServer>(PH_NET_TEST_DATA_DIR "/TestServerCert.pem",
                                                    PH_NET_TEST_DATA_DIR "/TestServerKey.pem")};
    ASSERT_TRUE(tls.Running());
    BootAds();
    EXPECT_EQ(Json(Download(tls.Url("/full", "https", "localhost"))), Json(AllOff()));
    EXPECT_TRUE(Logged("could not be downloaded"));
}

TEST_F(ServerIntegrationManagerTest, AHangingServerIsGivenUpAfterTheTimeLimit) {
    BootAds();
    // The download runs inside the creation hook, so this line blocks until the time limit ends
    // it. The log text then tells a timeout apart from a refused connection.
    EXPECT_EQ(Json(Download(server.Url("/hang"))), Json(AllOff()));
    EXPECT_TRUE(Logged("timed out"));
}

TEST_F(ServerIntegrationManagerTest, TheRunsConfigUrlReplacesTheScenesAddress) {
    std::string doc = kFullDocument;
    // Both texts are 20 characters long, the new one padded with a blank after "true", so the rest
    // of the document stays in place. If the layout of kFullDocument changed and the text was not
    // found, replace would throw.
    doc.replace(doc.find(R"("isTesting": "false")"), 20, R"("isTesting": "true" )");
    ph::test::LocalHttpServer config{[doc](httplib::Server& s, ph::test::LocalHttpServer&) {
        s.Get("/ads.json", [doc](const httplib::Request&, httplib::Response& r) {
            r.set_content(doc, "application/json");
        });
    }};
    // The address has to be set before the boot, since the download happens during start-up.
    configUrl = config.Url("/ads.json");
    BootAds();
    MonetizationData expected = FullDocumentValues();
    expected.isTesting = true;
    EXPECT_EQ(Json(Data()), Json(expected));
    EXPECT_EQ(Json(*Game().MData), Json(expected)) << "one record shared by reference";
    // The manager's start hook runs after the download and sees the remote test switch.
    EXPECT_EQ(Ads().High->InterstitialAdID, Ads().InterstitialTestID);
    EXPECT_TRUE(Ads().unity->isTesting);
}

// The browser build cannot download while the game starts: the page fetches the document first
// and hands the text, or the failure, over as a preload of that address. The start-up then goes
// on exactly as after a download: the document applied, or every placement off.
TEST_F(ServerIntegrationManagerTest, APreloadedDocumentOrFailureIsWhatTheStartUpApplies) {
    // Nothing listens at this address, so a document that arrives can only have come from the
    // preload and not from a real request.
    const int closed = ph::test::ClosedPort();
    const std::string url = "http://127.0.0.1:" + std::to_string(closed) + "/ads.json";
    auto preloaded = [](long status, std::string body, std::string error) {
        ph::HttpResult r;
        r.status = status;
        r.body = std::move(body);
        r.error = std::move(error);
        return r;
    };
    MonetizationData twoKeys = AllOff();
    twoKeys.FirstPriorityInterstitial = 3;
    twoKeys.MenuButtonInterstitial = true;
    struct Case {
        const char* what;
        ph::HttpResult handedOver;
        MonetizationData expected;
        const char* logged;
    };
    // The rows cover both ways a preload can fail, an error text with status 0 and an HTTP status
    // of 404, as well as bodies that arrive but are too long or malformed. The oversized one is a
    // single byte over the cap of 65536.
    const Case cases[] = {
        {"the fetched document", preloaded(200, kFullDocument, ""), FullDocumentValues(),
         "remote ad configuration read"},
        {"a document of two keys",
         preloaded(200, R"({"FirstPriorityInterstitial":"Low",
            "MainMenuInterstitial":"true"})",
                   ""),
         twoKeys, "remote ad configuration read"},
        {"the page's time limit ran out", preloaded(0, "", "timed out (connect limit 3000 ms)"),
         AllOff(), "could not be downloaded (timed out"},
        {"the server answered 404", preloaded(404, "missing", ""), AllOff(), "HTTP status 404"},
        {"a document over the size cap",
         preloaded(200, std::string(SIM::kMaxDocumentBytes + 1, ' '), ""), AllOff(),
         "exceeds 65536 bytes"},
        {"malformed text", preloaded(200, R"({"isTesting":"tr)", ""), Stored(), "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The preload is registered before the boot because the start-up is given the same address
        // through configUrl.
        ph::HttpClient::Preload(url, c.handedOver);
        configUrl = url;
        Boot();
        // Drops the start-up's own lines, so the text looked for below has to come from the
        // explicit download.
        ClearLog();
        EXPECT_EQ(Json(Download(url)), Json(c.expected));
        EXPECT_TRUE(Logged(c.logged));
        Shutdown();
    }
    // Preloads are set through the class and not through an object of this fixture, so they are
    // removed here to keep them from later tests.
    ph::HttpClient::ClearPreloads();
    configUrl.reset();
}

TEST_F(ServerIntegrationManagerTest, TheShippedAddressFailsAtOnceAndTurnsEveryPlacementOff) {
    // No configUrl is set here, so the run uses the address that comes with the scene.
    BootAds();
    EXPECT_EQ(Json(Data()), Json(AllOff()));
    EXPECT_EQ(CountLogged("could not be downloaded"), 1);
}

}  // namespace
}  // namespace test
