// StaticBatches.h -- merges the primitive meshes of objects that never move into one GPU mesh per
// look and area, so a house of hundreds of boxes costs a few dozen draw calls, and into one
// shadow caster per area whatever their looks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"
#include "platform/render/RenderHandles.h"

namespace ph {

class GameObject;
class MeshRenderer;
class Renderer;

// An object may join a batch when it and every parent carry nothing but mesh renderers and
// colliders without a rigidbody, keep the "Untagged" tag (the game looks tagged objects up to
// aim at and act on), and draw an opaque primitive. It joins once it has been drawn unchanged for
// kSettleFrames frames in a row (a scene's objects right after its load; a prop that a prank
// slides joins after it stops).
//
// Nothing relies on that guess: a member that is hidden, destroyed, moved or changes its look
// (colour, texture, tile, glow, mesh, the aiming highlight) takes its batch apart the same frame,
// is drawn on its own from then on and never joins again; the rest of the batch is merged anew.
class StaticBatches {
public:
    static constexpr int kSettleFrames = 2;
    static constexpr float kCellM = 24.0f;      // batches are split on this grid (x, z) for culling
    static constexpr float kLightStepM = 3.5f;  // merged faces are cut to this size for lamps

    // What one active mesh renderer draws this frame.
    struct Piece {
        const MeshRenderer* renderer;
        glm::mat4 world;
        Material material;
        const MeshData* mesh;        // the primitive's CPU copy; nullptr: not a primitive
        bool batched = false;        // out: drawn by a batch this frame, skip it
        bool shadowBatched = false;  // out: its shadow is cast by a shadow batch
    };
    struct Batch {
        MeshHandle mesh;
        Material material;  // shadow batches: castsShadow and shadowOnly, nothing else
        std::vector<const MeshRenderer*> members;
        bool shadow = false;  // a merged shadow caster (members of any look), not drawn
    };

    explicit StaticBatches(Renderer* renderer) : m_renderer(renderer) {}
    ~StaticBatches();
    StaticBatches(const StaticBatches&) = delete;
    StaticBatches& operator=(const StaticBatches&) = delete;

    // Follows this frame's pieces (every active mesh renderer, once): marks the ones a batch
    // draws, takes apart batches whose members changed or went, and merges settled pieces.
    void Update(std::vector<Piece>& pieces);
    const std::vector<Batch>& Batches() const { return m_batches; }

    // May this object join a batch (its components, its parents', its tag)?
    static bool Eligible(const GameObject& object);
    // The pieces as one mesh in world space (normals through each world matrix; mirrored
    // matrices keep their faces' winding). stepM > 0: triangles are cut until no edge is longer
    // (the vertices lamps light); 0: as they are (shadow casters).
    static MeshData Merge(const std::vector<const Piece*>& pieces, float stepM = 0.0f);

private:
    struct Look {
        const MeshData* mesh;
        Material material;
        bool operator==(const Look& o) const;
    };
    struct Member {
        Ref<MeshRenderer> ref;
        uint64_t version = 0;
        Look look{};
        int batch = -1;
        int shadowBatch = -1;
        int settled = 0;
        uint64_t seen = 0;
        bool eligible = false;
        bool excluded = false;  // changed or went while batched: drawn on its own for good
    };
    void Dissolve(std::size_t batch);
    void Build(std::vector<Piece>& pieces);

    Renderer* m_renderer;  // nullptr: plan only (tests), no GPU meshes
    std::unordered_map<const MeshRenderer*, Member> m_members;
    std::vector<Batch> m_batches;
    uint64_t m_frame = 0;
    std::size_t m_lastCandidates = 0;
    bool m_tried = false;
};

}  // namespace ph
