// ServerIntegrationManager.cpp -- the remote ad configuration: download, read, map and apply.
#include "services/ServerIntegrationManager.h"

#include "platform/face/Game.h"

namespace {

using Data = ServerIntegrationManager::ServerDataAds;
using Text = std::optional<std::string> Data::*;

// Decides both how a text is converted and which member pointer of the row Apply writes through:
// the two source kinds give a number, Switch gives a bool.
enum class Mapping { AdSource, BannerSource, Switch };

// One key of the document: the MonetizationData field it sets and how its text is mapped.
struct Row {
    Text text;
    Mapping mapping;
    // Exactly one of code and flag is set in a row. Apply uses the one that belongs to the mapping
    // without a null test, so rows should be made with the three helpers below, which keep the
    // pair consistent.
    int32_t MonetizationData::*code = nullptr;  // AdSource and BannerSource rows
    bool MonetizationData::*flag = nullptr;     // Switch rows
};

using Md = MonetizationData;
constexpr Row AdSource(Text text, int32_t Md::*field) {
    return {text, Mapping::AdSource, field, nullptr};
}
// Has the same parameter types as AdSource, so the compiler cannot catch a mix-up. The text "Med"
// would become 2 through AdSource but 1 here, and 2 names no banner source.
constexpr Row BannerSource(Text text, int32_t Md::*field) {
    return {text, Mapping::BannerSource, field, nullptr};
}
constexpr Row Switch(Text text, bool Md::*field) {
    return {text, Mapping::Switch, nullptr, field};
}

// In document order. "MainMenuInterstitial" and "Rewarded" set fields of other names; the
// document's ExitPanelBB is read but sets nothing.
constexpr Row kRows[] = {
    Switch(&Data::isTesting, &Md::isTesting),
    AdSource(&Data::FirstPriorityInterstitial, &Md::FirstPriorityInterstitial),
    AdSource(&Data::SecondPriorityInterstitial, &Md::SecondPriorityInterstitial),
    AdSource(&Data::ThirdPriorityInterstitial, &Md::ThirdPriorityInterstitial),
    AdSource(&Data::FourthPriorityInterstitial, &Md::FourthPriorityInterstitial),
    BannerSource(&Data::FirstPriorityBanner, &Md::FirstPriorityBanner),
    BannerSource(&Data::SecondPriorityBanner, &Md::SecondPriorityBanner),
    AdSource(&Data::FirstPriorityRewarded, &Md::FirstPriorityRewarded),
    AdSource(&Data::SecondPriorityRewarded, &Md::SecondPriorityRewarded),
    AdSource(&Data::ThirdPriorityRewarded, &Md::ThirdPriorityRewarded),
    AdSource(&Data::FourthPriorityRewarded, &Md::FourthPriorityRewarded),
    Switch(&Data::PlayButtonInterstitial, &Md::PlayButtonInterstitial),
    Switch(&Data::LevelButtonInterstitial, &Md::LevelButtonInterstitial),
    Switch(&Data::PauseButtonInterstitial, &Md::PauseButtonInterstitial),
    Switch(&Data::LevelCompleteInterstitial, &Md::LevelCompleteInterstitial),
    Switch(&Data::LevelFailInterstitial, &Md::LevelFailInterstitial),
    Switch(&Data::MainMenuInterstitial, &Md::MenuButtonInterstitial),
    Switch(&Data::Rewarded, &Md::RewardedVideo),
    Switch(&Data::GamePlayBanner, &Md::GamePlayBanner),
    Switch(&Data::OtherBanner, &Md::OtherBanner),
    Switch(&Data::FirstLoadingSceneBB, &Md::FirstLoadingSceneBB),
    Switch(&Data::MainMenuSceneBB, &Md::MainMenuSceneBB),
    Switch(&Data::OtherSceneBB, &Md::OtherSceneBB),
    Switch(&Data::LoadingSceneBB, &Md::LoadingSceneBB),
    Switch(&Data::PausePanelBB, &Md::PausePanelBB),
    Switch(&Data::LevelCompletePanelBB, &Md::LevelCompletePanelBB),
    Switch(&Data::LevelFailPanelBB, &Md::LevelFailPanelBB),
};

// Ad source texts and their codes; any other text (or none) is the High tier.
struct SourceName {
    // Compared whole and with case, so "low" does not match "Low" and ends up as the fallback.
    const char* text;
    int32_t code;
};
// These numbers must agree with the cases of MonetizationManager::Source; a new source needs an
// entry in both places.
constexpr SourceName kAdSources[] = {{"Unity", 0}, {"High", 1}, {"Med", 2}, {"Low", 3}};
constexpr int32_t kAdSourceFallback = 1;

}  // namespace

