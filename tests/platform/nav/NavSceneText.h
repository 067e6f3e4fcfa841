// NavSceneText.h -- scene files for navigation tests: two rooms with a door, a high platform and
// a far island, built from box colliders, as content JSON text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace ph::navscene {

// Layout (metres, floor top at y = 0): rooms A (x 0..6) and B (x 6..12), z 0..6, split by a
// wall at x 5.9..6.1 with a door at z 2.5..3.5; a 0.8 m platform in room B (x 8..10,
// z 4.5..6) that cannot be climbed; a second island, a 6 x 6 floor at x 100..106.
inline constexpr float kDividerX = 6.0f;
inline constexpr float kDoorZ0 = 2.5f, kDoorZ1 = 3.5f;
inline const glm::vec3 kInRoomA(2.0f, 0.0f, 3.0f);
inline const glm::vec3 kInRoomB(10.0f, 0.0f, 2.0f);
inline const glm::vec3 kOnPlatform(9.0f, 0.8f, 5.3f);
inline const glm::vec3 kOnIsland(103.0f, 0.0f, 3.0f);

inline std::string Vec(glm::vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%g, %g, %g]", v.x, v.y, v.z);
    return buf;
}

// A scene object holding a box collider spanning lo..hi (world space, no parent). `members`
// adds JSON members ("\"tag\": \"Doors\""); `components` replaces the collider list.
inline std::string Box(const std::string& name, glm::vec3 lo, glm::vec3 hi,
                       const std::string& members = "",
                       const std::string& components = R"({"type": "BoxCollider"})") {
    std::string s = "{\"name\": \"" + name + "\", \"position\": " + Vec((lo + hi) * 0.5f) +
                    ", \"scale\": " + Vec(hi - lo) + ", \"components\": [" + components + "]";
    if (!members.empty()) s += ", " + members;
    return s + "}";
}

// The rooms, the platform and the island, each a root object.
inline std::vector<std::string> Level() {
    return {
        Box("Floor", {0, -0.2f, 0}, {12, 0, 6}),
        Box("DividerSouth", {5.9f, 0, 0}, {6.1f, 2.5f, kDoorZ0}),
        Box("DividerNorth", {5.9f, 0, kDoorZ1}, {6.1f, 2.5f, 6}),
        Box("Platform", {8, 0, 4.5f}, {10, 0.8f, 6}),
        Box("IslandFloor", {100, -0.2f, 0}, {106, 0, 6}),
    };
}

inline std::string SceneText(const std::vector<std::string>& objects) {
    std::string s = "{\"objects\": [";
    for (size_t i = 0; i < objects.size(); ++i) s += (i ? ",\n" : "\n") + objects[i];
    return s + "\n]}";
}

// A character object: an agent (fields as JSON members of the component) and more components.
inline std::string Character(const std::string& name, glm::vec3 at,
                             const std::string& agentFields = "", const std::string& more = "",
                             const std::string& members = "") {
    std::string agent =
        R"({"type": "NavMeshAgent")" + (agentFields.empty() ? "" : ", " + agentFields) + "}";
    std::string s = "{\"name\": \"" + name + "\", \"position\": " + Vec(at) +
                    ", \"components\": [" + agent + (more.empty() ? "" : ", " + more) + "]";
    if (!members.empty()) s += ", " + members;
    return s + "}";
}

}  // namespace ph::navscene
