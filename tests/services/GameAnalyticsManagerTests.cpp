// GameAnalyticsManagerTests.cpp -- the analytics events of every reported moment, texts exactly,
// the service start and the single instance of the reporter.
#include "AdsFixture.h"
#include "platform/core/GameObject.h"
#include "services/GameAnalyticsManager.h"

namespace test {
namespace {

// Checks which analytics events reach the queue, by comparing its text dump before and after a
// call. Sent does this for a single call and returns just the lines that call added, so tests need
// not start from an empty queue. The tests call the reporter directly, go through the game
// manager, or let the boot screen's own timer fire. Those that use BootAds have that timer
// cancelled, so its first loading events cannot mix with theirs.
class GameAnalyticsManagerTest : public AdsFixture {
protected:
    GameAnalyticsManager& Reporter() { return *GameAnalyticsManager::instance.Get(); }
    // The events the call sends, as `analytics dump` lines.
    std::vector<std::string> Sent(const std::function<void()>& call) {
        const size_t before = Events().size();
        call();
        std::vector<std::string> all = Events();
        // New events are at the end of the dump, so the tail past the old count is what the call
        // sent: with 2 lines before and 4 after, the last 2 are returned.
        return {all.begin() + static_cast<long>(before), all.end()};
    }
};

TEST_F(GameAnalyticsManagerTest, EveryOperationSendsItsEventsWithTheExactTexts) {
    using R = GameAnalyticsManager;
    struct Case {
        const char* operation;
        void (R::*call)();
        int32_t level;
        std::vector<std::string> events;
        // Depends on the rows before it, since one reporter runs the whole table and keeps its
        // text between calls.
        const char* levelText;  // LevelSelectedInString afterwards
    };
    // The order of the rows matters. GA_GamePaused runs with level 0 but expects "12", left by the
    // GA_LevelFail row before it, which shows that pausing does not refresh the text. The last row
    // then turns level 0 into "0" without sending an event.
    const Case cases[] = {
        {"GA_FirstLoading",
         &R::GA_FirstLoading,
         0,
         {R"(design "First Loading")", R"(progression start "First Loading")"},
         ""},
        {"GA_MainMenu",
         &R::GA_MainMenu,
         0,
         {R"(design "Main Menu")", R"(progression start "Main Menu")"},
         ""},
        {"GA_SecondLoading",
         &R::GA_SecondLoading,
         0,
         {R"(design "Second Loading")", R"(progression start "Second Loading")"},
         ""},
        {"GA_CharacterSelection",
         &R::GA_CharacterSelection,
         0,
         {R"(design "Character Selection")", R"(progression start "Character Selection")"},
         ""},
        {"GA_LevelSelection",
         &R::GA_LevelSelection,
         0,
         {R"(design "Level Selection")", R"(progression start "Level Selection")"},
         ""},
        {"GA_GamePlay refreshes the level text without using it",
         &R::GA_GamePlay,
         7,
         {R"(design "Game Play Start")", R"(progression start "Gameplay Start")"},
         "7"},
        {"GA_LevelComplete keeps the trailing colon",
         &R::GA_LevelComplete,
         4,
         {R"(design "Level Completed:" 4)", R"(progression complete "4")"},
         "4"},
        {"GA_LevelFail",
         &R::GA_LevelFail,
         12,
         {R"(design "Level Fail" 12)", R"(progression fail "12")"},
         "12"},
        {"GA_GamePaused: two different texts",
         &R::GA_GamePaused,
         0,
         {R"(design "GamePaused")", R"(progression start "Game Paused")"},
         "12"},
        {"GA_NextLevel keeps the trailing blank",
         &R::GA_NextLevel,
         5,
         {R"(progression complete "Next Button For Level " "5")",
          R"(design "Next Button For Level Pressed")"},
         "5"},
        {"ConvertLevelInString sends nothing", &R::ConvertLevelInString, 0, {}, "0"},
    };
    BootAds();
    EXPECT_TRUE(Analytics().IsInitialized()) << "the start hook initialises the service";
    // Nothing has converted a level yet, which is why the first rows of the table expect an empty
    // text.
    EXPECT_EQ(Reporter().LevelSelectedInString, "");
    for (const Case& c : cases) {
        // Set before the call, because the operations that refresh the text read the level from
        // the game manager.
        Game().LevelSelected = c.level;
        EXPECT_EQ(Sent([&] { (Reporter().*c.call)(); }), c.events) << c.operation;
        EXPECT_EQ(Reporter().LevelSelectedInString, c.levelText) << c.operation;
    }
}

TEST_F(GameAnalyticsManagerTest, TheNextButtonReportsTheLevelItMovedTo) {
    BootAds();
    Game().LevelSelected = 4;
    Game().LevelSelected += 1;  // as the in-level Next button does before reporting
    EXPECT_EQ(Sent([&] { Reporter().GA_NextLevel(); }),
              (std::vector<std::string>{R"(progression complete "Next Button For Level " "5")",
                                        R"(design "Next Button For Level Pressed")"}));
}

TEST_F(GameAnalyticsManagerTest, ALaterReporterRemovesItsOwnObjectAndEventsGoThroughTheFirst) {
    BootAds();
    GameAnalyticsManager* first = &Reporter();
    ph::GameObject* dup = engine->CreateObject("GameAnalyticsManager (copy)");
    dup->AddComponent<GameAnalyticsManager>();
    // A tracked reference, because the raw pointer must not be used once the frame below has
    // removed the object.
    ph::Ref<ph::GameObject> dupRef(dup);
    Frames(1);
    EXPECT_FALSE(dupRef.Get());
    EXPECT_EQ(GameAnalyticsManager::instance.Get(), first);
    Game().LevelSelected = 2;
    // Goes through the game manager's hook, to show that its events still arrive once each after
    // the copy is gone.
    EXPECT_EQ(Sent([&] { Game().LevelFailBigBanner(true); }),
              (std::vector<std::string>{R"(design "Level Fail" 2)", R"(progression fail "2")"}));
}

TEST_F(GameAnalyticsManagerTest, TheBootScreenReportsTheFirstLoadingThreeSecondsIn) {
    // Plain Boot, since BootAds would cancel the delayed call this test waits for.
    Boot();
    Frames(1);
    // The two waits sit on either side of the three second mark: nothing at about 2.9 s, both
    // events by about 3.1 s.
    Seconds(2.9);
    EXPECT_TRUE(Events().empty());
    Seconds(0.2);
    EXPECT_EQ(Events(), (std::vector<std::string>{R"(design "First Loading")",
                                                  R"(progression start "First Loading")"}));
}

TEST_F(GameAnalyticsManagerTest, EventsAreKeptInTheQueueFileAcrossRuns) {
    BootAds();
    Reporter().GA_MainMenu();
    Shutdown();
    // The second run sends nothing itself, so the two lines found below can only have come from
    // the first run's file.
    BootAds();
    EXPECT_EQ(Events(), (std::vector<std::string>{R"(design "Main Menu")",
                                                  R"(progression start "Main Menu")"}));
}

}  // namespace
}  // namespace test
