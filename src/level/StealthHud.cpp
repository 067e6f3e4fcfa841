// StealthHud.cpp -- the alert marks, the chase vignette and heartbeat, and the banner.
#include "level/StealthHud.h"

#include <algorithm>
#include <cmath>

#include "characters/EnemyAI.h"
#include "characters/TeacherAI.h"
#include "level/GamePlayHandler.h"
#include "level/Subtitles.h"
#include "platform/face/Game.h"
#include "services/AudioClipsSource.h"
#include "services/SoundManager.h"
#include "shell/GameManager.h"

namespace {

using Alert = characters::TeacherSenses::Alert;

// The current level's teacher list, read quietly (every tick); nullptr when there is none.
const std::vector<ph::Ref<ph::GameObject>>* Teachers() {
    GameLevels* level = GamePlayHandler::CurrentLevelQuiet();
    return level ? &level->Teacher : nullptr;
}

// How alert an active teacher is (calm for anything else).
Alert AlertOf(const ph::GameObject& teacher) {
    if (!teacher.activeInHierarchy()) return Alert::Calm;
    if (auto* e = teacher.GetComponent<EnemyAI>()) {
        // A catch outranks the senses, so the mark stays at "!" whatever they report, just as
        // teaching reads as calm below.
        if (e->currentState == EnemyAI::EnemyStates::Caught) return Alert::Chasing;
        if (e->currentState == EnemyAI::EnemyStates::Teaching) return Alert::Calm;
        return e->senses().alert();
    }
    if (auto* t = teacher.GetComponent<TeacherAI>()) return t->senses().alert();
    return Alert::Calm;
}

// Update calls this every tick, so SetActive runs only on a real change. A null object is
// accepted, which lets callers pass unset references straight in.
void Show(ph::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

void StealthHud::Describe(ph::TypeBuilder<StealthHud>& t) {
    t.Field("Marks", &StealthHud::Marks);
    t.Field("Vignette", &StealthHud::Vignette);
    t.Field("Banner", &StealthHud::Banner);
    t.Field("HeartbeatSeconds", &StealthHud::HeartbeatSeconds);
    t.Field("MarkHeightM", &StealthHud::MarkHeightM);
    t.Property<bool>("stealth", [](StealthHud& h) { return h.m_stealth; });
}

void StealthHud::Start() {
    // The mode is read once here. A setting changed later has no effect on this component until
    // Start runs again, and in the other mode Update returns before it touches the banner.
    m_stealth = characters::StoredTeacherMode() == characters::TeacherMode::Stealth;
    for (auto& m : Marks) Show(m.Get(), false);
    Show(Vignette.Get(), false);
}

void StealthHud::Update(float dt) {
    if (!m_stealth) return;
    const auto* teachers = Teachers();
    bool alert = false, chased = false;
    size_t k = 0;
    if (teachers) {
        for (const auto& ref : *teachers) {
            const ph::GameObject* teacher = ref.Get();
            // Skipping before k advances means an empty entry uses up no mark: a list of teacher,
            // empty, teacher fills marks 0 and 1.
            if (!teacher) continue;
            const Alert a = AlertOf(*teacher);
            alert = alert || a != Alert::Calm;
            chased = chased || a == Alert::Chasing;
            // Teachers beyond the last mark get none, but they have already counted towards the
            // banner and the chase.
            if (k < Marks.size()) {
                if (ph::GameObject* mark = Marks[k].Get()) {
                    if (a == Alert::Calm)
                        Show(mark, false);
                    else
                        Place(*mark, *teacher, static_cast<int>(a));
                }
            }
            ++k;
        }
    }
    // k carries on from the loop, so this hides the marks left without a teacher: with three marks
    // and one teacher, marks 1 and 2. With no level k is still 0 and every mark goes.
    for (; k < Marks.size(); ++k) Show(Marks[k].Get(), false);
    Show(Banner.Get(), alert);

    if (chased && !m_chased) m_beat = 0;  // the first beat at once
    m_chased = chased;
    ph::GameObject* vignette = Vignette.Get();
    Show(vignette, chased);
    if (!chased) return;
    if ((m_beat -= dt) <= 0) {
        // Adding rather than assigning carries the overshoot into the next beat, so the rhythm
        // doesn't drift with the frame rate: at 0.8 s, a timer at -0.02 restarts at 0.78. The 0.1
        // s floor keeps a zero or negative setting from beating every tick.
        m_beat += HeartbeatSeconds > 0.1f ? HeartbeatSeconds : 0.1f;
        AudioClipsSource* clips = AudioClipsSource::Instance.Get();
        if (SoundManager* s = clips ? Sounds() : nullptr) s->PlayEffect(clips->HeartbeatClip);
        // Outside the sound check, so the caption is raised even when there are no clips or no
        // sound manager.
        Subtitles::Raise("HeartbeatClip");
    }
    // The vignette swells with each beat and fades until the next.
    if (auto* image = vignette ? vignette->GetComponent<ph::Image>() : nullptr) {
        // The phase falls from about 1 just after a beat to 0 at the next, taking alpha from 1
        // down to 0.55. Squaring makes the fade quick at first: halfway through, alpha is about
        // 0.66.
        const float phase = HeartbeatSeconds > 0 ? m_beat / HeartbeatSeconds : 0;
        image->color.a = 0.55f + 0.45f * phase * phase;
    }
}

void StealthHud::Place(ph::GameObject& mark, const ph::GameObject& teacher, int alert) {
    auto* text = mark.GetComponent<ph::Text>();
    auto* rect = mark.GetComponent<ph::RectTransform>();
    ph::Camera* camera = ph::Camera::Main();
    if (!rect || !camera) {
        Show(&mark, false);
        return;
    }
    const ph::Vec3 head = teacher.Position() + ph::Vec3(0, MarkHeightM, 0);
    const ph::Vec4 clip = camera->ProjectionMatrix(ph::Camera::MainAspect()) *
                          camera->ViewMatrix() * ph::Vec4(head, 1.0f);
    // Tested before the divisions below: w near zero would blow them up, and a negative w would
    // mirror a point behind the camera onto the screen.
    if (clip.w <= 0.05f) {
        Show(&mark, false);  // behind the player
        return;
    }
    // Maps the -1 to 1 range of the view onto 0 to 1 across the canvas, so 0.5 right of centre
    // gives u = 0.75. The clamp below then holds a teacher outside the view at the nearest edge.
    const float u = 0.5f + 0.5f * clip.x / clip.w;
    const float v = 0.5f - 0.5f * clip.y / clip.w;  // the canvas runs top down
    const ph::Vec2 at(std::clamp(u, 0.03f, 0.97f), std::clamp(v, 0.05f, 0.95f));
    rect->anchorMin = at;
    rect->anchorMax = at;
    if (text) {
        const bool chasing = alert == static_cast<int>(Alert::Chasing);
        const char* glyph = chasing ? "!" : "?";
        if (text->text != glyph) text->text = glyph;
        text->color = chasing ? ph::Color{1, 0.22f, 0.12f, 1} : ph::Color{1, 0.82f, 0.2f, 1};
    }
    // Shown only after the anchors and text are set, so the mark doesn't appear at its old place.
    Show(&mark, true);
}
