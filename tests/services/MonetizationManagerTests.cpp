// MonetizationManagerTests.cpp -- the game manager's ad and analytics hooks, the waterfalls,
// rewards, banners and the single instance of the ad mediation.
#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "AdsFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "shell/LevelHandler.h"

namespace test {
namespace {

using Calls = std::vector<std::string>;
using M = MonetizationData;

// One piece of a hook: the calls made when its switch is on and when it is off (a piece with
// no switch is always "on").
struct Piece {
    // A member pointer, so the hook test can both set the switch in the live MData record and read
    // it back when it builds the expected calls.
    bool M::*sw = nullptr;
    Calls on;
    Calls off;
};

// Expects a move and not a first show, because the hook test marks the banner as already shown.
// The recorder notes the index before the adapter's own code runs, so @4 also proves the position
// was stored before the call.
Piece Banner(bool M::*sw) {
    return {sw, {"Banners.ChangePositionBanner@4"}, {"Banners.HideBanner"}};
}
// Same pattern as Banner, but the big banner is expected at position 0.
Piece BigBanner(bool M::*sw) {
    return {sw, {"Banners.ChangePositionBigBanner@0"}, {"Banners.HideBigBanner"}};
}
// For hooks that hide the big banner whatever the switches say.
Piece HideBigBanner() {
    return {nullptr, {"Banners.HideBigBanner"}, {}};
}
// With no switch the off list is never read, so it stays empty.
Piece Always(Calls calls) {
    return {nullptr, std::move(calls), {}};
}
// With priorities (1, 2, 3, 0) and no source ready the waterfall asks all four in that order.
Piece Interstitial(bool M::*sw) {
    // No show call is listed, because the hook test makes all the sources answer that they have no
    // ad. With the switch off, not even the readiness questions are expected.
    return {sw,
            {"High.IsInterstitialLoaded", "Med.IsInterstitialLoaded", "Low.IsInterstitialLoaded",
             "unity.IsInterstitialLoaded"},
            {}};
}
// Takes no switch argument because rewarded videos have a single switch, RewardedVideo.
Piece Rewarded() {
    return {&M::RewardedVideo,
            {"High.IsRewardedLoaded", "Med.IsRewardedLoaded", "Low.IsRewardedLoaded",
             "unity.IsRewardedLoaded"},
            {}};
}

// One row of the hook table. The expected events are the same for all switch settings of a row:
// switches govern ads, not analytics.
struct Hook {
    // Used in failure messages and also compared by the hook test, which makes an extra check for
    // "LevelSelectionStart"; renaming that row would silently drop the check.
    const char* name;
    std::function<void(GameManager&)> call;
    // In call order, since the expected calls are these lists joined one after another.
    std::vector<Piece> pieces;
    Calls events;  // analytics events, as the `analytics dump` lines
};

// Every ad and analytics hook of the game manager, with LevelSelected 4.
std::vector<Hook> Hooks() {
    using G = GameManager;
    // Pieces follow the order in which a hook makes its calls: MainMenuStart hides the big banner
    // before moving the banner, GamePlayStart does the reverse. LoadAds comes first, so its @0
    // positions are read from fresh recorders, before later rows ask for position 4.
    return {
        {"LoadAds",
         [](G& g) { g.LoadAds(); },
         {Always({"unity.LoadInterstitial", "High.LoadInterstitial", "Med.LoadInterstitial",
                  "Low.LoadInterstitial", "Banners.AssignBannerPoition@0",
                  "unity.AssignBannerPoition@0", "Banners.AssignBigBannerPoition@0",
                  "High.LoadRewarded", "Med.LoadRewarded", "Low.LoadRewarded"})},
         {}},
        {"ShowBannerFirstLoadingScene",
         [](G& g) { g.ShowBannerFirstLoadingScene(); },
         {Banner(&M::OtherBanner), BigBanner(&M::FirstLoadingSceneBB)},
         {R"(design "First Loading")", R"(progression start "First Loading")"}},
        {"MainMenuStart",
         [](G& g) { g.MainMenuStart(); },
         {HideBigBanner(), Banner(&M::OtherBanner)},
         {R"(design "Main Menu")", R"(progression start "Main Menu")"}},
        {"LoadingStart",
         [](G& g) { g.LoadingStart(); },
         {BigBanner(&M::LoadingSceneBB), Banner(&M::OtherBanner)},
         {R"(design "Second Loading")", R"(progression start "Second Loading")"}},
        {"EnvironmentSelection",
         [](G& g) { g.EnvironmentSelection(); },
         {HideBigBanner(), Banner(&M::OtherBanner)},
         {}},
        {"ModeSelectionStart",
         [](G& g) { g.ModeSelectionStart(); },
         {BigBanner(&M::OtherSceneBB), Banner(&M::OtherBanner)},
         {R"(design "Character Selection")", R"(progression start "Character Selection")"}},
        {"LevelSelectionStart",
         [](G& g) { g.LevelSelectionStart(); },
         {HideBigBanner(), Banner(&M::OtherBanner)},
         {R"(design "Level Selection")", R"(progression start "Level Selection")"}},
        {"GamePlayStart",
         [](G& g) { g.GamePlayStart(); },
         {Banner(&M::GamePlayBanner), HideBigBanner()},
         {R"(design "Game Play Start")", R"(progression start "Gameplay Start")"}},
        {"MainMenuBigBanner(true)",
         [](G& g) { g.MainMenuBigBanner(true); },
         {BigBanner(&M::MainMenuSceneBB)},
         {}},
        {"MainMenuBigBanner(false)",
         [](G& g) { g.MainMenuBigBanner(false); },
         {HideBigBanner()},
         {}},
        {"PauseBigBanner(true)",
         [](G& g) { g.PauseBigBanner(true); },
         {BigBanner(&M::PausePanelBB)},
         {R"(design "GamePaused")", R"(progression start "Game Paused")"}},
        {"PauseBigBanner(false)", [](G& g) { g.PauseBigBanner(false); }, {HideBigBanner()}, {}},
        {"LevelCompleteBigBanner(true)",
         [](G& g) { g.LevelCompleteBigBanner(true); },
         {BigBanner(&M::LevelCompletePanelBB)},
         {R"(design "Level Completed:" 4)", R"(progression complete "4")"}},
        {"LevelCompleteBigBanner(false)",
         [](G& g) { g.LevelCompleteBigBanner(false); },
         {HideBigBanner()},
         {}},
        {"LevelFailBigBanner(true)",
         [](G& g) { g.LevelFailBigBanner(true); },
         {BigBanner(&M::LevelFailPanelBB)},
         {R"(design "Level Fail" 4)", R"(progression fail "4")"}},
        {"LevelFailBigBanner(false)",
         [](G& g) { g.LevelFailBigBanner(false); },
         {HideBigBanner()},
         {}},
        {"PlayButton",
         [](G& g) { g.PlayButton(); },
         {Interstitial(&M::PlayButtonInterstitial)},
         {}},
        {"LevelSelectionAd",
         [](G& g) { g.LevelSelectionAd(); },
         {Interstitial(&M::LevelButtonInterstitial)},
         {}},
        {"PauseBtnAd",
         [](G& g) { g.PauseBtnAd(); },
         {Interstitial(&M::PauseButtonInterstitial)},
         {}},
        {"LevelCompleteAd",
         [](G& g) { g.LevelCompleteAd(); },
         {Interstitial(&M::LevelCompleteInterstitial)},
         {}},
        {"LevelFailAd",
         [](G& g) { g.LevelFailAd(); },
         {Interstitial(&M::LevelFailInterstitial)},
         {}},
        {"HomeBtnAd", [](G& g) { g.HomeBtnAd(); }, {Interstitial(&M::MenuButtonInterstitial)}, {}},
        {"RewardedAD", [](G& g) { g.RewardedAD(); }, {Rewarded()}, {}},
        {"HideBigBanner", [](G& g) { g.HideBigBanner(); }, {HideBigBanner()}, {}},
        {"HideBanner", [](G& g) { g.HideBanner(); }, {Always({"Banners.HideBanner"})}, {}},
        {"ChangeScene", [](G& g) { g.ChangeScene("MainMenu", false); }, {HideBigBanner()}, {}},
    };
}

class MonetizationManagerTest : public AdsFixture {
protected:
    // Writes the four codes, first priority first, into either the rewarded or the interstitial
    // fields and leaves the other set alone. Codes are 0 for the secondary network and 1, 2, 3 for
    // High, Med and Low. The record belongs to the booted manager, so this must be called again
    // after another BootAds.
    void SetPriorities(std::array<int32_t, 4> p, bool rewarded) {
        MonetizationData& d = Data();
        int32_t* fields[] = {&d.FirstPriorityInterstitial, &d.SecondPriorityInterstitial,
                             &d.ThirdPriorityInterstitial, &d.FourthPriorityInterstitial};
        int32_t* rewardedFields[] = {&d.FirstPriorityRewarded, &d.SecondPriorityRewarded,
                                     &d.ThirdPriorityRewarded, &d.FourthPriorityRewarded};
        for (size_t i = 0; i < 4; ++i) *(rewarded ? rewardedFields : fields)[i] = p[i];
    }
    // Loads every interstitial and rewarded ad of both networks and waits until all are ready.
    void LoadEverything() {
        Ads().LoadInterstitialMediation();
        Ads().LoadRewardedVideoMediation();
        // A fatal failure here returns from this helper only, and the calling test carries on.
        ASSERT_TRUE(RunUntil([&] {
            const ph::AdNetworksState s = Networks().State();
            // A full-screen ad still showing also counts as not ready, so a caller starts with a
            // free screen.
            bool ready = !s.overlay.showing;
            for (const auto& a : s.primaryAds)
                ready = ready && a.status == ph::AdLoadStatus::Loaded;
            // Banner placements are exempt, because the callers need only full-screen ads.
            for (const auto& p : s.secondaryPlacements)
                ready = ready &&
                        (p.format == ph::AdFormat::Banner || p.status == ph::AdLoadStatus::Loaded);
            // Six is three tiers with an interstitial and a rewarded ad each. Without the count,
            // an empty or partly filled list would pass as all loaded.
            return ready && s.primaryAds.size() == 6;
        }));
    }
};

// Runs the whole hook table against recording adapters. No source ever has an ad ready, so each
// waterfall runs to its end and no ad is put on screen to disturb the next row.
TEST_F(MonetizationManagerTest, EveryGameManagerHookMakesItsAdCallsWithItsSwitchAndPosition) {
    BootAds();
    InstallRecorders();
    for (int32_t code : {1, 2, 3}) Tier(code).notReady = true;
    UnityRecorder().notReady = true;
    // Puts both banners in the state for which the table expects position changes instead of first
    // shows.
    Ads().bannerAlreadyShown = true;
    Ads().bigbannerbannerAlreadyShown = true;
    SetPriorities({1, 2, 3, 0}, false);
    SetPriorities({1, 2, 3, 0}, true);
    // Source 1 is the primary network, whose banner calls go to the Banners adapter that the table
    // names.
    Data().FirstPriorityBanner = 1;
    GameManager& gm = Game();
    // Matches the 4 in the level complete and level fail texts of the table.
    gm.LevelSelected = 4;

    for (const Hook& hook : Hooks()) {
        // Just this hook's own switches. A hook with two of them, such as
        // ShowBannerFirstLoadingScene, gets 4 masks and so 8 runs; a hook with none still gets
        // mask 0 and 2 runs.
        std::vector<bool M::*> switches;
        for (const Piece& p : hook.pieces)
            if (p.sw) switches.push_back(p.sw);
        // Every setting of the hook's own switches, with every other switch off and then on:
        // the calls follow the hook's switches and nothing else.
        for (unsigned mask = 0; mask < (1u << switches.size()); ++mask) {
            for (bool others : {false, true}) {
                SetAllSwitches(others);
                // Must follow SetAllSwitches, which overwrites these switches too. Bit i sets
                // switch i, so mask 2 turns the first off and the second on.
                for (size_t i = 0; i < switches.size(); ++i) Data().*switches[i] = (mask >> i) & 1;
                Calls expected;
                for (const Piece& p : hook.pieces) {
                    // Reads the live record, so the expected calls follow the values the hook is
                    // about to see.
                    bool on = !p.sw || Data().*p.sw;
                    const Calls& part = on ? p.on : p.off;
                    expected.insert(expected.end(), part.begin(), part.end());
                }
                // Set before each call, so that the check below can tell that level selection
                // cleared it and did not merely find it false.
                gm.TempGameplay = true;
                // The queue keeps growing over the whole table, so the lines present before the
                // call are counted here and cut off before the comparison.
                const size_t before = Events().size();
                trace.calls.clear();
                hook.call(gm);
                const std::string what = std::string(hook.name) + " with switches " +
                                         std::to_string(mask) + ", others " +
                                         (others ? "on" : "off");
                EXPECT_EQ(trace.calls, expected) << what;
                std::vector<std::string> events = Events();
                events.erase(events.begin(), events.begin() + static_cast<long>(before));
                EXPECT_EQ(events, hook.events) << what;
                if (std::string(hook.name) == "LevelSelectionStart") {
                    EXPECT_FALSE(gm.TempGameplay) << what;
                }
            }
        }
    }
}

// One waterfall run, used for interstitials and for rewarded videos alike. The names in asked
// carry no operation, because the test appends the one that fits the ad format.
struct WaterfallCase {
    const char* what;
    std::array<int32_t, 4> priorities;
    // Sources missing from this list are told to answer that they have nothing, although their ads
    // were really loaded.
    std::vector<int32_t> ready;  // ad source codes with an ad ready
    Calls asked;                 // sources asked, in order
    int32_t shown;               // source code whose ad is on screen afterwards, -1: none
};

// Priorities are tried from left to right until a source is ready. In {7, -1, 3, 1} the codes 7
// and -1 cause no call, 3 asks Low, Low is ready and shows, and High is not asked. In {1, 1, 2, 0}
// High is asked twice, since a refusal does not strike a source off the list, and then Med shows.
const WaterfallCase kWaterfall[] = {
    {"High not ready, Med ready: Med shows, Low and the secondary are not asked",
     {1, 2, 3, 0},
     {2, 3, 0},
     {"High", "Med"},
     2},
    {"only the secondary listed and not ready: nothing shows",
     {0, 0, 0, 0},
     {1, 2, 3},
     {"unity", "unity", "unity", "unity"},
     -1},
    {"codes naming no source are skipped", {7, -1, 3, 1}, {0, 1, 2, 3}, {"Low"}, 3},
    {"a code listed twice is tried twice", {1, 1, 2, 0}, {2, 0}, {"High", "High", "Med"}, 2},
    {"nothing ready anywhere: all four asked, nothing shows",
     {1, 2, 3, 0},
     {},
     {"High", "Med", "Low", "unity"},
     -1},
    {"the first priority that is ready shows at once", {3, 2, 1, 0}, {0, 1, 2, 3}, {"Low"}, 3},
    {"the secondary shows when it comes first", {0, 1, 2, 3}, {0, 1, 2, 3}, {"unity"}, 0},
};

TEST_F(MonetizationManagerTest, InterstitialAndRewardedWaterfallsFollowThePriorityRecord) {
    BootAds();
    Data().RewardedVideo = true;
    InstallRecorders();
    // Indexed by source code, so the secondary network comes first.
    const char* names[] = {"unity", "High", "Med", "Low"};
    for (bool rewarded : {false, true}) {
        for (const WaterfallCase& c : kWaterfall) {
            const std::string what =
                std::string(rewarded ? "rewarded: " : "interstitial: ") + c.what;
            // Repeated for each row, because the row before may have used up an ad or restarted a
            // tier's request.
            LoadEverything();
            // Done only after loading, so the sources differ in what they answer and not in what
            // was loaded. The secondary source, code 0, is not a tier and is set separately below.
            for (int32_t code = 1; code <= 3; ++code)
                Tier(code).notReady =
                    std::find(c.ready.begin(), c.ready.end(), code) == c.ready.end();
            UnityRecorder().notReady =
                std::find(c.ready.begin(), c.ready.end(), 0) == c.ready.end();
            SetPriorities(c.priorities, rewarded);
            // Loading went through the recorders as well, so its calls have to be dropped here.
            trace.calls.clear();
            if (rewarded)
                Ads().ShowRewardedVideoMediation();
            else
                Ads().ShowInterstitial(true);

            Calls expected;
            for (const std::string& source : c.asked)
                expected.push_back(source +
                                   (rewarded ? ".IsRewardedLoaded" : ".IsInterstitialLoaded"));
            // The show call comes last: once a source shows its ad, no further source may be
            // asked.
            if (c.shown >= 0)
                expected.push_back(std::string(names[c.shown]) +
                                   (rewarded ? ".ShowRewarded" : ".ShowInterstitial"));
            EXPECT_EQ(trace.calls, expected) << what;

            const ph::AdOverlayState o = Networks().Overlay();
            EXPECT_EQ(o.showing, c.shown >= 0) << what;
            if (c.shown > 0) {
                const AdmobMonetization& tier = Tier(c.shown);
                // The three tiers share one network, so the unit id on screen is what tells them
                // apart.
                EXPECT_EQ(o.adId, rewarded ? tier.RewardedAdID : tier.InterstitialAdID) << what;
            } else if (c.shown == 0) {
                EXPECT_EQ(o.adId, rewarded ? "rewardedVideo" : "video") << what;
            }
            // Cleared before the next row loads again, so the recorders go back to their adapters'
            // real answers.
            for (int32_t code = 1; code <= 3; ++code) Tier(code).notReady = false;
            UnityRecorder().notReady = false;
            // The result is ignored because some rows leave nothing on screen to close.
            Networks().Close();
            // Gives the close time to arrive, along with the reload it triggers, before the next
            // row starts loading.
            Frames(2);
        }
    }
}

// Covers two rules: a waterfall whose switch is off asks nobody, and one that is on reads each
// priority from the record just before using it. All ads are loaded first, so a silent waterfall
// cannot be explained by a lack of ads.
TEST_F(MonetizationManagerTest, SwitchesOffAskNoSourceAndARecordPriorityIsReadJustBeforeItsTry) {
    BootAds();
    InstallRecorders();
    LoadEverything();
    SetPriorities({1, 2, 3, 0}, false);
    SetPriorities({1, 2, 3, 0}, true);
    trace.calls.clear();
    Ads().ShowInterstitial(false);
    Data().RewardedVideo = false;
    Ads().ShowRewardedVideoMediation();
    EXPECT_TRUE(trace.calls.empty());
    EXPECT_FALSE(Networks().Overlay().showing);

    // The second rewarded priority changes while the first source is being asked.
    Data().RewardedVideo = true;
    Tier(1).notReady = true;
    // The list starts as 1, 2, 3, 0. High is asked for code 1 and refuses, but meanwhile the
    // second code has become 3, so Low is asked next and shows. Had the codes been copied at the
    // start, Med would have been asked instead.
    Tier(1).onReadinessAsked = [&] { Data().SecondPriorityRewarded = 3; };
    Ads().ShowRewardedVideoMediation();
    EXPECT_EQ(trace.calls,
              (Calls{"High.IsRewardedLoaded", "Low.IsRewardedLoaded", "Low.ShowRewarded"}));
}

// Readiness can be queried without side effects, unlike the waterfall's own question, which makes
// a primary tier with nothing ready start a new request.
TEST_F(MonetizationManagerTest, AskingWhetherARewardedVideoIsReadyStartsNoRequestAndShowsNothing) {
    BootAds();
    InstallRecorders();
    LoadEverything();
    struct Case {
        const char* what;
        bool rewardedVideo;
        std::array<int32_t, 4> priorities;
        bool ready;
    };
    // All sources are loaded, so the answers depend on the switch and the codes alone. {7, -1, 7,
    // 3} is ready through its last code, Low; {7, -1, 9, 4} reaches no source, so the loaded ads
    // do not count.
    const Case cases[] = {
        {"switched off", false, {1, 2, 3, 0}, false},
        {"a loaded tier first", true, {2, 7, 7, 7}, true},
        {"a loaded tier last", true, {7, -1, 7, 3}, true},
        {"codes that name no source", true, {7, -1, 9, 4}, false},
    };
    for (const Case& c : cases) {
        Data().RewardedVideo = c.rewardedVideo;
        SetPriorities(c.priorities, true);
        trace.calls.clear();
        EXPECT_EQ(Ads().IsRewardedVideoReady(), c.ready) << c.what;
        EXPECT_TRUE(trace.calls.empty()) << c.what << ": no source was asked to load or show";
        EXPECT_FALSE(Networks().Overlay().showing) << c.what;
    }
    // A video on screen is no longer ready.
    Data().RewardedVideo = true;
    // High fills all four places, so once its video is on screen no other source can make the
    // answer true.
    SetPriorities({1, 1, 1, 1}, true);
    Ads().ShowRewardedVideoMediation();
    ASSERT_TRUE(Networks().Overlay().showing);
    EXPECT_FALSE(Ads().IsRewardedVideoReady());
}

// Calls the manager's ad operations before the first frame has created the adapters. They must
// return quietly and leave no mark on the networks.
TEST_F(MonetizationManagerTest, CallsBeforeTheStartHookDoNothing) {
    Boot();  // creation hooks only: no adapters yet
    Manager& m = Ads();
    // Turns the switches on, so the calls cannot be quiet merely because a placement is off.
    SetAllSwitches(true);
    m.LoadInterstitialMediation();
    m.LoadRewardedVideoMediation();
    m.LoadBanner();
    m.LoadBigBanner();
    m.ShowInterstitial(true);
    m.ShowRewardedVideoMediation();
    m.ShowBanner(true, 4);
    m.ShowBigBanner(true, 0);
    m.HideBanner();
    m.HideBigBanner();
    // The flags must stay false, or a later first show would be taken for a change of position.
    EXPECT_FALSE(m.bannerAlreadyShown);
    EXPECT_FALSE(m.bigbannerbannerAlreadyShown);
    const ph::AdNetworksState s = Networks().State();
    EXPECT_TRUE(s.primaryAds.empty());
    EXPECT_TRUE(s.primaryBanners.empty());
    EXPECT_FALSE(s.secondaryInitialized);
}

// Does BootAds's steps by hand, because isTesting has to be set between creation and the first
// frame, where the adapters are built with their ids.
TEST_F(MonetizationManagerTest, TestModeUsesThePublishedTestIdsEverywhere) {
    Boot();
    Ads().MData->isTesting = true;  // as a remote configuration saying "true" would leave it
    Frames(1);
    // Stops the boot screen's delayed calls, as BootAds does.
    Game().CancelInvoke();
    Manager& m = Ads();
    for (AdmobMonetization* tier : {m.High.get(), m.Med.get(), m.Low.get()}) {
        EXPECT_EQ(tier->InterstitialAdID, "ca-app-pub-3940256099942544/1033173712");
        EXPECT_EQ(tier->RewardedAdID, "ca-app-pub-3940256099942544/5224354917");
    }
    EXPECT_EQ(m.Banners->BannerAdId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(m.Banners->BigBannerAdId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_TRUE(m.unity->isTesting);
    // One real load, so that the checks below read the networks' own state and not just the
    // adapters' fields.
    m.LoadInterstitialMediation();
    Frames(1);
    const ph::AdNetworksState s = Networks().State();
    EXPECT_TRUE(s.secondaryTestMode);
    EXPECT_TRUE(s.primaryTestMode);
    EXPECT_EQ(s.secondaryGameId, m.UnityId);
}

// Compares the adapters with the ids held by the manager itself, so the test needs no copy of the
// real ids.
TEST_F(MonetizationManagerTest, ProductionIdsAndBannerSizesComeFromTheScene) {
    BootAds();
    Manager& m = Ads();
    EXPECT_FALSE(Data().isTesting);
    const std::pair<AdmobMonetization*, std::pair<std::string, std::string>> tiers[] = {
        {m.High.get(), {m.AdmobHighInterstitialId, m.AdmobHighRewardedId}},
        {m.Med.get(), {m.AdmobMedInterstitialId, m.AdmobMedRewardedId}},
        {m.Low.get(), {m.AdmobLowInterstitialId, m.AdmobLowRewardedId}},
    };
    // A set drops duplicates, so an id shared by two tiers or two formats would leave fewer than
    // six.
    std::set<std::string> ids;
    for (const auto& [tier, expected] : tiers) {
        EXPECT_EQ(tier->InterstitialAdID, expected.first);
        EXPECT_EQ(tier->RewardedAdID, expected.second);
        ids.insert(expected.first);
        ids.insert(expected.second);
    }
    EXPECT_EQ(ids.size(), 6u) << "every tier has ids of its own";
    // Checked separately, because a single empty id would still count as one of the six.
    EXPECT_FALSE(ids.count(""));
    EXPECT_EQ(m.Banners->BannerAdId, m.AdmobBannerId);
    EXPECT_EQ(m.Banners->BigBannerAdId, m.AdmobBigBannerAdId);
    // The sizes are width by height: 320 by 50 for the banner and 300 by 250 for the big one.
    EXPECT_EQ(std::make_pair(m.Banners->BannerWidth, m.Banners->BannerHeight),
              std::make_pair(320, 50));
    EXPECT_EQ(std::make_pair(m.Banners->BigBannerWidth, m.Banners->BigBannerHeight),
              std::make_pair(300, 250));
    EXPECT_FALSE(m.UnityId.empty());
}

// Ends the full-screen ad a test has shown, by watching it to the end or closing it early.
enum class End { Watched, ClosedEarly };

// One rewarded video from start to end, with the number of rewards it must pay.
struct RewardCase {
    const char* what;
    int32_t source;  // ad source code of the only source with a rewarded video
    End end;
    int rewards;
};

// Both networks are tried with both endings. The primary network uses High for one ending and Med
// for the other.
const RewardCase kRewards[] = {
    {"primary video watched to the end", 1, End::Watched, 1},
    {"primary video closed early", 2, End::ClosedEarly, 0},
    {"secondary video watched to the end", 0, End::Watched, 1},
    {"secondary video closed early (skipped)", 0, End::ClosedEarly, 0},
};

TEST_F(MonetizationManagerTest, ARewardComesOnlyForAVideoWatchedToTheEndAndOnTheMainThread) {
    // Log line by which the test recognises and counts a paid reward.
    const std::string kRewardLine = "skipped LevelHandler.Reward (rewarded video)";
    std::mutex mutex;
    // Holds one entry per reward, so its size is the count and its values are the threads that
    // paid. Guarded by the mutex because a sink may run on whichever thread writes the log line.
    std::vector<std::thread::id> rewardThreads;
    const int sink = ph::Log::AddSink([&](std::string_view line) {
        if (line.find(kRewardLine) == std::string_view::npos) return;
        std::lock_guard lock(mutex);
        rewardThreads.push_back(std::this_thread::get_id());
    });
    for (const RewardCase& c : kRewards) {
        // Each case gets a new boot, so the switch and the priorities have to be set again.
        BootAds();
        Data().RewardedVideo = true;
        // The same source in all four places means no other one can step in and show its video.
        SetPriorities({c.source, c.source, c.source, c.source}, true);
        LoadEverything();
        Game().RewardedAD();
        ASSERT_TRUE(Networks().Overlay().showing) << c.what;
        ASSERT_EQ(Networks().Overlay().format, ph::AdFormat::Rewarded) << c.what;
        Frames(3);  // the video plays on; nothing is paid meanwhile
        {
            std::lock_guard lock(mutex);
            rewardThreads.clear();
        }
        // Complete ends the ad as watched and Close ends it early. Both report whether they ended
        // an ad, so a case in which nothing was showing fails here.
        ASSERT_TRUE(c.end == End::Watched ? Networks().Complete() : Networks().Close()) << c.what;
        {
            std::lock_guard lock(mutex);
            // The network's call has returned and no frame has run yet. A reward already logged
            // would have been paid inside the network's callback and not by the main loop.
            EXPECT_TRUE(rewardThreads.empty()) << c.what << ": paid inside the ad's end";
        }
        // Frames in which the queued end of the ad is delivered and the reward, if any, is paid.
        Frames(3);
        std::lock_guard lock(mutex);
        EXPECT_EQ(static_cast<int>(rewardThreads.size()), c.rewards) << c.what;
        for (std::thread::id id : rewardThreads)
            EXPECT_EQ(id, std::this_thread::get_id()) << c.what;
    }
    ph::Log::RemoveSink(sink);
}

// Follows the reward all the way to the game: the player asks for level 5, watches the video, gets
// the temporary play and moves on to the loading scene.
TEST_F(MonetizationManagerTest, AWatchedVideoOnLevelSelectionGrantsOneTemporaryPlay) {
    BootAds();
    Data().RewardedVideo = true;
    SetPriorities({1, 2, 3, 0}, true);
    LoadEverything();
    ph::GameObject* go = engine->CreateObject("Levels");
    auto* levels = go->AddComponent<LevelHandler>();
    Frames(1);  // level selection starts (and clears any earlier temporary play)
    levels->WatchVideo(5);
    // Asking for the video must not grant the play; that waits for the video's end.
    EXPECT_FALSE(Game().TempGameplay);
    ASSERT_TRUE(Networks().Complete());
    Frames(1);
    EXPECT_TRUE(Game().TempGameplay);
    EXPECT_EQ(Game().LevelSelected, 5);
    EXPECT_TRUE(RunToScene("Loading", 1));
}

// Uses the real High adapter without a recorder, to pin down that asking a tier with no ad ready
// starts a request, and that asking again drops the pending request for a newer one.
TEST_F(MonetizationManagerTest, APrimaryTierAskedWhileLoadingReplacesItsRequest) {
    BootAds();
    AdmobMonetization& high = *Ads().High;
    EXPECT_FALSE(high.IsInterstitialLoaded()) << "asked before any request";
    ASSERT_TRUE(high.interstitialAd);
    // Kept for comparison only: the next question replaces the ad object, so this pointer must not
    // be followed afterwards.
    const ph::PrimaryInterstitialAd* loading = high.interstitialAd.get();
    EXPECT_FALSE(high.IsInterstitialLoaded());
    EXPECT_NE(high.interstitialAd.get(), loading);
    EXPECT_EQ(high.interstitialAd->Status(), ph::AdLoadStatus::Loading);
    EXPECT_FALSE(high.IsRewardedLoaded());
    const ph::PrimaryRewardedAd* rewardedLoading = high.rewardedAd.get();
    EXPECT_FALSE(high.IsRewardedLoaded());
    EXPECT_NE(high.rewardedAd.get(), rewardedLoading);
    // Only the newest objects are held by the network.
    int interstitials = 0, rewarded = 0;
    for (const auto& a : Networks().State().primaryAds) {
        // The unit ids tell the two formats apart. Each format was requested twice, so a count of
        // 2 would mean the replaced object is still held.
        if (a.unitId == high.InterstitialAdID) ++interstitials;
        if (a.unitId == high.RewardedAdID) ++rewarded;
    }
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(rewarded, 1);
    // Polls the ad object and not the adapter. Asking the adapter on each frame would restart the
    // request each time, and it would never finish loading.
    ASSERT_TRUE(RunUntil([&] { return high.interstitialAd->IsLoaded(); }, 1));
    EXPECT_TRUE(high.IsInterstitialLoaded());
}

// Checks for both formats that a closed ad is replaced by a new request, and that the replacement
// waits for the next frame instead of happening inside the close.
TEST_F(MonetizationManagerTest, ClosingAPrimaryAdRequestsTheTiersNextOneAtTheNextFrame) {
    for (bool rewarded : {false, true}) {
        BootAds();
        AdmobMonetization& med = *Ads().Med;
        med.LoadInterstitial();
        med.LoadRewarded();
        ASSERT_TRUE(
            RunUntil([&] { return med.interstitialAd->IsLoaded() && med.rewardedAd->IsLoaded(); }));
        if (rewarded)
            med.ShowRewarded();
        else
            med.ShowInterstitial();
        ASSERT_TRUE(Networks().Overlay().showing);
        // The two formats have different types, so their addresses are compared as plain void
        // pointers.
        const void* shown = rewarded ? static_cast<const void*>(med.rewardedAd.get())
                                     : static_cast<const void*>(med.interstitialAd.get());
        ASSERT_TRUE(Networks().Close());
        // Reads the adapter's pointer afresh on each call, so it sees the replacement that the
        // saved address cannot.
        auto current = [&] {
            return rewarded ? static_cast<const void*>(med.rewardedAd.get())
                            : static_cast<const void*>(med.interstitialAd.get());
        };
        EXPECT_EQ(current(), shown) << "rewarded " << rewarded << ": not before the next frame";
        Frames(1);
        EXPECT_NE(current(), shown) << "rewarded " << rewarded;
        ph::AdLoadStatus status =
            rewarded ? med.rewardedAd->Status() : med.interstitialAd->Status();
        // One frame is shorter than the 0.1 s load time of the quick settings, so the new ad must
        // still be loading.
        EXPECT_EQ(status, ph::AdLoadStatus::Loading) << "rewarded " << rewarded;
    }
}

// Follows one banner view through show, hide, show again, move and hide. The view is created once
// and then reused.
TEST_F(MonetizationManagerTest, PrimaryBannerIsCreatedOnceHiddenAndShownAgain) {
    BootAds();
    Data().FirstPriorityBanner = 1;
    Manager& m = Ads();
    m.LoadBanner();
    m.ShowBanner(true, 4);
    EXPECT_TRUE(m.bannerAlreadyShown);
    ASSERT_TRUE(m.Banners->bannerAd);
    // Compared with the adapter's pointer further down, to prove that hiding and showing did not
    // build a second view.
    const ph::PrimaryBannerView* view = m.Banners->bannerAd.get();
    // The view exists at once but becomes visible only when its ad has loaded, after about 0.1 s.
    ASSERT_TRUE(RunUntil([&] { return view->IsVisible(); }, 1));
    auto banners = [&] { return Networks().State().primaryBanners; };
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_EQ(banners()[0].unitId, m.AdmobBannerId);
    // Position code 4 is the bottom of the screen; code 1, used further down, is the top.
    EXPECT_EQ(banners()[0].position, ph::PrimaryBannerPosition::Bottom);
    EXPECT_EQ(std::make_pair(banners()[0].widthDp, banners()[0].heightDp), std::make_pair(320, 50));
    m.ShowBanner(false, 4);
    EXPECT_FALSE(view->IsVisible());
    m.ShowBanner(true, 4);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_EQ(m.Banners->bannerAd.get(), view);
    EXPECT_EQ(banners().size(), 1u);
    m.ShowBanner(true, 1);
    EXPECT_EQ(view->Position(), ph::PrimaryBannerPosition::Top);
    m.HideBanner();
    EXPECT_FALSE(view->IsVisible());
    // The flag records that the banner has been shown once, not that it is visible now, so hiding
    // leaves it set.
    EXPECT_TRUE(m.bannerAlreadyShown);
}

// The secondary banner is polled every half second until its placement is ready. The delays are
// chosen so that it becomes ready between two checks, which makes the wait for the next check
// visible.
TEST_F(MonetizationManagerTest, SecondaryBannerWaitsForItsPlacementAndStaysHiddenOnceHidden) {
    // The fixture hands these settings to the ad system during the boot, so they must be changed
    // before BootAds.
    adSettings.secondary.initLatencySeconds = 0.2;
    adSettings.secondary.banner.latencySeconds = 1.0;  // ready 1.2 s after the initialisation
    BootAds();
    Data().FirstPriorityBanner = 0;
    Manager& m = Ads();
    m.unity->LoadInterstitial();
    const double start = engine->clock().time;
    m.ShowBanner(true, 4);
    auto visible = [&] { return Networks().State().secondaryBannerVisible; };
    // Checks at 0, 0.5 and 1.0 s find nothing ready; the one at 1.5 s shows the banner.
    Seconds(1.45);
    // At 1.45 s the placement has been ready since about 1.2 s, yet the banner is hidden because
    // the 1.5 s check has not come.
    EXPECT_TRUE(Networks().Secondary().IsReady("bannerPlacement"));
    EXPECT_FALSE(visible());
    Seconds(0.1);
    EXPECT_TRUE(visible());
    // Confirms that the waits added up to 1.45 + 0.1 = 1.55 s of game time, so the two visibility
    // checks really lie on either side of 1.5 s.
    EXPECT_NEAR(engine->clock().time - start, 1.55, 0.02);
    const ph::AdNetworksState s = Networks().State();
    EXPECT_EQ(s.secondaryBannerPosition, ph::SecondaryBannerPosition::BottomCenter);
    EXPECT_EQ(s.secondaryBannerPlacement, "bannerPlacement");
    m.HideBanner();
    EXPECT_FALSE(visible());
    m.ShowBanner(true, 1);
    // Long enough for two more half-second checks, so a banner that was going to return would have
    // done so.
    Seconds(1);
    EXPECT_FALSE(visible()) << "a hidden secondary banner is not brought back";
    // The request still moved the position from bottom to top; only the visibility is refused.
    EXPECT_EQ(Networks().State().secondaryBannerPosition, ph::SecondaryBannerPosition::TopCenter);
}

TEST_F(MonetizationManagerTest, BannerSourceCodesNameTheNetworkOrNothing) {
    struct Case {
        int32_t source;
        bool primaryView, secondaryWanted;
    };
    // Banners know just two sources. Code 2, which means Med in the waterfalls, names nothing
    // here, and like -1 it must leave the shown flag false.
    const Case cases[] = {
        {1, true, false}, {0, false, true}, {2, false, false}, {-1, false, false}};
    for (const Case& c : cases) {
        BootAds();
        Data().FirstPriorityBanner = c.source;
        Ads().unity->LoadInterstitial();
        Ads().ShowBanner(true, 4);
        // The quick settings have the secondary banner ready after 0.05 + 0.1 = 0.15 s, but it can
        // appear only at the next check, half a second after the first.
        Seconds(0.5);
        const ph::AdNetworksState s = Networks().State();
        EXPECT_EQ(!s.primaryBanners.empty(), c.primaryView) << "source " << c.source;
        EXPECT_EQ(s.secondaryBannerVisible, c.secondaryWanted) << "source " << c.source;
        EXPECT_EQ(Ads().bannerAlreadyShown, c.primaryView || c.secondaryWanted) << c.source;
    }
}

// Tries known and unknown positions on one big banner view. Code 0 is the top left and 3 the
// bottom right, while 5 names no place.
TEST_F(MonetizationManagerTest, BigBannerIsPrimaryOnlyAndMovesOnlyForKnownPositions) {
    BootAds();
    Manager& m = Ads();
    m.LoadBigBanner();
    m.ShowBigBanner(true, 0);
    ASSERT_TRUE(m.Banners->bigbannerAd);
    const ph::PrimaryBannerView* view = m.Banners->bigbannerAd.get();
    ASSERT_TRUE(RunUntil([&] { return view->IsVisible(); }, 1));
    EXPECT_EQ(view->Position(), ph::PrimaryBannerPosition::TopLeft);
    EXPECT_EQ(view->UnitId(), m.AdmobBigBannerAdId);
    EXPECT_EQ(std::make_pair(view->WidthDp(), view->HeightDp()), std::make_pair(300, 250));
    // An unknown code leaves the view where it was, still visible at the top left.
    m.ShowBigBanner(true, 5);
    EXPECT_EQ(view->Position(), ph::PrimaryBannerPosition::TopLeft);
    m.ShowBigBanner(true, 3);
    EXPECT_EQ(view->Position(), ph::PrimaryBannerPosition::BottomRight);
    m.ShowBigBanner(false, 0);
    EXPECT_FALSE(view->IsVisible());
    m.ShowBigBanner(true, 0);
    // Hiding does not discard the view: the next show makes the same object visible without
    // another load.
    EXPECT_TRUE(view->IsVisible());
    EXPECT_EQ(m.Banners->bigbannerAd.get(), view);
    EXPECT_EQ(Networks().State().primaryBanners.size(), 1u) << "one view, never the secondary";
}

// Adds a second manager beside the running one. The newcomer must remove its own object and leave
// the shared instance alone.
TEST_F(MonetizationManagerTest, ALaterManagerRemovesItsOwnObjectAndTheFirstStays) {
    BootAds();
    Manager* first = &Ads();
    ph::GameObject* dup = engine->CreateObject("MonetizationManager (copy)");
    dup->AddComponent<Manager>();
    // Goes empty when the object is removed, whereas dup itself must not be touched after the
    // frame.
    ph::Ref<ph::GameObject> dupRef(dup);
    Frames(1);
    EXPECT_FALSE(dupRef.Get());
    EXPECT_EQ(Manager::instance.Get(), first);
    // The first manager must also keep its adapters, not just its place as the instance.
    EXPECT_TRUE(first->High);
}

// The networks outlive the manager, so an ad can still be on screen when its adapters are gone.
// Closing it then must not reach back into the removed objects.
TEST_F(MonetizationManagerTest, AManagerRemovedWhileItsAdIsOnScreenLeavesTheNetworksSafe) {
    BootAds();
    AdmobMonetization& low = *Ads().Low;
    low.LoadInterstitial();
    ASSERT_TRUE(RunUntil([&] { return low.interstitialAd->IsLoaded(); }));
    low.ShowInterstitial();
    ASSERT_TRUE(Networks().Overlay().showing);
    // Takes the adapters down with the manager, so low must not be used from here on.
    engine->Destroy(*Ads().gameObject());
    Frames(1);
    ASSERT_FALSE(Manager::instance.Get());
    EXPECT_TRUE(Networks().Overlay().showing) << "the ad plays on";
    ASSERT_TRUE(Networks().Close());
    Frames(3);  // its close arrives; the reload it asks for is dropped
    EXPECT_FALSE(Networks().Overlay().showing);
}

}  // namespace
}  // namespace test
