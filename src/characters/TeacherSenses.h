// TeacherSenses.h -- the teachers' rule set (Classic or Stealth, a setting in the preference
// store) and, for Stealth, what a teacher sees and hears of the player and how alert it makes her.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/face/Game.h"

namespace characters {

// Classic: a teacher knows where the player is and chases within her radius. Stealth: she
// notices the player only by sight and hearing.
enum class TeacherMode : int32_t { Classic, Stealth };

inline constexpr std::string_view kTeacherModeKey = "teachers_mode";
std::string_view TeacherModeText(TeacherMode mode);
// The stored setting; Classic when none is stored, and Classic with one log line when the stored
// text is neither "Classic" nor "Stealth".
TeacherMode StoredTeacherMode();
void StoreTeacherMode(TeacherMode mode);

// One teacher's senses. Sight: a cone of kConeDegrees about where she faces, out to kSightM,
// from her eyes to the player's, blocked by walls, closed doors and anything taller than the
// player's eyes. Hearing: the player's steps within a radius that grows with the player's pace
// (0 standing still, kWalkHearM at half the full pace, kRunHearM at the full pace, a run),
// through walls. Whatever she notices raises her alertness (faster the nearer the player is
// seen); noticing nothing, it decays. Alertness crosses kSuspicious (she goes to look where she
// last noticed the player) and then kChasing (she chases); she calms down again with hysteresis,
// and stays suspicious for kSuspicionSeconds after she last noticed anything (time to go and
// look).
class TeacherSenses {
public:
    enum class Alert : int32_t { Calm, Suspicious, Chasing };

    static constexpr float kSightM = 12.0f;
    static constexpr float kConeDegrees = 100.0f;
    static constexpr float kWalkHearM = 3.0f;
    static constexpr float kRunHearM = 6.0f;
    static constexpr float kStillMps = 0.1f;  // slower than this makes no sound
    static constexpr float kSuspicious = 0.3f;
    static constexpr float kChasing = 1.0f;
    static constexpr float kChaseLostBelow = 0.6f;     // a chase ends (suspicious) below this
    static constexpr float kCalmBelow = 0.1f;          // suspicion ends below this ...
    static constexpr float kSuspicionSeconds = 8.0f;   // ... once she noticed nothing this long
    static constexpr float kSeenFarPerSecond = 0.6f;   // seen at the edge of sight
    static constexpr float kSeenNearPerSecond = 3.0f;  // seen right in front of her
    static constexpr float kHeardPerSecond = 0.5f;
    static constexpr float kDecayPerSecond = 0.2f;

    // The radius within which steps at this pace are heard; `runMps` is the full pace.
    static float HearingRadius(float paceMps, float runMps);
    // Whether she sees the player now (cone, range, a clear line between the eyes).
    static bool Sees(const ph::GameObject& self, const ph::GameObject& player);

    // One tick: looks and listens (the player's pace is measured from its last position), moves
    // the alertness and the state, and returns the state.
    Alert Sense(const ph::GameObject& self, const ph::GameObject& player, float runMps, float dt);
    // Something put her on full alert at a point (the player touched her).
    void Alarm(const ph::Vec3& at);
    // Back to calm (a new level run).
    void Reset();

    float alertness() const { return m_alertness; }
    Alert alert() const { return m_alert; }
    const ph::Vec3& lastNoticed() const { return m_lastNoticed; }
    bool noticedThisTick() const { return m_noticed; }
    bool sawThisTick() const { return m_saw; }
    bool heardThisTick() const { return m_heard; }

private:
    float m_alertness = 0;
    Alert m_alert = Alert::Calm;
    ph::Vec3 m_lastNoticed{0};
    ph::Vec3 m_lastPlayer{0};
    bool m_hasLastPlayer = false;
    float m_sinceNoticed = 0;  // seconds
    bool m_noticed = false;
    bool m_saw = false;
    bool m_heard = false;
};

std::span<const std::string_view> EnumNamesOf(TeacherSenses::Alert);

}  // namespace characters
