// mypatrol.cpp -- the waypoint patroller.
#include "characters/mypatrol.h"

#include "level/UIManager.h"
#include "platform/face/Game.h"

// Each tick measures the distance to the current node, moves on to the next one when it is near
// enough, and leaves the walking to `m_way`, which steers the navmesh agent. Start has to run
// before the first tick, because it picks the first node and fetches the agent and animator. Those
// two may be missing, so each use of them is guarded and the node loop still works without them.
std::span<const std::string_view> EnumNamesOf(mypatrol::State) {
    static constexpr std::array<std::string_view, 1> names = {"TeacherPatrol"};
    return names;
}

void mypatrol::Describe(ph::TypeBuilder<mypatrol>& t) {
    t.Field("_waypoints", &mypatrol::_waypoints);
    t.Field("currentNode", &mypatrol::currentNode);
    t.Field("_navmeshagent", &mypatrol::_navmeshagent);
    t.Field("anim", &mypatrol::anim);
    t.Field("target", &mypatrol::target);
    t.Field("chk", &mypatrol::chk);
    t.Field("Tdis", &mypatrol::Tdis);
    t.Field("state", &mypatrol::state);
    t.Operation("gotoNextNode", &mypatrol::gotoNextNode);
    t.Operation("Target", &mypatrol::Target);
    t.Operation("FailShow", &mypatrol::FailShow);
    t.Operation("LionAttackSound", &mypatrol::LionAttackSound);
}

void mypatrol::Start() {
    m_way.rank = 1;  // students give way to teachers
    target = characters::At(_waypoints, currentNode);
    _navmeshagent = GetComponent<ph::NavMeshAgent>();
    anim = GetComponent<ph::Animator>();
    if (!_navmeshagent.Get())
        ph::Log::Warning("mypatrol on " + gameObject()->Path() + " has no NavMeshAgent; it stands");
}

void mypatrol::Update(float dt) {
    if (state != State::TeacherPatrol) return;
    ph::NavMeshAgent* agent = _navmeshagent.Get();
    ph::GameObject* node = m_target.Get(target, "mypatrol target (node)");
    if (!node) {
        // With no node to walk to, the old path is dropped so that the agent does not carry on to
        // its last destination.
        if (agent) agent->ResetPath();
        return;
    }
    Tdis = characters::Distance(*gameObject(), *node);
    // The limit itself does not count as reached: 0.99 moves on, 1.0 does not.
    if (Tdis < kNodeReachedM) {
        if (agent) m_way.GoTo(*agent, node->Position());
        if (ph::Animator* a = anim.Get()) a->SetTrigger("Walk");
        // This changes `target`, which is read again below, so the same tick already heads for the
        // new node; `node` and `Tdis` still belong to the one just reached.
        gotoNextNode();
        if (agent) agent->speed = kNodeSpeed;
        ph::Log::Info("////// NEXT NODE ///////");
    }
    // How the character gets from node to node is ours to choose: it walks to `target`.
    if (ph::GameObject* next = target.Get(); agent && next) m_way.GoTo(*agent, next->Position());
    m_way.Tick(*gameObject(), agent, dt);
}

void mypatrol::gotoNextNode() {
    // Without a loop the present `target` stays, even if it was set by hand.
    if (_waypoints.empty()) return;
    target = characters::NextLoopNode(_waypoints, currentNode, chk);
}

void mypatrol::Target(float) {
    ph::GameObject* child = gameObject()->GetChild(0);
    if (!child) {
        ph::Log::Warning("mypatrol.Target: " + gameObject()->Path() + " has no child to hide");
        return;
    }
    child->SetActive(false);
    ph::Log::Info(child->name);
}

void mypatrol::FailShow(int32_t) {
    if (UIManager* ui = UIManager::instance.Live("UIManager.OpenLevelFail")) ui->OpenLevelFail();
    ph::Log::Info("failllllllllllllllllllllllllll");
}

void mypatrol::LionAttackSound() {}
