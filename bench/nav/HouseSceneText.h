// HouseSceneText.h -- a house-sized level scene of static box colliders, as content JSON, for the
// navigation benchmarks: 30 x 20 m, 4 x 3 rooms joined by 1.2 m doors, furniture in every room.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace ph::bench {

inline constexpr float kHouseW = 30.0f, kHouseD = 20.0f;
inline constexpr int kHouseCols = 4, kHouseRows = 3;
// The int counts convert to float before dividing, giving rooms of 7.5 m along x and about 6.67 m
// along z.
inline constexpr float kRoomW = kHouseW / kHouseCols, kRoomD = kHouseD / kHouseRows;

inline std::string Vec(glm::vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%g, %g, %g]", v.x, v.y, v.z);
    return buf;
}

// Turns two opposite corners into a centre and a size, the collider taking its extent from the
// scale. The floor, from (0, -0.2, 0) to (30, 0, 20), becomes position (15, -0.1, 10) and scale
// (30, 0.2, 20). The name is inserted unescaped, so it must hold no quotes or backslashes.
inline std::string Box(const std::string& name, glm::vec3 lo, glm::vec3 hi) {
    return "{\"name\": \"" + name + "\", \"position\": " + Vec((lo + hi) * 0.5f) +
           ", \"scale\": " + Vec(hi - lo) + ", \"components\": [{\"type\": \"BoxCollider\"}]}";
}

// Centre of room (col, row) at floor height.
inline glm::vec3 RoomCentre(int col, int row) {
    // Relative to the house's own corner: room (0, 0) gives about (3.75, 0, 3.33). For a house
    // built with an origin, the caller adds that origin.
    return {(col + 0.5f) * kRoomW, 0.0f, (row + 0.5f) * kRoomD};
}

// The house as scene objects under one root, offset by `origin` (environments sit far apart).
inline std::string HouseObject(const std::string& name, glm::vec3 origin = glm::vec3(0)) {
    constexpr float kWallH = 2.7f, kT = 0.2f, kDoor = 1.2f;
    std::vector<std::string> parts;
    int n = 0;
    // The one place where origin is added; all coordinates below are local to the house. The
    // running number keeps part names distinct within it.
    const auto box = [&](glm::vec3 lo, glm::vec3 hi) {
        parts.push_back(Box("Part" + std::to_string(n++), lo + origin, hi + origin));
    };
    // The wall runs from a to b on one axis and is centred on cross on the other, reaching 0.1 m
    // to each side.
    const auto wall = [&](bool alongX, float cross, float a, float b, bool door) {
        const auto put = [&](float from, float to) {
            // Drops pieces under 1 cm, including the negative lengths that a wall shorter than its
            // door would produce.
            if (to - from < 0.01f) return;
            if (alongX)
                box({from, 0, cross - kT / 2}, {to, kWallH, cross + kT / 2});
            else
                box({cross - kT / 2, 0, from}, {cross + kT / 2, kWallH, to});
        };
        if (!door) return put(a, b);
        // The door is a gap between two boxes, full wall height with no lintel. For a wall from 0
        // to 7.5 the middle is 3.75 and the gap runs from 3.15 to 4.35.
        const float mid = (a + b) / 2;
        put(a, mid - kDoor / 2);
        put(mid + kDoor / 2, b);
    };
    box({0, -0.2f, 0}, {kHouseW, 0, kHouseD});
    wall(true, 0, 0, kHouseW, false);
    wall(true, kHouseD, 0, kHouseW, false);
    wall(false, 0, 0, kHouseD, false);
    wall(false, kHouseW, 0, kHouseD, false);
    // Starts at 1 because the outer walls are already placed. Each room's stretch is a separate
    // wall, so every pair of neighbouring rooms gets its own door.
    for (int c = 1; c < kHouseCols; ++c)
        for (int r = 0; r < kHouseRows; ++r)
            wall(false, c * kRoomW, r * kRoomD, (r + 1) * kRoomD, true);
    for (int r = 1; r < kHouseRows; ++r)
        for (int c = 0; c < kHouseCols; ++c)
            wall(true, r * kRoomD, c * kRoomW, (c + 1) * kRoomW, true);
    for (int r = 0; r < kHouseRows; ++r) {
        for (int c = 0; c < kHouseCols; ++c) {
            const float x0 = c * kRoomW, z0 = r * kRoomD;
            // Counts row by row from 0 to 11. Even rooms get the low piece below, and rooms 0, 3,
            // 6 and 9 the small stand.
            const int room = r * kHouseCols + c;
            box({x0 + 1.0f, 0, z0 + 1.0f}, {x0 + 2.2f, 0.75f, z0 + 1.8f});  // table
            box({x0 + 0.4f, 0, z0 + kRoomD - 0.9f},
                {x0 + 2.4f, 1.8f, z0 + kRoomD - 0.4f});  // cabinet
            if (room % 2 == 0)
                box({x0 + kRoomW - 2.6f, 0, z0 + 0.5f}, {x0 + kRoomW - 0.6f, 0.5f, z0 + 1.4f});
            if (room % 3 == 0)
                box({x0 + kRoomW - 1.5f, 0, z0 + kRoomD - 1.6f},
                    {x0 + kRoomW - 0.9f, 1.0f, z0 + kRoomD - 1.0f});
        }
    }
    // The root carries no position, since the children already include the origin; adding one here
    // as well would risk shifting the house twice.
    std::string s = "{\"name\": \"" + name + "\", \"children\": [";
    for (size_t i = 0; i < parts.size(); ++i) s += (i ? ",\n" : "\n") + parts[i];
    return s + "]}";
}

// Expects finished JSON objects such as HouseObject returns and only joins them; an empty list
// still gives a valid scene.
inline std::string SceneText(const std::vector<std::string>& objects) {
    std::string s = "{\"objects\": [";
    for (size_t i = 0; i < objects.size(); ++i) s += (i ? ",\n" : "\n") + objects[i];
    return s + "\n]}";
}

}  // namespace ph::bench
