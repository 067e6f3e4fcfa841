// PrankRowsTests.cpp -- the content check finds what the reaction rows address: a level scene
// that breaks a row is refused with the level and the prop named.
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "level/LevelTools.h"
#include "platform/content/Content.h"

void CheckLevelScene(const ph::Scene& scene, std::vector<ph::ContentError>& out);

namespace test {
namespace {

class PrankRowsTest : public LevelFixture {
protected:
    std::vector<ph::ContentError> Check() {
        std::vector<ph::ContentError> errors;
        CheckLevelScene(*engine->ActiveScene(), errors);
        return errors;
    }
    static std::string Text(const std::vector<ph::ContentError>& errors) {
        std::string out;
        for (const auto& e : errors) out += e.field + ": " + e.message + "\n";
        return out;
    }
};

TEST_F(PrankRowsTest, ABrokenLevelIsRefusedWithWhatItsRowsMiss) {
    const struct {
        const char* what;
        int mode, level;
        const char* object;  // under Levels/Mode<m>/L<l>/
        void (*breakIt)(ph::GameObject&, GameLevels&);
        const char* field;
        const char* message;  // a part of the error's text
    } cases[] = {
        {"a prop a row shows starts shown", 0, 7, "Props/Keyhole",
         [](ph::GameObject& go, GameLevels&) { go.SetActive(true); }, "Levels[7].PropContainer",
         "C[1] (Keyhole) must start inactive: a row shows it"},
        {"a prop a row hides starts hidden", 2, 4, "Props/CableBox/Lid",
         [](ph::GameObject& go, GameLevels&) { go.SetActive(false); }, "Levels[4].PropContainer",
         "C[0][0] (Lid) must start active: a row hides it"},
        {"the zone of a row is renamed", 2, 6, "Props/Marker",
         [](ph::GameObject& go, GameLevels&) { go.name = "Shed"; }, "Levels[6].PropContainer",
         "no zone named \"Marker\""},
        {"the wire box of the pliers row is untagged", 0, 4, "Props/box with wire (1)",
         [](ph::GameObject& go, GameLevels&) { go.tag = "Untagged"; }, "Levels[4].PropContainer",
         "the pliers need a usable \"box with wire (1)\""},
        {"the task list is one short of the turns", 1, 5, "Props",
         [](ph::GameObject&, GameLevels& r) { r.Tasks.pop_back(); }, "Levels[5].Tasks",
         "the level's rows complete 4 task(s), the list has 3"},
        {"a prop the rows name is missing", 2, 7, "Props/DeskDrawer/Drawer",
         [](ph::GameObject& go, GameLevels&) { go.SetParent(nullptr); }, "Levels[7].PropContainer",
         "C[1][0][0] is missing"},
    };
    for (const auto& c : cases) {
        OpenLevel(c.mode, c.level);
        ASSERT_EQ(Text(Check()), "") << c.what << ": the level scene as shipped";
        const std::string path = "Levels/Mode" + std::to_string(c.mode) + "/L" +
                                 std::to_string(c.level) + "/" + c.object;
        ph::GameObject* go = Find(path.c_str());
        ASSERT_NE(go, nullptr) << path;
        c.breakIt(*go, Level().Modes[c.mode].Levels[c.level]);
        const std::string errors = Text(Check());
        const std::string field =
            "GamePlayHandler.Modes[" + std::to_string(c.mode) + "]." + c.field;
        EXPECT_NE(errors.find(field + ": "), std::string::npos) << c.what << "\n" << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.what << "\n" << errors;
        Shutdown();
    }
}

// The tool of every task comes from the rows; a level's turns are those its chain plays.
TEST_F(PrankRowsTest, TheTurnsOfEveryLevelAreReadOffItsRows) {
    const char* expected[3][8] = {
        {"W", "HHH", "HH", "HH", "HHP", "HHP", "HHPW", "HH"},
        {"ZZZS", "HH", "HH", "HH", "HH", "HHPH", "HHPW", "HHHP"},
        {"HH", "HH", "HH", "ZB", "HHP", "HHZ", "HZPW", "HHHHC"},
    };
    for (int m = 0; m < 3; ++m)
        for (int l = 0; l < 8; ++l)
            EXPECT_EQ(LevelTools::Turns(m, l), expected[m][l]) << m << "/" << l;
}

}  // namespace
}  // namespace test
