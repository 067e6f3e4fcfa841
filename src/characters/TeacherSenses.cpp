// TeacherSenses.cpp -- the teachers' setting, sight, hearing and alertness.
#include "characters/TeacherSenses.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/CharacterSight.h"
#include "platform/face/Game.h"

namespace characters {

std::string_view TeacherModeText(TeacherMode mode) {
    // StoreTeacherMode writes these words and StoredTeacherMode compares against them exactly, so
    // change them in both places or a saved setting reads as unknown.
    return mode == TeacherMode::Stealth ? "Stealth" : "Classic";
}

TeacherMode StoredTeacherMode() {
    // Outside a running game the preferences are not touched.
    if (!ph::game::Running()) return TeacherMode::Classic;
    const auto stored = ph::game::Preferences().GetString(kTeacherModeKey);
    if (!stored || *stored == "Classic") return TeacherMode::Classic;
    if (*stored == "Stealth") return TeacherMode::Stealth;
    // Every teacher of a level reads the setting; one line a run is enough.
    struct Warned {
        bool once = false;
    };
    // The flag belongs to the run and not to a teacher, so one warning covers them all.
    bool& warned = ph::game::RunState<Warned>().once;
    if (warned) return TeacherMode::Classic;
    warned = true;
    ph::Log::Warning("Teachers setting \"" + *stored + "\" is neither Classic nor Stealth; " +
                     "teachers play Classic");
    return TeacherMode::Classic;
}

void StoreTeacherMode(TeacherMode mode) {
    if (ph::game::Running())
        ph::game::Preferences().SetString(kTeacherModeKey, TeacherModeText(mode));
}

std::span<const std::string_view> EnumNamesOf(TeacherSenses::Alert) {
    static constexpr std::array<std::string_view, 3> names = {"Calm", "Suspicious", "Chasing"};
    return names;
}

float TeacherSenses::HearingRadius(float paceMps, float runMps) {
    // Too slow a pace makes no sound, and a full pace of 0 or less would spoil the division below.
    if (paceMps < kStillMps || runMps <= 0) return 0;
    // Grows in proportion to the pace: half the full pace is heard at half of kRunHearM, and
    // anything faster than full pace gains nothing.
    return kRunHearM * std::min(paceMps / runMps, 1.0f);
}

bool TeacherSenses::Sees(const ph::GameObject& self, const ph::GameObject& player) {
    const ph::Vec3 eyes = self.Position() + ph::Vec3(0, kEyeHeightM, 0);
    const ph::Vec3 target = EyesOf(player);
    const ph::Vec3 to = target - eyes;
    const float flat = std::hypot(to.x, to.z);
    if (glm::length(to) > kSightM) return false;
    // A player straight above or below has no horizontal direction, so the cone test is skipped
    // and only range and line of sight decide.
    if (flat > 1e-3f) {
        const ph::Vec3 f = self.Forward();
        const float fl = std::hypot(f.x, f.z);
        if (fl < 1e-6f) return false;
        const float cosine = (f.x * to.x + f.z * to.z) / (fl * flat);
        // The cosine falls as the angle grows, so a smaller value lies outside. A cone of 90
        // degrees would put the limit at cos 45, about 0.71.
        if (cosine < std::cos(glm::radians(kConeDegrees * 0.5f))) return false;
    }
    return ClearLine(eyes, target, &player);
}

TeacherSenses::Alert TeacherSenses::Sense(const ph::GameObject& self, const ph::GameObject& player,
                                          float runMps, float dt) {
    const ph::Vec3 at = player.Position();
    float pace = 0;
    // The first call has no earlier position and counts as standing still. Later, 0.07 m in 0.02 s
    // makes 3.5 m/s.
    if (m_hasLastPlayer && dt > 0) {
        const ph::Vec3 moved = at - m_lastPlayer;
        pace = std::hypot(moved.x, moved.z) / dt;
    }
    m_lastPlayer = at;
    m_hasLastPlayer = true;

    const ph::Vec3 me = self.Position();
    const float d = std::hypot(at.x - me.x, at.z - me.z);
    m_saw = Sees(self, player);
    // Hearing counts only when she does not see the player, so the two rates never add up.
    m_heard = !m_saw && d <= HearingRadius(pace, runMps);
    m_noticed = m_saw || m_heard;
    if (m_saw) {
        // Runs from 1 beside her to 0 at the edge of sight; halfway, the alertness grows at the
        // mean of the two rates.
        const float nearness = 1.0f - std::clamp(d / kSightM, 0.0f, 1.0f);
        m_alertness +=
            dt * (kSeenFarPerSecond + (kSeenNearPerSecond - kSeenFarPerSecond) * nearness);
    } else if (m_heard) {
        m_alertness += dt * kHeardPerSecond;
    } else {
        m_alertness -= dt * kDecayPerSecond;
    }
    m_alertness = std::clamp(m_alertness, 0.0f, kChasing);
    if (m_noticed) {
        m_lastNoticed = at;
        m_sinceNoticed = 0;
    } else {
        m_sinceNoticed += dt;
    }

    // Each state is left at a different level than it is entered, so an alertness hovering near
    // one limit does not make her flicker between states.
    switch (m_alert) {
        case Alert::Calm:
            if (m_alertness >= kSuspicious) m_alert = Alert::Suspicious;
            break;
        case Alert::Suspicious:
            // Both must hold: low alertness and enough time since she last noticed anything.
            if (m_alertness < kCalmBelow && m_sinceNoticed >= kSuspicionSeconds)
                m_alert = Alert::Calm;
            break;
        case Alert::Chasing:
            if (m_alertness < kChaseLostBelow) m_alert = Alert::Suspicious;
            break;
    }
    // Placed after the switch so that it overrides it: even a calm teacher can reach full alert in
    // one call.
    if (m_alertness >= kChasing) m_alert = Alert::Chasing;
    return m_alert;
}

void TeacherSenses::Alarm(const ph::Vec3& at) {
    // Set to the upper limit as well as the state, or the next Sense could drop her out of the
    // chase at once.
    m_alertness = kChasing;
    m_alert = Alert::Chasing;
    m_lastNoticed = at;
    m_sinceNoticed = 0;
}

void TeacherSenses::Reset() {
    m_alertness = 0;
    m_alert = Alert::Calm;
    // Keeps a player who was moved in between from being measured as one enormous pace.
    m_hasLastPlayer = false;
    m_sinceNoticed = 0;
    m_noticed = m_saw = m_heard = false;
}

}  // namespace characters