// The names given here are the keys looked up in the downloaded document, so they must match its
// spelling. The fields are optional texts, which keeps an absent key apart from an empty value.
void ServerIntegrationManager::ServerDataAds::Describe(ph::TypeBuilder<ServerDataAds>& t) {
    t.Name("ServerDataAds");
    t.Field("isTesting", &Data::isTesting);
    t.Field("FirstPriorityInterstitial", &Data::FirstPriorityInterstitial);
    t.Field("SecondPriorityInterstitial", &Data::SecondPriorityInterstitial);
    t.Field("ThirdPriorityInterstitial", &Data::ThirdPriorityInterstitial);
    t.Field("FourthPriorityInterstitial", &Data::FourthPriorityInterstitial);
    t.Field("FirstPriorityBanner", &Data::FirstPriorityBanner);
    t.Field("SecondPriorityBanner", &Data::SecondPriorityBanner);
    t.Field("FirstPriorityRewarded", &Data::FirstPriorityRewarded);
    t.Field("SecondPriorityRewarded", &Data::SecondPriorityRewarded);
    t.Field("ThirdPriorityRewarded", &Data::ThirdPriorityRewarded);
    t.Field("FourthPriorityRewarded", &Data::FourthPriorityRewarded);
    t.Field("PlayButtonInterstitial", &Data::PlayButtonInterstitial);
    t.Field("LevelButtonInterstitial", &Data::LevelButtonInterstitial);
    t.Field("PauseButtonInterstitial", &Data::PauseButtonInterstitial);
    t.Field("LevelCompleteInterstitial", &Data::LevelCompleteInterstitial);
    t.Field("LevelFailInterstitial", &Data::LevelFailInterstitial);
    t.Field("MainMenuInterstitial", &Data::MainMenuInterstitial);
    t.Field("Rewarded", &Data::Rewarded);
    t.Field("GamePlayBanner", &Data::GamePlayBanner);
    t.Field("OtherBanner", &Data::OtherBanner);
    t.Field("FirstLoadingSceneBB", &Data::FirstLoadingSceneBB);
    t.Field("MainMenuSceneBB", &Data::MainMenuSceneBB);
    t.Field("OtherSceneBB", &Data::OtherSceneBB);
    t.Field("LoadingSceneBB", &Data::LoadingSceneBB);
    t.Field("PausePanelBB", &Data::PausePanelBB);
    t.Field("LevelCompletePanelBB", &Data::LevelCompletePanelBB);
    t.Field("LevelFailPanelBB", &Data::LevelFailPanelBB);
    t.Field("ExitPanelBB", &Data::ExitPanelBB);
}

void ServerIntegrationManager::Describe(ph::TypeBuilder<ServerIntegrationManager>& t) {
    t.Field("URL", &ServerIntegrationManager::URL);
    t.Field("MData", &ServerIntegrationManager::MData);
}

// Download, reading and applying all run inside this call, so it returns only after the request
// has finished or timed out. Values that are read once, such as isTesting in
// MonetizationManager::Start, have to be in place before that read.
void ServerIntegrationManager::Awake() {
    GdataInititalizationFromServer();
}

int32_t ServerIntegrationManager::PrioritySetFromServer(const std::optional<std::string>& text) {
    // "Low" gives 3, while "Off", an empty text and an absent key give 1. No text yields a code
    // outside 0..3, so a priority cannot be emptied from the document.
    if (text) {
        for (const SourceName& s : kAdSources)
            if (*text == s.text) return s.code;
    }
    return kAdSourceFallback;
}

int32_t ServerIntegrationManager::BannerPrioritySetFromServer(
    const std::optional<std::string>& text) {
    // Only the exact text "Unity" selects the secondary network; "High", "Med" or an absent key
    // all give 1.
    return text && *text == "Unity" ? 0 : 1;
}

bool ServerIntegrationManager::ChecksSetFromServer(const std::optional<std::string>& text) {
    // "True", "1" and an absent key all count as false, so leaving a key out switches its
    // placement off instead of keeping the shipped value.
    return text && *text == "true";
}

