// CharacterMover.h -- collide-and-slide for an upright capsule over abstract sweep queries.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "platform/physics/CharacterDesc.h"

namespace ph {

// First surface met by a capsule sweep.
struct CapsuleSweepHit {
    float distanceM = 0.0f;              // travel along the sweep (or ray) before touching, metres
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit, pointing from the surface towards the capsule
    glm::vec3 pointM{0.0f};              // touching point on the surface, world space
    uint64_t id = 0;                     // what was hit
};

// The world as the mover sees it. The capsule swept and tested is the character's capsule grown
// by the skin width; the character itself and triggers are never reported.
class CharacterQueries {
public:
    virtual ~CharacterQueries() = default;
    // Sweeps the capsule centred at fromM by deltaM. Reports only surfaces the capsule moves into.
    virtual std::optional<CapsuleSweepHit> Sweep(glm::vec3 fromM, glm::vec3 deltaM) = 0;
    // Returns the shortest push (metres) out of the deepest penetration at positionM, or zero.
    virtual glm::vec3 DeepestPenetrationPush(glm::vec3 positionM) = 0;
    // Casts a thin ray from fromM by deltaM against the same solids.
    virtual std::optional<CapsuleSweepHit> Ray(glm::vec3 fromM, glm::vec3 deltaM) = 0;
};

// Moves one capsule by a displacement. Sweeps are at most half the radius long (up to 4096 per
// slide; beyond that, pieces grow so the move completes) and each sweep is continuous, so one
// call with a huge displacement cannot pass through a thin wall or floor. The mover holds only
// the grounded state between calls; the position is the caller's.
class CharacterMover {
public:
    explicit CharacterMover(const CharacterDesc& desc);

    // Moves from positionM by displacementM (gravity included by the caller): horizontal part
    // first, climbing ledges up to the step height and walkable slopes, then the vertical part.
    // Cost: a few sweeps per fraction of the radius travelled.
    CharacterMoveResult Move(CharacterQueries& world, glm::vec3 positionM, glm::vec3 displacementM);
    // Re-reads the grounded state at positionM (after a teleport). Returns it.
    bool RefreshGrounded(CharacterQueries& world, glm::vec3 positionM);
    bool IsGrounded() const { return m_grounded; }
    const CharacterDesc& Desc() const { return m_desc; }

private:
    enum class SlideMode { Horizontal, Vertical };

    struct Ground {
        glm::vec3 normal;  // of the walkable surface
        glm::vec3 pointM;  // a point on it
        bool rim;          // touched at its edge rather than on its face
    };
    glm::vec3 Depenetrate(CharacterQueries& world, glm::vec3 positionM) const;
    // `landedOn` receives the walkable ground the piece was set down on (none when it was not).
    glm::vec3 SideSubMove(CharacterQueries& world, glm::vec3 startM, glm::vec3 deltaM,
                          bool& grounded, CharacterMoveResult& result,
                          std::optional<Ground>& landedOn) const;
    // `landedOn`, when given, receives the walkable ground a falling slide stopped on.
    glm::vec3 Slide(CharacterQueries& world, glm::vec3 positionM, glm::vec3 deltaM, SlideMode mode,
                    CharacterMoveResult& result, std::optional<Ground>* landedOn = nullptr) const;
    std::optional<CapsuleSweepHit> ProbeGround(CharacterQueries& world, glm::vec3 positionM) const;
    std::optional<Ground> WalkableGround(CharacterQueries& world, const CapsuleSweepHit& hit) const;
    std::optional<glm::vec3> GroundBelow(CharacterQueries& world, glm::vec3 positionM) const;
    bool IsWalkable(glm::vec3 normal) const { return normal.y >= m_minWalkableNormalY; }

    CharacterDesc m_desc;
    float m_minWalkableNormalY = 0.0f;  // cos(slope limit)
    float m_tanSlopeLimit = 0.0f;
    float m_maxSegmentM = 0.0f;   // longest single sweep
    float m_maxSideStepM = 0.0f;  // longest horizontal sub-move
    float m_footOffsetM = 0.0f;   // from the centre down to the bottom of the swept capsule
    bool m_grounded = false;
};

}  // namespace ph
