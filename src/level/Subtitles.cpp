// Subtitles.cpp -- the cue table and the caption band.
#include "level/Subtitles.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "characters/EnemyAI.h"
#include "characters/TeacherAI.h"
#include "level/GamePlayHandler.h"
#include "platform/face/Game.h"
#include "shell/ControlSettings.h"

namespace {

// Turns cue names into timed caption lines. Raise looks a name up in this table and, if the live
// band and the setting allow, has Show write the caption and then sets the time left, which Update
// counts down before clearing the line. Update also runs ListenBehind, which raises a cue of its
// own from where the teachers stand. The band holds one line at a time, so a new cue replaces the
// one showing. Awake must have registered the band before Raise has any effect.
constexpr std::array<SubtitleCue, 17> kCues = {{
    {"TeacherShout", "Teacher: \"Hey! Stop right there!\"", 2.5f},
    {"TeacherOnPhone", "Teacher, on the phone: \"Hello? Who is this?\"", 2.5f},
    {"FootstepsBehind", "[Footsteps behind you]", 1.5f},
    {"HeartbeatClip", "[Your heart pounds]", 1.2f},
    {"BirdNoiseClip", "[Birds tweeting outside]", 2.5f},
    {"FireCracker", "[A firecracker bangs]", 2.5f},
    {"PhoneRingToneClip", "[A phone rings]", 2.5f},
    {"SongsClip", "[Loud music plays]", 2.5f},
    // the pranks' own sounds
    {"BangClip", "[Bang!]", 1.5f},
    {"FizzClip", "[Sparks fizz]", 1.5f},
    {"PopClip", "[Pop!]", 1.5f},
    {"PowerDownClip", "[The power goes off]", 1.5f},
    {"RipClip", "[Something rips]", 1.5f},
    {"SparkleClip", "[A bright chime]", 1.5f},
    {"SplashClip", "[Splash!]", 1.5f},
    {"SqueakClip", "[A squeak]", 1.5f},
    {"ThudClip", "[A thud]", 1.5f},
}};

// The match is exact, case included. The pointer leads into the constant table, so it stays valid
// for the whole run.
const SubtitleCue* CueOf(std::string_view name) {
    auto it = std::find_if(kCues.begin(), kCues.end(), [&](auto& c) { return c.cue == name; });
    return it == kCues.end() ? nullptr : &*it;
}

// Whether a teacher is out and about (not teaching at the board, not caught up in a catch).
bool Walking(const ph::GameObject& teacher) {
    if (!teacher.activeInHierarchy()) return false;
    // An EnemyAI decides alone when present; a teacher with only a TeacherAI counts as walking
    // whenever active.
    if (auto* e = teacher.GetComponent<EnemyAI>())
        return e->currentState != EnemyAI::EnemyStates::Teaching &&
               e->currentState != EnemyAI::EnemyStates::OnCall;
    return teacher.GetComponent<TeacherAI>() != nullptr;
}

}  // namespace

void Subtitles::Describe(ph::TypeBuilder<Subtitles>& t) {
    t.Field("Line", &Subtitles::Line);
    t.Field("BehindM", &Subtitles::BehindM);
    t.Property<std::string>("shown", [](Subtitles& s) { return s.m_shown; });
    t.Operation("Say", &Subtitles::Say);
}

std::span<const SubtitleCue> Subtitles::Cues() {
    return kCues;
}

bool Subtitles::On() {
    return ControlSettings::StoredIndex("subtitles") == 1;
}

void Subtitles::Awake() {
    instance = this;
}

void Subtitles::Start() {
    Show(nullptr);
}

void Subtitles::Raise(std::string_view cue) {
    Subtitles* band = instance.Get();
    const SubtitleCue* c = CueOf(cue);
    if (!band || !c || !band->gameObject()->activeInHierarchy() || !On()) return;
    if (band->m_shown != c->caption) band->Show(c);  // a cue raised again only stays longer
    // Restarts the time rather than adding to it: a 1.5 s cue raised again with 0.4 s left goes
    // back to 1.5 s.
    band->m_left = c->seconds;
}

void Subtitles::Update(float dt) {
    // Runs ahead of the countdown, so a teacher who stays behind the player renews the line every
    // tick.
    ListenBehind();
    if (m_shown.empty()) return;
    if ((m_left -= dt) <= 0) Show(nullptr);
}

void Subtitles::ListenBehind() {
    GameLevels* level = GamePlayHandler::CurrentLevelQuiet();
    ph::Camera* camera = ph::Camera::Main();
    if (!level || !camera) return;
    const ph::GameObject* eye = camera->gameObject();
    const ph::Vec3 at = eye->Position();
    ph::Vec3 ahead = eye->Forward();
    ahead.y = 0;
    // Looking straight up or down leaves no direction on the ground, and normalizing a zero vector
    // would give invalid numbers.
    if (glm::length(ahead) < 1e-3f) return;
    ahead = glm::normalize(ahead);
    for (const auto& ref : level->Teacher) {
        const ph::GameObject* teacher = ref.Get();
        if (!teacher || !Walking(*teacher)) continue;
        ph::Vec3 to = teacher->Position() - at;
        to.y = 0;
        // The 0.5 m minimum below also keeps the division by d away from zero. A teacher 2 m
        // straight behind gives a dot product of -1 and is heard; one directly to the side gives 0
        // and is not.
        const float d = glm::length(to);
        // Behind: more than about 110 degrees off the way the player faces.
        if (d < 0.5f || d > BehindM || glm::dot(to / d, ahead) > -0.35f) continue;
        Raise("FootstepsBehind");
        return;
    }
}

void Subtitles::Show(const SubtitleCue* cue) {
    // A null cue empties m_shown, which is how Update knows there is nothing to count down.
    m_shown = cue ? std::string(cue->caption) : std::string();
    if (ph::Text* line = Line.Get()) line->text = m_shown;
    // The backing shows only under a line.
    if (auto* image = gameObject()->GetComponent<ph::Image>()) image->SetEnabled(cue != nullptr);
}
