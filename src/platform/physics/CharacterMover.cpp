// CharacterMover.cpp -- collide-and-slide with step climbing, slope limits and sub-stepped sweeps.
#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace ph {

namespace {

constexpr float kMinMoveM = 1e-6f;        // displacements shorter than this are ignored
constexpr float kBackoffM = 1e-4f;        // stop this far short of a sweep hit
constexpr float kRiseToleranceM = 2e-3f;  // slack when judging how far a sub-move climbed
constexpr int kMaxSlideHits = 8;          // surfaces one slide may touch before giving up
constexpr int kMaxSweeps = 4096;          // bounds the work of one huge displacement
constexpr int kMaxPenetrationPasses = 4;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

glm::vec3 Horizontal(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

CharacterMover::CharacterMover(const CharacterDesc& desc) : m_desc(desc) {
    const float limitRad = glm::radians(std::clamp(desc.slopeLimitDeg, 0.0f, 89.0f));
    m_minWalkableNormalY = std::cos(limitRad) - 1e-4f;
    m_tanSlopeLimit = std::tan(limitRad);
    // A sweep is never longer than half the radius, so even a very long move is checked in short
    // pieces. A horizontal sub-move is also short enough that the lift needed to walk up the
    // steepest walkable slope over it stays within the step height where possible (a longer
    // piece would need a taller lift, letting it climb ledges taller than the step height).
    m_maxSegmentM = 0.5f * desc.radiusM;
    float side = m_maxSegmentM;
    if (m_tanSlopeLimit > 1e-3f) {
        side = (desc.stepHeightM - 2.0f * desc.skinWidthM) / m_tanSlopeLimit;
    }
    m_maxSideStepM = std::clamp(side, 0.1f * desc.radiusM, m_maxSegmentM);
    m_footOffsetM = 0.5f * desc.heightM + desc.skinWidthM;
}

CharacterMoveResult CharacterMover::Move(CharacterQueries& world, glm::vec3 positionM,
                                         glm::vec3 displacementM) {
    CharacterMoveResult result;
    glm::vec3 pos = Depenetrate(world, positionM);
    const glm::vec3 horizontal = Horizontal(displacementM);
    const float vertical = displacementM.y;

    bool grounded = m_grounded;
    // Walkable ground under `pos` found by the last sweep that set the feet down, if any.
    std::optional<Ground> landed;
    const float horizontalLength = glm::length(horizontal);
    if (horizontalLength > kMinMoveM) {
        if (!grounded) {
            grounded = GroundBelow(world, pos).has_value();
        }
        const int count = std::clamp(static_cast<int>(std::ceil(horizontalLength / m_maxSideStepM)),
                                     1, kMaxSweeps);
        const glm::vec3 piece = horizontal / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            const glm::vec3 before = pos;
            pos = SideSubMove(world, pos, piece, grounded, result, landed);
            if (glm::length(Horizontal(pos - before)) < kMinMoveM) {
                break;  // fully blocked: later pieces go the same way
            }
        }
    }
    if (std::abs(vertical) > kMinMoveM) {
        if (landed && vertical <= -kBackoffM) {
            // The last piece's drop has just swept this path and set the feet a backoff above
            // that ground: a fall from there meets it at once and stops where it is.
            result.hitBelow = true;
        } else {
            landed.reset();
            pos = Slide(world, pos, kUp * vertical, SlideMode::Vertical, result, &landed);
        }
    }

    grounded = false;
    if (landed) {
        // Walkable ground a hair below, just met by a sweep: the probe below would meet the same
        // surface again (the usual grounded frame, pressed gently onto the floor).
        grounded = true;
        result.groundNormal = landed->normal;
        result.hitBelow = true;
    } else if (vertical <= kMinMoveM) {
        if (const auto normal = GroundBelow(world, pos)) {
            grounded = true;
            result.groundNormal = *normal;
            result.hitBelow = true;
        }
    }
    m_grounded = grounded;
    result.grounded = grounded;
    result.positionM = pos;
    return result;
}

bool CharacterMover::RefreshGrounded(CharacterQueries& world, glm::vec3 positionM) {
    m_grounded = GroundBelow(world, positionM).has_value();
    return m_grounded;
}

glm::vec3 CharacterMover::Depenetrate(CharacterQueries& world, glm::vec3 positionM) const {
    for (int pass = 0; pass < kMaxPenetrationPasses; ++pass) {
        const glm::vec3 push = world.DeepestPenetrationPush(positionM);
        if (glm::length(push) < kMinMoveM) {
            break;
        }
        positionM += push;
    }
    return positionM;
}

// One horizontal piece. On the ground: lift by the step height, slide, drop back down and accept
// the landing if it is walkable and no higher than a step (plus the rise of the slope under it);
// otherwise, and in the air, slide flat without lifting.
glm::vec3 CharacterMover::SideSubMove(CharacterQueries& world, glm::vec3 startM, glm::vec3 deltaM,
                                      bool& grounded, CharacterMoveResult& result,
                                      std::optional<Ground>& landedOn) const {
    landedOn.reset();
    if (grounded) {
        const float pieceM = glm::length(deltaM);
        const float lift =
            std::max(m_desc.stepHeightM, pieceM * m_tanSlopeLimit + 2.0f * m_desc.skinWidthM);
        const auto ceiling = world.Sweep(startM, kUp * lift);
        const float lifted = ceiling ? std::max(0.0f, ceiling->distanceM - kBackoffM) : lift;

        CharacterMoveResult attempt;
        const glm::vec3 across =
            Slide(world, startM + kUp * lifted, deltaM, SlideMode::Horizontal, attempt);
        const float movedM = glm::length(Horizontal(across - startM));
        const float dropM = lifted + m_desc.stepHeightM;  // the extra step height snaps down ledges
        const auto floor = world.Sweep(across, -kUp * dropM);
        if (!floor) {
            grounded = false;
            result.hitSides |= attempt.hitSides;
            return across - kUp * lifted;
        }
        const glm::vec3 landing = across - kUp * std::max(0.0f, floor->distanceM - kBackoffM);
        const float rise = landing.y - startM.y;
        if (const auto ground = WalkableGround(world, *floor)) {
            // On a face, the climb is a step plus the slope under the piece; on a rim, it is
            // the height of the top above the feet.
            const float ny = ground->normal.y;
            const float tanGround = std::sqrt(std::max(0.0f, 1.0f - ny * ny)) / ny;
            const bool low =
                ground->rim ? ground->pointM.y - (startM.y - m_footOffsetM) <=
                                  m_desc.stepHeightM + kRiseToleranceM
                            : rise <= m_desc.stepHeightM + movedM * tanGround + kRiseToleranceM;
            if (low) {
                result.hitSides |= attempt.hitSides;
                landedOn = ground;
                return landing;
            }
        } else if (rise <= kRiseToleranceM) {
            // Steep ground at or below the start: do not snap onto it; the vertical part of the
            // move slides down it.
            grounded = false;
            result.hitSides |= attempt.hitSides;
            return floor->distanceM > lifted ? across - kUp * lifted : landing;
        }
        // Climbed too high or onto steep ground: take the piece again without lifting.
    }
    return Slide(world, startM, deltaM, SlideMode::Horizontal, result);
}

// Sweeps in pieces of at most m_maxSegmentM, sliding along what it meets. Horizontal slides treat
// every surface as an upright wall (so they never climb); vertical slides stop on walkable ground
// when falling and slide down anything steeper.
glm::vec3 CharacterMover::Slide(CharacterQueries& world, glm::vec3 positionM, glm::vec3 deltaM,
                                SlideMode mode, CharacterMoveResult& result,
                                std::optional<Ground>* landedOn) const {
    const float totalM = glm::length(deltaM);
    if (totalM < kMinMoveM) {
        return positionM;
    }
    const glm::vec3 intended = deltaM / totalM;
    glm::vec3 remaining = deltaM;
    glm::vec3 planes[3];
    int planeCount = 0;
    int hits = 0;
    for (int sweeps = 0; sweeps < kMaxSweeps && hits < kMaxSlideHits; ++sweeps) {
        const float remainingM = glm::length(remaining);
        if (remainingM < kMinMoveM) {
            break;
        }
        // Past kMaxSweeps pieces, pieces grow so that any displacement completes; each sweep is
        // continuous, so a longer piece still cannot pass through anything.
        const float pieceM = std::min(remainingM, std::max(m_maxSegmentM, totalM / kMaxSweeps));
        const glm::vec3 dir = remaining / remainingM;
        const auto hit = world.Sweep(positionM, dir * pieceM);
        if (!hit) {
            positionM += dir * pieceM;
            remaining -= dir * pieceM;
            continue;
        }
        ++hits;
        const float travelM = std::clamp(hit->distanceM, 0.0f, pieceM);
        positionM += dir * std::max(0.0f, travelM - kBackoffM);
        remaining -= dir * travelM;

        glm::vec3 normal = hit->normal;
        if (mode == SlideMode::Horizontal) {
            result.hitSides = true;
            normal = Horizontal(normal);
            const float len = glm::length(normal);
            if (len < 1e-4f) {
                break;  // a floor or ceiling met sideways: nothing sensible to slide along
            }
            normal /= len;
        } else {
            if (normal.y > 0.0f) {
                result.hitBelow = true;
            } else {
                result.hitAbove = true;
            }
            if (deltaM.y < 0.0f) {
                if (auto ground = WalkableGround(world, *hit)) {
                    if (landedOn) *landedOn = ground;
                    break;  // landed
                }
            }
        }

        remaining -= normal * glm::dot(remaining, normal);
        if (planeCount < 3) {
            planes[planeCount++] = normal;
        }
        // In a crease between two surfaces, slide along their common line; stop in a corner.
        for (int i = 0; i + 1 < planeCount; ++i) {
            if (glm::dot(remaining, planes[i]) >= -1e-6f) {
                continue;
            }
            const glm::vec3 crease = glm::cross(planes[i], normal);
            const float creaseLen = glm::length(crease);
            if (creaseLen < 1e-4f) {
                remaining = glm::vec3(0.0f);
                break;
            }
            const glm::vec3 line = crease / creaseLen;
            remaining = line * glm::dot(line, remaining);
        }
        if (glm::dot(remaining, intended) <= 0.0f) {
            break;  // never slide back against the intended direction
        }
    }
    return positionM;
}

std::optional<CapsuleSweepHit> CharacterMover::ProbeGround(CharacterQueries& world,
                                                           glm::vec3 positionM) const {
    return world.Sweep(positionM, -kUp * (m_desc.skinWidthM + 2e-3f));
}

std::optional<glm::vec3> CharacterMover::GroundBelow(CharacterQueries& world,
                                                     glm::vec3 positionM) const {
    const auto hit = ProbeGround(world, positionM);
    if (!hit) {
        return std::nullopt;
    }
    const auto ground = WalkableGround(world, *hit);
    return ground ? std::optional<glm::vec3>(ground->normal) : std::nullopt;
}

// The rounded bottom of the capsule meets the rim of a ledge or step with a tilted normal, which
// may pass for a walkable slope or a steep one. A short ray just beyond the touching point tells
// faces from rims: on a face it meets the same plane, on a rim the surface beyond (a ledge's top).
std::optional<CharacterMover::Ground> CharacterMover::WalkableGround(
    CharacterQueries& world, const CapsuleSweepHit& hit) const {
    glm::vec3 outward = Horizontal(-hit.normal);
    const float outwardLen = glm::length(outward);
    if (outwardLen < 1e-3f) {
        return IsWalkable(hit.normal) ? std::optional<Ground>(Ground{hit.normal, hit.pointM, false})
                                      : std::nullopt;  // flat ground or a ceiling
    }
    if (hit.normal.y < 0.05f) {
        return std::nullopt;  // a wall or an overhang
    }
    outward /= outwardLen;
    constexpr float kReachM = 0.01f;
    // Start just above where the touched surface would be if it were a plane.
    const float aboveM = kReachM * outwardLen / hit.normal.y + kReachM;
    const auto ray =
        world.Ray(hit.pointM + outward * kReachM + kUp * aboveM, -kUp * (aboveM + kReachM));
    if (!ray || glm::dot(ray->normal, hit.normal) > 0.995f) {
        return IsWalkable(hit.normal) ? std::optional<Ground>(Ground{hit.normal, hit.pointM, false})
                                      : std::nullopt;
    }
    return IsWalkable(ray->normal) ? std::optional<Ground>(Ground{ray->normal, ray->pointM, true})
                                   : std::nullopt;
}

}  // namespace ph
