// HudCuesTests.cpp -- the HUD's cues: one context button for the tool in turn, shapes as well as
// colours on the crosshair and the task list, captions of the sound cues in their own band, and
// the teacher banner clear of the task list.
#include <algorithm>
#include <optional>

#include "LevelFixture.h"
#include "characters/EnemyAI.h"
#include "level/CollectableObjects.h"
#include "level/LevelTools.h"
#include "level/Subtitles.h"
#include "level/TaskEntryPop.h"
#include "level/ToolDock.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FirstPersonController.h"
#include "platform/prefs/Prefs.h"
#include "platform/present/ScreenAds.h"
#include "platform/present/TouchControls.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace test {
namespace {

// Plays real level scenes and checks what the HUD draws, by laying the canvas out at a fixed
// 1280x720 or by reading texts and sprites off live components. Each test starts with Play, which
// boots the engine and opens the level; tests that loop end each pass with Shutdown, so objects
// and rectangles are fetched again after the next Play. Several tests set the state directly
// (TaskNO, active flags, positions) and then call Arrange or Update, or run a frame, so that the
// HUD catches up before it is measured.
constexpr const char* kTools[] = {"HandBtn", "PlierBtn", "CallBtn", "BirdNoiseBtn", "PlaySongsBtn"};
// Runs parallel to kTools: the same index names the same tool. The letter is looked up in the
// string LevelTools::Turns gives for a level, so the two arrays must keep one order.
constexpr char kToolLetter[] = {'H', 'P', 'C', 'B', 'S'};
const ph::Vec2 kScreen{1280, 720};

class HudCuesTest : public LevelFixture {
protected:
    void ShowHud() { Find("HUD")->GetComponent<ph::Canvas>()->SetEnabled(true); }
    // The laid-out rectangle of an object at 1280x720 (none when it is not laid out).
    std::optional<ph::PixelRect> RectOf(const std::string& path) {
        // The layout is collected anew on each call, so the answer follows whatever was activated
        // or moved just before. PixelRect takes a corner and a size, hence max minus min.
        for (const ph::UiElement& e : ph::UiLayout::Collect(*engine, kScreen))
            if (e.object->Path() == path)
                return ph::PixelRect{e.min.x, e.min.y, e.max.x - e.min.x, e.max.y - e.min.y};
        return std::nullopt;
    }
    static bool Overlap(const ph::PixelRect& a, const ph::PixelRect& b) {
        return !ph::PixelRect::Intersect(a, b).Empty();
    }
    // A missing object or Text gives "(none)" rather than an empty string, so a check for an empty
    // caption fails if the line itself is gone.
    std::string TextOf(const std::string& path) {
        ph::GameObject* go = Find(path.c_str());
        auto* t = go ? go->GetComponent<ph::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
};

TEST_F(HudCuesTest, TheContextButtonHoldsTheToolInTurnInOnePlaceAndTheOthersWaitAboveIt) {
    // For each tool, a level with a task that tool finishes, played up to that task.
    for (size_t t = 0; t < std::size(kTools); ++t) {
        int mode = -1, level = -1;
        size_t task = 0;
        // Both loops stop at the first hit because mode leaves -1. The position of the letter in
        // the turns string is also the task index: a letter found at position 2 means the tool
        // finishes task 2, and TaskNO is set to 2 below.
        for (int m = 0; m < 3 && mode < 0; ++m)
            for (int l = 0; l < 8 && mode < 0; ++l)
                if ((task = LevelTools::Turns(m, l).find(kToolLetter[t])) != std::string_view::npos)
                    mode = m, level = l;
        ASSERT_GE(mode, 0) << "no level takes " << kTools[t];
        SCOPED_TRACE(std::string(kTools[t]) + " in mode " + std::to_string(mode) + " level " +
                     std::to_string(level));
        Play(mode, level);
        ShowHud();
        // The task number is written directly instead of playing the earlier tasks. It has to be
        // set before Arrange, which puts the tool in turn in the main place.
        Level().TaskNO = int32_t(task);
        for (const char* tool : kTools)
            Find((std::string("HUD/Tools/") + tool).c_str())->SetActive(true);
        // Arranging by hand makes the places follow the new task and the five shown buttons at
        // once, without running a frame.
        engine->Find("HUD/Tools")->GetComponent<ToolDock>()->Arrange();
        const auto main = RectOf(std::string("HUD/Tools/") + kTools[t]);
        ASSERT_TRUE(main.has_value());
        // The centre is expected at (1155, 620) on this screen, give or take a pixel.
        EXPECT_NEAR(main->x + main->width / 2, 1280 - 125, 1) << "the main place, bottom right";
        EXPECT_NEAR(main->y + main->height / 2, 720 - 100, 1);
        std::vector<ph::PixelRect> placed;
        for (const char* tool : kTools) {
            const auto r = RectOf(std::string("HUD/Tools/") + tool);
            ASSERT_TRUE(r.has_value()) << tool;
            EXPECT_TRUE(r->x >= 0 && r->y >= 0 && r->x + r->width <= 1280 &&
                        r->y + r->height <= 720)
                << tool << " on screen";
            // Each button is compared with those placed before it, so the five tools give ten
            // pairs, each checked once.
            for (const ph::PixelRect& other : placed) EXPECT_FALSE(Overlap(*r, other)) << tool;
            placed.push_back(*r);
        }
        // Only the one in turn shown: it takes the main place, whatever its order.
        for (const char* tool : kTools)
            if (tool != kTools[t])
                Find((std::string("HUD/Tools/") + tool).c_str())->SetActive(false);
        // This time a frame runs instead of a direct Arrange, and the button must still have the x
        // it had with all five shown.
        Frames(1);
        EXPECT_EQ(RectOf(std::string("HUD/Tools/") + kTools[t])->x, main->x);
        Shutdown();
    }
}

TEST_F(HudCuesTest, TheCrosshairChangesShapeOnAPropTheHandTakes) {
    Play(0, 1);
    ShowHud();
    ph::GameObject* player = Find("Player");
    auto* eyes = player->GetComponent<ph::FirstPersonController>();
    auto* cross = Find("HUD/Crosshair")->GetComponent<ph::Image>();
    auto size = [&] {
        return Find("HUD/Crosshair")->GetComponent<ph::RectTransform>()->sizeDelta.x;
    };
    // The 0.1 along z keeps the view from being exactly vertical, where a heading would be
    // undefined.
    eyes->LookAt(player->Position() + ph::Vec3(0, 50, 0.1f));  // the sky
    Frames(2);
    EXPECT_EQ(cross->sprite, "ui/crosshair.png");
    const float restingSize = size();
    // Any prop the hand takes, seen from a step away.
    bool aimed = false;
    for (ph::Component* c : engine->FindComponents(ph::RecordOf<ph::BoxCollider>(), false)) {
        ph::GameObject* prop = c->gameObject();
        // Only these two tags mark props for the hand; other box colliders are passed over.
        if (prop->tag != "Collectable" && prop->tag != "Interactables") continue;
        const ph::Vec3 at = prop->Position();
        player->SetPosition(ph::Vec3(at.x - 1.2f, 0, at.z));
        // The first two frames follow the move and the next two follow the turn, so the aim is
        // worked out from the new place and direction.
        Frames(2);
        eyes->LookAt(at);
        Frames(2);
        // A prop may be blocked, out of reach or not offered from this side, so the search moves
        // on to the next. One success is enough, and the flag makes the test fail if there was
        // none.
        if (CollectableObjects::instance.Get()->PickableObject.Get() != prop) continue;
        aimed = true;
        EXPECT_EQ(cross->sprite, "ui/crosshair_target.png") << prop->Path();
        EXPECT_GT(size(), restingSize) << "larger as well as red";
        break;
    }
    EXPECT_TRUE(aimed) << "no prop of the level could be aimed at";
    eyes->LookAt(player->Position() + ph::Vec3(0, 50, 0.1f));
    Frames(2);
    EXPECT_EQ(cross->sprite, "ui/crosshair.png");
}

TEST_F(HudCuesTest, TaskEntriesTellDoneCurrentAndLaterApartByShape) {
    Play(0, 1);
    Frames(1);
    GameLevels& record = Record();
    // Three entries are the least that can show done, current and later side by side.
    ASSERT_GE(record.Tasks.size(), 3u);
    auto mark = [&](size_t i) {
        return record.Tasks[i].Get()->GetComponent<TaskEntryPop>()->Mark.Get()->text;
    };
    auto tick = [&](size_t i) {
        return record.Tasks[i].Get()->GetComponent<TaskEntryPop>()->Tick.Get()->activeSelf();
    };
    // A filled triangle pointing right marks the current task, an open circle a later one.
    const std::string arrow = "\u25b6", circle = "\u25cb";
    EXPECT_EQ(mark(0), arrow);
    EXPECT_EQ(mark(1), circle);
    EXPECT_EQ(mark(2), circle);
    // Finishing task 0 makes entry 1 the current one, while entry 2 stays a later one.
    Level().TaskDone();
    Frames(1);
    EXPECT_EQ(mark(0), "") << "a done task shows its tick instead";
    EXPECT_TRUE(tick(0));
    EXPECT_EQ(mark(1), arrow);
    EXPECT_EQ(mark(2), circle);
    EXPECT_FALSE(tick(1));
}

TEST_F(HudCuesTest, EachCueShowsItsCaptionForAWhileAndNoneWithSubtitlesOff) {
    for (const char* setting : {"On", "Off"}) {
        SCOPED_TRACE(setting);
        // The setting is written in one boot and used in the next, since Play boots again; it has
        // to outlast the Shutdown between them.
        Boot();
        engine->prefs().SetString("subtitles", setting);
        Shutdown();
        Play(1, 2);
        ShowHud();
        for (const SubtitleCue& cue : Subtitles::Cues()) {
            SCOPED_TRACE(std::string(cue.cue));
            Subtitles::Raise(cue.cue);
            Frames(1);
            const bool on = std::string(setting) == "On";
            EXPECT_EQ(TextOf("HUD/Subtitles/Line"), on ? std::string(cue.caption) : "");
            // The extra tenth of a second carries the clock past the end of the caption, and
            // leaves the line empty for the next cue.
            Seconds(cue.seconds + 0.1);
            EXPECT_EQ(TextOf("HUD/Subtitles/Line"), "") << "the line goes after its time";
        }
        // An unknown cue must leave the line empty under either setting.
        Subtitles::Raise("NoSuchCue");
        EXPECT_EQ(TextOf("HUD/Subtitles/Line"), "");
        Shutdown();
    }
}

TEST_F(HudCuesTest, ATeacherCloseBehindThePlayerIsHeardAsFootsteps) {
    Play(0, 1);
    ShowHud();
    ph::GameObject* player = Find("Player");
    ph::GameObject* teacher = Record().Teacher[0].Get();
    ASSERT_NE(teacher, nullptr);
    auto* eyes = player->GetComponent<ph::FirstPersonController>();
    struct Case {
        float ahead;  // metres along the way the player faces (negative: behind)
        bool heard;
    };
    // Three metres behind is heard, the same distance ahead is not, and nine metres behind is too
    // far. Both direction and distance therefore matter.
    const Case cases[] = {{-3, true}, {3, false}, {-9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ahead);
        const ph::Vec3 at = player->Position();
        teacher->SetPosition(at + ph::Vec3(60, 0, 60));  // far away, till the last line has gone
        Seconds(2);
        ASSERT_EQ(Subtitles::instance.Get()->shown(), "");
        eyes->LookAt(at + ph::Vec3(0, 1.6f, -10));  // facing -z
        Frames(1);
        // The state is set after the last frame has run, so the teacher's own update cannot change
        // it before the check.
        if (auto* ai = teacher->GetComponent<EnemyAI>())
            ai->currentState = EnemyAI::EnemyStates::Patrolling;
        // The player faces -z, so ahead is subtracted: -3 puts the teacher at z + 3, behind the
        // player, and 3 puts it at z - 3, in view.
        teacher->SetPosition(ph::Vec3(at.x, at.y, at.z - c.ahead));
        // A direct update with no time passing judges the teacher exactly where it was put; a full
        // frame could let it walk.
        Subtitles::instance.Get()->Update(0);
        EXPECT_EQ(Subtitles::instance.Get()->shown() == "[Footsteps behind you]", c.heard);
    }
}

TEST_F(HudCuesTest, TheCaptionBandAndTheTeacherBannerKeepClearOfTheRestOfTheHud) {
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        Play(mode, 0);
        ShowHud();
        // Every tool, the banner and all task lists are shown together, a fuller HUD than one task
        // needs, so a clash in any combination of them shows up.
        for (const char* tool : kTools)
            Find((std::string("HUD/Tools/") + tool).c_str())->SetActive(true);
        engine->Find("HUD/Tools")->GetComponent<ToolDock>()->Arrange();
        Find("HUD/TeacherProjection")->SetActive(true);
        // Every level's task list, shown at once, for the banner.
        for (ph::GameObject* list : Find("HUD/TaskLists")->Children()) list->SetActive(true);
        const auto band = RectOf("HUD/Subtitles");
        const auto banner = RectOf("HUD/TeacherProjection");
        ASSERT_TRUE(band && banner);
        const ph::PixelRect ad =
            ph::BannerRect({ph::ScreenPlace::BottomCentre, {320, 50}, ""}, kScreen);
        EXPECT_FALSE(Overlap(*band, ad)) << "the gameplay banner ad";
        for (const ph::UiElement& e : ph::UiLayout::Collect(*engine, kScreen)) {
            const std::string path = e.object->Path();
            const ph::PixelRect r{e.min.x, e.min.y, e.max.x - e.min.x, e.max.y - e.min.y};
            // The rfind from position 0 is a prefix test. Buttons under HUD/Hints are left out of
            // both overlap checks.
            const bool control =
                e.object->GetComponent<ph::Button>() && path.rfind("HUD/Hints", 0) != 0;
            if (control) {
                EXPECT_FALSE(Overlap(*band, r)) << path;
            }
            // Only objects with an Image count, so containers that draw nothing cannot fail the
            // check.
            const bool taskList =
                path.rfind("HUD/TaskLists/", 0) == 0 && e.object->GetComponent<ph::Image>();
            if (taskList || path == "HUD/TaskBack" || path == "HUD/TimeBack" || control) {
                EXPECT_FALSE(Overlap(*banner, r)) << path;
            }
        }
        // The stick at each size.
        auto* kit = Find("HUD")->GetComponent<ph::TouchControls>();
        for (float size : {0.75f, 1.0f, 1.35f}) {
            kit->sizeScale = size;
            const ph::Vec2 c = kit->StickCentre();
            const float r = kit->Radius();
            // The stick is round, so its bounding square is tested: the centre less the radius,
            // and two radii wide and high.
            EXPECT_FALSE(Overlap(*band, {c.x - r, c.y - r, 2 * r, 2 * r})) << "stick size " << size;
        }
        Shutdown();
    }
}

}  // namespace
}  // namespace test
