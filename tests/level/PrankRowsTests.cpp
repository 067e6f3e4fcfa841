// PrankRowsTests.cpp -- the content check finds what the reaction rows address: a level scene
// that breaks a row is refused with the level and the prop named.
#include <span>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "level/LevelTools.h"
#include "level/PrankRunner.h"
#include "platform/content/Content.h"

// Opens real level scenes and reads the content check's answer as text, so that the wording of a
// refusal is pinned as well as the refusal itself. One test damages a prop or the level's record
// in the live scene; another leaves the scene alone and passes the row check an edited copy of the
// rows. Both first assert a clean result on the shipped content, so a later error can be blamed on
// the change. The last two tests open no level and read the rows alone.
void CheckLevelScene(const ph::Scene& scene, std::vector<ph::ContentError>& out);
void CheckLevelRowsOf(const ph::Scene& scene, int mode, int level, std::span<const PrankRow> rows,
                      std::vector<ph::ContentError>& out);

namespace test {
namespace {

class PrankRowsTest : public LevelFixture {
protected:
    // Works on whatever scene is active, so a level must be open before the call. It starts from
    // an empty list, and the same level can therefore be checked before and after a change.
    std::vector<ph::ContentError> Check() {
        std::vector<ph::ContentError> errors;
        CheckLevelScene(*engine->ActiveScene(), errors);
        return errors;
    }
    // Joins field and message as "field: message", one per line. No errors gives an empty text,
    // which is how the tests recognise a clean level.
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
        // Gets both the prop at the path and the level's record; a case changes one and ignores
        // the other. It is a plain function pointer, so the lambdas in the table cannot capture
        // anything.
        void (*breakIt)(ph::GameObject&, GameLevels&);
        // The part after "GamePlayHandler.Modes[m].": with mode 0, "Levels[7].PropContainer" is
        // looked for as "GamePlayHandler.Modes[0].Levels[7].PropContainer".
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
        {"the lamp the lights-out row puts out is missing", 0, 4, "StudyLamp/Bulb",
         [](ph::GameObject& go, GameLevels&) { go.name = "Bulb (old)"; }, "Levels[4].PropContainer",
         "the row of task 3: no light named \"StudyLamp/Bulb\""},
        {"the class that turns to the window has left", 2, 3, "Props",
         [](ph::GameObject&, GameLevels& r) { r.Students.clear(); }, "Levels[3].Students",
         "the row of task 2: the class turns, the level has no students"},
    };
    for (const auto& c : cases) {
        OpenLevel(c.mode, c.level);
        ASSERT_EQ(Text(Check()), "") << c.what << ": the level scene as shipped";
        const std::string path = "Levels/Mode" + std::to_string(c.mode) + "/L" +
                                 std::to_string(c.level) + "/" + c.object;
        ph::GameObject* go = Find(path.c_str());
        ASSERT_NE(go, nullptr) << path;
        // Changes the open level itself. The shutdown at the end of the pass and the fresh opening
        // at the start of the next keep one case's damage out of another.
        c.breakIt(*go, Level().Modes[c.mode].Levels[c.level]);
        const std::string errors = Text(Check());
        const std::string field =
            "GamePlayHandler.Modes[" + std::to_string(c.mode) + "]." + c.field;
        // The colon ends the field name, so a longer path that merely begins with this field does
        // not match. Both searches look for a part of the text, since one break may raise further
        // errors.
        EXPECT_NE(errors.find(field + ": "), std::string::npos) << c.what << "\n" << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.what << "\n" << errors;
        Shutdown();
    }
}

// A row's moments must name what exists, and a row that changes what is there must be heard
// and seen: mode 0 level 4's cupboard row (task 1) with one effect swapped for a broken one.
TEST_F(PrankRowsTest, ARowWhoseMomentIsMissingSomethingIsRefused) {
    using namespace prank;
    const struct {
        const char* what;
        // Index 6 is the row's sound and index 7 its burst. Putting a spoken line at 6 leaves a
        // row that shows a prop without a sound; putting one at 7 leaves it without a burst or
        // motion.
        int effect;  // the index in the row that is replaced
        Effect with;
        const char* message;
    } cases[] = {
        {"a clip with no file", 6, Hear("NoSuchClip", C(1)),
         "the row of task 1: no clip \"NoSuchClip\" (audio/NoSuchClip.wav)"},
        {"an old-style sound with no file",
         6,
         {Op::Sound, {}, "NoSuchClip"},
         "the row of task 1: no clip \"NoSuchClip\""},
        {"a burst of no known kind", 7, Fx("Fireworks", C(1)),
         "the row of task 1: no burst of the kind \"Fireworks\""},
        {"a motion of no known name", 7, Move("Cartwheel", C(1)),
         "the row of task 1: no motion named \"Cartwheel\""},
        {"a light the level does not have", 7, Dim("HallLamp", 0),
         "the row of task 1: no light named \"HallLamp\""},
        {"the class turning in a level without one", 7, Face(C(1)),
         "the row of task 1: the class turns, the level has no students"},
        {"a row that shows a prop silently", 6, Say("shh"),
         "the row of task 1 changes what is there without a sound"},
        {"a row that shows a prop unseen", 7, Say("where?"),
         "the row of task 1 changes what is there without a burst or a motion"},
    };
    OpenLevel(0, 4);
    const std::span<const PrankRow> shipped = PrankRunner::Rows(0);
    std::vector<ph::ContentError> errors;
    CheckLevelRowsOf(*engine->ActiveScene(), 0, 4, shipped, errors);
    ASSERT_EQ(Text(errors), "") << "the shipped rows";
    const PrankRow* cupboard = PrankRunner::Find(0, 4, Trigger::Hand, {}, 0);
    ASSERT_NE(cupboard, nullptr);
    // The cases address effects by position, so these two checks must hold before any swap. If the
    // row were reordered, a case would replace some other effect and expect the wrong message.
    ASSERT_EQ(cupboard->effects[6].op, Op::SoundAt);
    ASSERT_EQ(cupboard->effects[7].op, Op::Burst);
    for (const auto& c : cases) {
        std::vector<PrankRow> rows(shipped.begin(), shipped.end());
        // Turns the found row's address into its index in the copied list. This works only while
        // Find returns a pointer into the same table that Rows(0) spans.
        PrankRow& row = rows[size_t(cupboard - shipped.data())];
        row.effects[c.effect] = c.with;
        // The list is reused and the check appends to it, so a message left from the previous case
        // could satisfy this one.
        errors.clear();
        CheckLevelRowsOf(*engine->ActiveScene(), 0, 4, rows, errors);
        const std::string text = Text(errors);
        EXPECT_NE(text.find("GamePlayHandler.Modes[0].Levels[4]."), std::string::npos)
            << c.what << "\n"
            << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << c.what << "\n" << text;
    }
}

// Every row that shows or hides a prop, in every level, plays a sound and shows a burst or a
// motion; and every level has such a row.
TEST_F(PrankRowsTest, EveryPrankThatChangesAPropIsHeardAndSeen) {
    // True as soon as one effect of the row has one of the listed operations.
    auto has = [](const PrankRow& r, std::initializer_list<Op> ops) {
        for (const Effect& e : r.effects)
            for (Op op : ops)
                if (e.op == op) return true;
        return false;
    };
    for (int m = 0; m < 3; ++m) {
        for (int l = 0; l < 8; ++l) {
            int moments = 0;
            for (const PrankRow& r : PrankRunner::Rows(m)) {
                // A row may serve several levels and is then examined for each of them. SlideZ
                // stands in this list and in the list of visible effects below, so a sliding prop
                // needs a sound but no extra burst or motion.
                if (!r.In(l) || !has(r, {Op::Show, Op::Hide, Op::SpawnEffect, Op::HideZone,
                                         Op::HeldItem, Op::SlideZ, Op::Win}))
                    continue;
                ++moments;
                EXPECT_TRUE(has(r, {Op::Sound, Op::SoundAt}))
                    << "mode " << m << " level " << l << " task " << int(r.firstTask) + 1;
                EXPECT_TRUE(has(r, {Op::Burst, Op::Motion, Op::SlideZ}))
                    << "mode " << m << " level " << l << " task " << int(r.firstTask) + 1;
            }
            // Without this count a level whose rows never pass the filter would succeed with
            // nothing examined.
            EXPECT_GT(moments, 0) << "mode " << m << " level " << l;
        }
    }
}

// The tool of every task comes from the rows; a level's turns are those its chain plays.
TEST_F(PrankRowsTest, TheTurnsOfEveryLevelAreReadOffItsRows) {
    // Indexed by mode, then level, with one letter per task in order. Mode 2 level 6 is "HZPW":
    // the hand takes the bag, a zone is entered, the pliers cut the wire, and the win takes the
    // last task. Mode 1 level 5 has four letters, matching the four tasks its rows complete in the
    // broken-level test above.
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
