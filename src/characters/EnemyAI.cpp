// EnemyAI.cpp -- the patrol-and-chase teacher.
#include "characters/EnemyAI.h"

#include "characters/CharacterSight.h"
#include "level/GamePlayHandler.h"
#include "level/Subtitles.h"
#include "level/UIManager.h"
#include "platform/face/Game.h"

#include <cmath>

// Names are looked up by enumerator value, so their order must follow EnemyStates: Suspicious has
// value 5 and takes the sixth name. A new state needs its name at the matching position and a
// larger array size.
std::span<const std::string_view> EnumNamesOf(EnemyAI::EnemyStates) {
    static constexpr std::array<std::string_view, 6> names = {
        "Patrolling", "Chasing", "Caught", "Teaching", "OnCall", "Suspicious"};
    return names;
}

void EnemyAI::Describe(ph::TypeBuilder<EnemyAI>& t) {
    t.Field("enemy", &EnemyAI::enemy);
    t.Field("decisionDelay", &EnemyAI::decisionDelay);
    t.Field("objectToChase", &EnemyAI::objectToChase);
    t.Field("WayPoints", &EnemyAI::WayPoints);
    t.Field("MaxDistance", &EnemyAI::MaxDistance);
    t.Field("MinDistance", &EnemyAI::MinDistance);
    t.Field("currentWaypoint", &EnemyAI::currentWaypoint);
    t.Field("WhilePatrolling", &EnemyAI::WhilePatrolling);
    t.Field("WhileChasing", &EnemyAI::WhileChasing);
    t.Field("dis", &EnemyAI::dis);
    t.Field("TeachingChk", &EnemyAI::TeachingChk);
    t.Field("OnCallChk", &EnemyAI::OnCallChk);
    t.Field("currentState", &EnemyAI::currentState);
    // Alertness moves only through Sense and Alarm, which this class calls in Stealth alone, so in
    // Classic it keeps its starting value.
    t.Property<float>("alertness", [](EnemyAI& e) { return e.m_senses.alertness(); });
    t.Property<std::string>(
        "teachers", [](EnemyAI& e) { return std::string(characters::TeacherModeText(e.m_mode)); });
    t.Operation("Chase", &EnemyAI::Chase);
    t.Operation("Caught", &EnemyAI::Caught);
    t.Operation("SetDestination", &EnemyAI::SetDestination);
    t.Operation("LevelFailShow", &EnemyAI::LevelFailShow);
}

void EnemyAI::Start() {
    m_way.rank = 1;  // students give way to teachers
    // Both radii are overwritten here, so values set on the fields before Start have no effect.
    MaxDistance = kMaxDistance;
    MinDistance = kMinDistance;
    if (GamePlayHandler* g = GamePlayHandler::instance.Live("EnemyAI start (the player)"))
        objectToChase = g->Player;
    enemy = GetComponent<ph::Rigidbody>();
    agent = GetComponent<ph::NavMeshAgent>();
    if (!agent.Get())
        ph::Log::Warning("EnemyAI on " + gameObject()->Path() + " has no NavMeshAgent; it stands");
    // Taken before anything here changes the agent's speed: Chase sets it to 2 and Caught to 0,
    // and the Stealth patrol and Investigate restore the pace from this copy.
    m_walkSpeed = agent.Get() ? agent.Get()->speed : 0.0f;
    m_mode = characters::StoredTeacherMode();
    // The level's points are added behind those already in WayPoints, and currentWaypoint counts
    // through the joined list: with two points of her own, index 2 is the level's first.
    if (GameLevels* level = GamePlayHandler::CurrentLevel("EnemyAI start (teacher positions)"))
        WayPoints.insert(WayPoints.end(), level->TeacherPos.begin(), level->TeacherPos.end());
    InvokeRepeating("SetDestination", kFirstDecisionSeconds, decisionDelay);
    if (currentState == EnemyStates::Patrolling) {
        ph::GameObject* point = characters::At(WayPoints, currentWaypoint);
        if (ph::NavMeshAgent* a = agent.Get(); a && point) a->SetDestination(point->Position());
    }
}

void EnemyAI::Fire(const char* trigger) {
    // The triggers go to the animator of the agent's own object.
    ph::NavMeshAgent* a = agent.Get();
    // Without an agent the component's own object is used. An object that has no Animator ignores
    // the trigger.
    ph::GameObject* owner = a ? a->gameObject() : gameObject();
    if (auto* anim = owner->GetComponent<ph::Animator>()) anim->SetTrigger(trigger);
}