template <class T>
std::optional<T> ServerIntegrationManager::_download_serialized_json_data(const std::string& url) {
    ph::HttpOptions options;
    // The request blocks its caller, so these limits bound how long start-up can be held and how
    // much is read.
    options.connectTimeoutSeconds = kConnectTimeoutSeconds;
    options.totalTimeoutSeconds = kTotalTimeoutSeconds;
    options.maxBodyBytes = kMaxDocumentBytes;
    options.maxRedirects = kMaxRedirects;
    options.userAgent = ph::game::UserAgent();
    std::string text;
    // Tells a failed download from a successful but empty one. Both leave the text empty, and
    // without this flag a failure would log the second warning too.
    bool failed = false;
    {
        ph::HttpClient client;  // released on every path when the block ends
        ph::HttpResult r = client.Get(url, options);
        if (r.Ok()) {
            text = std::move(r.body);
        } else {
            failed = true;
            // A reply with a bad status is reported by its number, as in "HTTP status 404"; when
            // no reply came, the client's own error text is used.
            const std::string why =
                r.Received() ? "HTTP status " + std::to_string(r.status) : r.error;
            ph::Log::Warning(
                "ServerIntegrationManager: the remote ad configuration could not be "
                "downloaded (" +
                why + "); every ad placement is off for this run");
        }
    }
    if (text.empty() && !failed) {
        ph::Log::Warning(
            "ServerIntegrationManager: the remote ad configuration is empty; "
            "every ad placement is off for this run");
    }
    // An empty text is passed on as well, because the reader turns it into a blank record, and
    // applying that record is what switches the placements off.
    return _read_serialized_json_data<T>(text);
}

template <class T>
std::optional<T> ServerIntegrationManager::_read_serialized_json_data(std::string_view text) {
    T record{};
    // Empty and unreadable input end differently. Empty text returns a blank record that still
    // gets applied: switches become false and source codes 1. Unreadable text returns no record
    // further down, so MData keeps its values.
    if (text.empty()) return record;
    ph::RecordReadResult read = ph::RecordFromJson(record, text);
    if (read.status != ph::RecordReadResult::Status::Loaded) {
        const std::string why = read.status == ph::RecordReadResult::Status::NoRecord
                                    ? std::string("the document holds no record")
                                    : read.error;
        ph::Log::Warning("ServerIntegrationManager: the remote ad configuration cannot be read (" +
                         why + "); the shipped ad settings stay");
        return std::nullopt;
    }
    ph::Log::Info("ServerIntegrationManager: remote ad configuration read");
    return record;
}

// The template bodies live in this source file, so other files can link only to the instantiations
// listed here. A second record type needs its own pair of lines.
template std::optional<ServerIntegrationManager::ServerDataAds>
ServerIntegrationManager::_download_serialized_json_data(const std::string& url);
template std::optional<ServerIntegrationManager::ServerDataAds>
ServerIntegrationManager::_read_serialized_json_data(std::string_view text);

// Writes the target of every row, whether or not its key was present. A document holding only
// isTesting "true" sets that flag, turns the other switches off and sets the source codes to 1, so
// the shipped values of those fields do not survive a partial document.
void ServerIntegrationManager::Apply(const ServerDataAds& r, MonetizationData& d) {
    for (const Row& row : kRows) {
        const std::optional<std::string>& text = r.*row.text;
        switch (row.mapping) {
            case Mapping::AdSource: d.*row.code = PrioritySetFromServer(text); break;
            case Mapping::BannerSource: d.*row.code = BannerPrioritySetFromServer(text); break;
            case Mapping::Switch: d.*row.flag = ChecksSetFromServer(text); break;
        }
    }
}

void ServerIntegrationManager::GdataInititalizationFromServer() {
    std::string url = URL;
    // An address supplied for the run takes precedence over the one set in the scene.
    if (std::optional<std::string> given = ph::game::AdConfigUrl()) url = *given;
    std::optional<ServerDataAds> r = _download_serialized_json_data<ServerDataAds>(url);
    // Reached without a value only when the document could not be read; a failed download arrives
    // as a blank record and goes on to Apply.
    if (!r) return;
    // Tested after the download, so the request and its log lines happen even when there is no
    // record to fill.
    if (!MData) {
        ph::Log::Error("ServerIntegrationManager has no MonetizationData; nothing applied");
        return;
    }
    Apply(*r, *MData);
}
