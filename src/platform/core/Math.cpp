// Math.cpp -- Euler angle conversions.
#include "platform/core/Math.h"

#include <cmath>

namespace ph {

Quat EulerDegrees(const Vec3& d) {
    Vec3 r = glm::radians(d);
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 ToEulerDegrees(const Quat& q) {
    // Inverse of qy * qx * qz: extract pitch from the rotated Z axis, then yaw and roll.
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    auto wrap = [](float a) { return a < 0 ? a + 360.0f : a; };
    return {deg.x, wrap(deg.y), wrap(deg.z)};
}

}  // namespace ph