void EnemyAI::Update(float dt) {
    // Despite its name this flag gates every decision, catching and the phone included.
    // WhileChasing is independent of it, so with both set Chase can run twice in one tick.
    if (WhilePatrolling) {
        ph::GameObject* target = m_target.Get(objectToChase, "EnemyAI target (the player)");
        if (!target) {
            if (ph::NavMeshAgent* a = agent.Get()) a->ResetPath();  // nothing to decide on: stand
        } else {
            const float d = characters::Distance(*gameObject(), *target);
            dis = d;
            ph::Log::Info(m_distanceLine.Text(d));
            if (m_mode == characters::TeacherMode::Stealth)
                DecideStealth(d, *target, dt);
            else
                DecideClassic(d, *target);
        }
    }
    if (WhileChasing) Chase();
    // Runs last, so it works with the destination chosen in this tick, and it runs even when both
    // flags are off.
    m_way.Tick(*gameObject(), agent.Get(), dt);
}

bool EnemyAI::CatchesNow(float d, const ph::GameObject& target) const {
    // The comparison is strict: at exactly 2 m there is no catch. The distance is tested first, so
    // the line to the player is checked only when she is close.
    return d < MinDistance && characters::CanReach(*gameObject(), target);
}

void EnemyAI::DecideClassic(float d, ph::GameObject& target) {
    // At 9 m she patrols, even with OnCallChk set; at exactly 8 m she already falls through to the
    // catch, phone or chase choice. TeachingChk wins at any distance.
    if (d > MaxDistance && !TeachingChk) {
        currentState = EnemyStates::Patrolling;
        Patrol();
    } else if (TeachingChk) {
        currentState = EnemyStates::Teaching;
    } else {
        CatchCallOrChase(d, target);
    }
}

void EnemyAI::DecideStealth(float d, ph::GameObject& target, float dt) {
    if (TeachingChk) {
        // Busy teaching: she notices nothing, as in Classic.
        currentState = EnemyStates::Teaching;
        // Returning before Sense leaves the alertness as it was: suspicion neither grows nor fades
        // during a lesson.
        return;
    }
    using Alert = characters::TeacherSenses::Alert;
    // Must be read before Sense changes it; the log line and the turn on first suspicion both need
    // the old value.
    const Alert before = m_senses.alert();
    auto* fp = target.GetComponent<ph::FirstPersonController>();
    // The walkSpeed goes in as the full pace against which hearing is scaled; 3.5 replaces it when
    // the player has no controller component.
    const Alert now = m_senses.Sense(*gameObject(), target, fp ? fp->walkSpeed : 3.5f, dt);
    if (now != before)
        ph::Log::Info(gameObject()->Path() + " is " +
                      std::string(characters::EnumNamesOf(now)[static_cast<size_t>(now)]));
    ph::NavMeshAgent* a = agent.Get();
    // Forgets the look-round once suspicion ends, so that the next one starts from the heading she
    // has then.
    if (now != Alert::Suspicious) m_lookAround = -1;
    if (now == Alert::Calm) {
        if (a) a->speed = m_walkSpeed;
        currentState = EnemyStates::Patrolling;
        Patrol();
    } else if (now == Alert::Suspicious) {
        // She turns to the spot only on the tick suspicion begins, also when it follows a lost
        // chase. Doing so every tick would fight the sweep in Investigate.
        if (before != Alert::Suspicious)
            characters::FaceTowards(*gameObject(), m_senses.lastNoticed());
        currentState = EnemyStates::Suspicious;
        Investigate(dt);
    } else {
        // MaxDistance plays no part here: on full alert she chases a player 15 m away just as
        // well.
        CatchCallOrChase(d, target);
    }
}

// Within reach of the player, both rule sets end alike: a catch when she can reach the player,
// else the phone call when it is on, else the chase (which may itself end in a catch).
void EnemyAI::CatchCallOrChase(float d, ph::GameObject& target) {
    if (CatchesNow(d, target)) {
        currentState = EnemyStates::Caught;
        Caught();
    } else if (OnCallChk) {
        currentState = EnemyStates::OnCall;
        Fire("Call");
        Subtitles::Raise("TeacherOnPhone");
    } else {
        // The state must be tested before the next line sets it; that way the shout comes once on
        // entering the chase and not on every tick of it.
        if (currentState != EnemyStates::Chasing) Subtitles::Raise("TeacherShout");
        currentState = EnemyStates::Chasing;
        Chase();
        if (currentState == EnemyStates::Caught) Caught();
    }
}

