// CharacterSteps.h -- small steps the character controllers share: route index steps, distances,
// turning, number text for the diagnostic log, and reaching a target that may be gone.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/face/Game.h"

namespace characters {

// Ping-pong over n route points: up the list while `roundCompleted` is false, back down while it
// is true; landing past an end turns round onto the point just reached (so each end is
// targeted twice in a row). With one point the index stays 0.
inline int32_t PingPongStep(int32_t index, bool& roundCompleted, size_t n) {
    index += roundCompleted ? -1 : 1;
    if (index == static_cast<int32_t>(n)) {
        index = static_cast<int32_t>(n) - 1;
        roundCompleted = true;
    }
    if (index < 0) {
        index = 0;
        roundCompleted = false;
    }
    return index;
}

// The next node of a loop over n nodes (n > 0).
inline int32_t LoopStep(int32_t index, size_t n) {
    ++index;
    return index >= static_cast<int32_t>(n) || index < 0 ? 0 : index;
}

// The entry of a list at an index, or nullptr when the index lies outside it or the entry is gone.
inline ph::GameObject* At(const std::vector<ph::Ref<ph::GameObject>>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].Get();
}

// The node a loop walker heads for once it has reached one: with `advance` the next node of the
// loop (logged as "Target=<path>"), else the current node again.
inline ph::GameObject* NextLoopNode(const std::vector<ph::Ref<ph::GameObject>>& nodes,
                                    int32_t& current, bool advance) {
    if (!advance) return At(nodes, current);
    current = LoopStep(current, nodes.size());
    ph::GameObject* node = At(nodes, current);
    ph::Log::Info("Target=" + (node ? node->Path() : std::string("null")));
    return node;
}

inline float Distance(const ph::GameObject& a, const ph::GameObject& b) {
    return glm::distance(a.Position(), b.Position());
}

// Turns an object about the vertical to face a point (it faces its local -Z); stays as it is
// when the point is straight above or below it.
inline void FaceTowards(ph::GameObject& self, const ph::Vec3& point) {
    const ph::Vec3 d = point - self.Position();
    if (d.x * d.x + d.z * d.z < 1e-8f) return;
    self.SetRotation(glm::angleAxis(std::atan2(-d.x, -d.z), ph::Vec3(0, 1, 0)));
}

// A number as the log writes it (shortest form: "5", "2.25").
inline std::string NumberText(float v) {
    return ph::ValueToText(ph::TypeOf<float>(), &v);
}

// A log line made of a fixed head and a number ("distance =2.5"), written into a buffer the
// owner keeps, so a line logged every tick allocates nothing. Same text as head + NumberText(v).
class NumberLine {
public:
    static constexpr size_t kMaxHead = 24;
    explicit NumberLine(std::string_view head) : m_head(std::min(head.size(), kMaxHead)) {
        std::copy_n(head.data(), m_head, m_text.data());
    }
    std::string_view Text(float v) {
        char* end = ph::WriteNumberText(m_text.data() + m_head, v);
        return {m_text.data(), static_cast<size_t>(end - m_text.data())};
    }

private:
    std::array<char, kMaxHead + ph::kNumberTextMax> m_text{};
    size_t m_head;
};

// Reaches a handle that scene data may have left empty or whose target may be gone. Logs one
// line when it first finds no live instance (not one per frame), and again only after the
// target was live in between.
class Reach {
public:
    template <class T>
    T* Get(const ph::Ref<T>& ref, const char* what) {
        T* p = ref.Get();
        if (!p && !m_reported) ph::LogNoLiveInstance(typeid(T), what);
        m_reported = !p;
        return p;
    }

private:
    bool m_reported = false;
};

// A warning written once while a condition lasts (an empty route read every tick).
class OnceWarning {
public:
    void Warn(const std::string& line) {
        if (!m_on) ph::Log::Warning(line);
        m_on = true;
    }
    void Clear() { m_on = false; }

private:
    bool m_on = false;
};

}  // namespace characters