void EnemyAI::Investigate(float dt) {
    ph::NavMeshAgent* a = agent.Get();
    if (!a) return;
    a->speed = m_walkSpeed;
    const ph::Vec3 spot = m_senses.lastNoticed();
    ph::GameObject* self = gameObject();
    const ph::Vec3 at = self->Position();
    // Measured in the horizontal plane, so a difference in height cannot keep her from arriving.
    // An offset of 0.6 by 0.5 m gives 0.78 and counts as there.
    if (std::hypot(spot.x - at.x, spot.z - at.z) > kLookedM) {
        // A newly noticed position can move the spot away while she looks round; she then walks on
        // and starts a fresh sweep there.
        m_lookAround = -1;
        Fire("Walk");
        m_way.GoTo(*a, spot);
        return;
    }
    // There, and nobody to be seen: she stands and looks round until her suspicion passes.
    if (m_lookAround < 0) {
        a->ResetPath();
        m_way.Stop();
        const ph::Vec3 f = self->Forward();
        // The signs make yaw 0 face along -Z: a forward of (0, 0, -1) gives atan2(0, 1) = 0, which
        // fits the rotation about Y built below.
        m_lookYaw = std::atan2(-f.x, -f.z);
        m_lookAround = 0;
    }
    m_lookAround += dt;
    // The sine is 0 at first, so the sweep starts without a jump, reaches 70 degrees after about
    // 1.3 s and repeats every 5.2 s. It is added to the stored yaw, not the current one, so no
    // error builds up.
    const float yaw = m_lookYaw + glm::radians(kLookAroundDegrees) *
                                      std::sin(m_lookAround * kLookAroundPerSecond);
    self->SetRotation(glm::angleAxis(yaw, ph::Vec3(0, 1, 0)));
}

void EnemyAI::Patrol() {
    Fire("Walk");
    ph::NavMeshAgent* a = agent.Get();
    ph::GameObject* point = characters::At(WayPoints, currentWaypoint);
    if (!point) {
        m_noPoint.Warn("EnemyAI on " + gameObject()->Path() + " has no patrol point " +
                       std::to_string(currentWaypoint) + "; it stands");
        if (a) a->ResetPath();
        return;
    }
    m_noPoint.Clear();
    // The point is fetched again after the step, so she heads for the next one in the same tick.
    if (characters::Distance(*gameObject(), *point) <= kReachedM) {
        currentWaypoint = characters::LoopStep(currentWaypoint, WayPoints.size());
        point = characters::At(WayPoints, currentWaypoint);
    }
    if (a && point) m_way.GoTo(*a, point->Position());
}

void EnemyAI::Chase() {
    // Chase is also reached from the repeating SetDestination and as an operation, so it checks
    // for itself that the object is active and the player is there.
    if (!gameObject()->activeInHierarchy()) return;
    ph::GameObject* target = m_target.Get(objectToChase, "EnemyAI.Chase (the player)");
    if (!target) return;
    characters::FaceTowards(*gameObject(), target->Position());
    ph::NavMeshAgent* a = agent.Get();
    // Set on every call, because a catch leaves the speed at 0 and Stealth walking puts it back to
    // her own pace.
    if (a) a->speed = kChaseSpeed;
    Fire("Run");
    if (a) m_way.GoTo(*a, target->Position());
    // Measured afresh, since the calls from SetDestination and WhileChasing come without a
    // distance.
    if (CatchesNow(characters::Distance(*gameObject(), *target), *target)) {
        currentState = EnemyStates::Caught;
        Caught();
    } else if (currentState == EnemyStates::Caught) {
        Caught();
    }
}

// Leaves currentState alone: the distance rules set it before they call, while a touch keeps the
// state she was in.
void EnemyAI::Caught() {
    if (ph::NavMeshAgent* a = agent.Get()) a->speed = 0;
    Fire("Caught");
    ph::Haptics::Pulse(ph::game::PlayerInput(), 400);
    Invoke("LevelFailShow", kFailDelaySeconds);
}

void EnemyAI::SetDestination() {
    // During a chase the repeating call renews the destination; in every other state it freezes
    // the rigid body instead.
    if (currentState == EnemyStates::Chasing) {
        Chase();
        return;
    }
    if (ph::Rigidbody* body = m_body.Get(enemy, "EnemyAI freeze (its rigid body)"))
        body->FreezeAll();
}

void EnemyAI::OnTriggerEnter(ph::Collider& other) {
    ph::GameObject* go = other.gameObject();
    if (!go || go->tag != "Player" || gameObject()->tag != "Enemy") return;
    // A touch through a wall is no catch.
    if (!characters::CanReach(*gameObject(), *go)) return;
    if (m_mode == characters::TeacherMode::Stealth &&
        m_senses.alert() != characters::TeacherSenses::Alert::Chasing) {
        // Bumped into from behind: now she knows.
        m_senses.Alarm(go->Position());
        return;
    }
    // Classic gets here in any state, teaching included; Stealth only when she was already on full
    // alert, as an earlier touch merely raises the alarm.
    Caught();
}

void EnemyAI::LevelFailShow() {
    // The manager is looked up when the delay has run out, not when the catch happens, as it may
    // be gone by then.
    if (UIManager* ui = UIManager::instance.Live("UIManager.OpenLevelFail")) ui->OpenLevelFail();
}
