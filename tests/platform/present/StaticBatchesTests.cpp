// StaticBatchesTests.cpp -- which objects the static batches merge: settled look-alikes share one,
// while hidden, moved, restyled, scripted and tagged objects are drawn on their own.
#include "platform/present/StaticBatches.h"

#include <algorithm>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "PresentFixture.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace ph::test {
namespace {

// Boxes of one look in one area (the vase in another colour, which the merged vertices carry).
// The door carries a component other than renderers and colliders
// (here a camera; in the game a script that swings it), the knob is its child, the chest is
// tagged for aiming: none of them may join.
const char* kHouse = R"({"objects": [
  {"name": "House", "children": [
    {"name": "Wall1", "position": [0, 0, 0], "components": [
      {"type": "MeshRenderer", "color": "#808080FF"}]},
    {"name": "Wall2", "position": [2, 0, 0], "components": [
      {"type": "MeshRenderer", "color": "#808080FF"}]},
    {"name": "Wall3", "position": [4, 0, 0], "components": [
      {"type": "MeshRenderer", "color": "#808080FF"}]},
    {"name": "Vase", "position": [1, 1, 0], "components": [
      {"type": "MeshRenderer", "color": "#C04020FF"}]},
    {"name": "Drawer", "position": [3, 1, 0], "components": [
      {"type": "MeshRenderer", "color": "#808080FF"}]},
    {"name": "Door", "position": [5, 0, 0], "components": [
      {"type": "MeshRenderer", "color": "#808080FF"}, {"type": "Camera"}],
     "children": [{"name": "Knob", "components": [
      {"type": "MeshRenderer", "color": "#808080FF"}]}]},
    {"name": "Chest", "tag": "Interactables", "position": [6, 0, 0], "components": [
      {"type": "MeshRenderer", "color": "#808080FF"}]}]}]})";

class StaticBatchesTest : public PresentTest {
protected:
    // This frame's pieces, as the scene renderer makes them.
    void Frame() {
        engine->Step(1.0 / 60);
        pieces.clear();
        for (Component* c : engine->FindComponents(RecordOf<MeshRenderer>(), false)) {
            auto* r = static_cast<MeshRenderer*>(c);
            StaticBatches::Piece p{r, r->gameObject()->WorldMatrix(), {}, &m_box};
            p.material.colour = {r->color.r, r->color.g, r->color.b, r->color.a};
            pieces.push_back(p);
        }
        batches->Update(pieces);
    }
    // The names of the objects merged into the view's batches, sorted.
    std::vector<std::string> Merged(bool shadow = false) const {
        std::vector<std::string> names;
        for (const auto& b : batches->Batches())
            if (b.shadow == shadow)
                for (const MeshRenderer* r : b.members) names.push_back(r->gameObject()->name);
        std::sort(names.begin(), names.end());
        return names;
    }
    bool Batched(const std::string& name) const {
        for (const auto& p : pieces)
            if (p.renderer->gameObject()->name == name) return p.batched;
        return false;
    }

    // Plans only: no GPU meshes.
    std::unique_ptr<StaticBatches> batches = std::make_unique<StaticBatches>(nullptr);
    std::vector<StaticBatches::Piece> pieces;

private:
    MeshData m_box = MakeBox();
};

using Names = std::vector<std::string>;

TEST_F(StaticBatchesTest, SettledLookAlikesShareABatchScriptedAndTaggedObjectsNever) {
    Boot(kHouse);
    Frame();
    EXPECT_TRUE(batches->Batches().empty()) << "nothing joins before it has settled";
    for (int i = 0; i < StaticBatches::kSettleFrames; ++i) Frame();
    const Names all = {"Drawer", "Vase", "Wall1", "Wall2", "Wall3"};
    EXPECT_EQ(Merged(), all);
    EXPECT_EQ(std::count_if(batches->Batches().begin(), batches->Batches().end(),
                            [](const auto& b) { return !b.shadow; }),
              1)
        << "the vase's colour does not split the batch";
    EXPECT_EQ(Merged(true), all) << "one shadow caster for the area";
    for (const char* alone : {"Door", "Knob", "Chest"}) EXPECT_FALSE(Batched(alone)) << alone;
}

TEST_F(StaticBatchesTest, AHiddenMovedOrRestyledMemberLeavesItsBatchAtOnceAndForGood) {
    struct Case {
        const char* what;
        void (*change)(Engine& engine, GameObject& drawer);
        bool drawnAfter;  // the changed object is still among this frame's pieces
    };
    const Case cases[] = {
        {"hidden by a prank", [](Engine&, GameObject& o) { o.SetActive(false); }, false},
        {"slid out", [](Engine&, GameObject& o) { o.SetPosition(o.Position() + Vec3(0, 0, 0.4f)); },
         true},
        {"recoloured",
         [](Engine&, GameObject& o) { o.GetComponent<MeshRenderer>()->color = Color::White(); },
         true},
        {"renderer switched off",
         [](Engine&, GameObject& o) { o.GetComponent<MeshRenderer>()->SetEnabled(false); }, false},
        {"destroyed", [](Engine& e, GameObject& o) { e.Destroy(o); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        batches = std::make_unique<StaticBatches>(nullptr);
        Boot(kHouse);
        for (int i = 0; i <= StaticBatches::kSettleFrames; ++i) Frame();
        ASSERT_TRUE(Batched("Drawer"));
        c.change(*engine, Object("House/Drawer"));
        Frame();
        const Names rest = {"Vase", "Wall1", "Wall2", "Wall3"};
        EXPECT_EQ(Merged(), rest) << "the others are merged again the same frame";
        EXPECT_EQ(Merged(true), rest);
        if (c.drawnAfter) {
            EXPECT_FALSE(Batched("Drawer")) << "drawn on its own where it is now";
        }
        // Back as it was, or still: it never joins again (a prank may change it once more).
        if (GameObject* drawer = engine->Find("House/Drawer")) {
            drawer->SetActive(true);
            drawer->GetComponent<MeshRenderer>()->SetEnabled(true);
        }
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(Merged(), rest);
        EXPECT_FALSE(Batched("Drawer"));
    }
}

TEST_F(StaticBatchesTest, MergedVerticesAreInWorldSpaceAndMirroredPiecesKeepTheirWinding) {
    const MeshData box = MakeBox();
    StaticBatches::Piece plain{
        nullptr, glm::translate(glm::mat4(1), glm::vec3(10, 0, 0)), {}, &box};
    StaticBatches::Piece mirrored{nullptr, glm::scale(glm::mat4(1), glm::vec3(-2, 1, 1)), {}, &box};
    StaticBatches::Piece floor{nullptr, glm::scale(glm::mat4(1), glm::vec3(8, 0.2f, 8)), {}, &box};
    plain.material.colour = {0.75f, 0.25f, 0.125f, 1.0f};
    const MeshData merged = StaticBatches::Merge({&plain, &mirrored});
    ASSERT_EQ(merged.vertices.size(), box.vertices.size() * 2);
    for (std::size_t i = 0; i < merged.vertices.size(); ++i) {
        const glm::u8vec4 want =
            i < box.vertices.size() ? glm::u8vec4(191, 64, 32, 255) : glm::u8vec4(255);
        ASSERT_EQ(merged.vertices[i].colour, want) << "vertex " << i << ": its piece's colour";
    }
    ASSERT_EQ(merged.indices.size(), box.indices.size() * 2);
    const MeshBounds b = merged.Bounds();
    EXPECT_FLOAT_EQ(b.min.x, -1.0f);
    EXPECT_FLOAT_EQ(b.max.x, 10.5f);
    const MeshData cut = StaticBatches::Merge({&mirrored, &floor}, 2.0f);  // 8 x 8 m: 1.4 m
    EXPECT_GT(cut.indices.size(), box.indices.size() * 2 * 4) << "the 8 m faces are cut up";
    for (const MeshData* m : {&merged, &cut}) {
        // Every triangle still faces the way its normals point (outward), mirrored or not, and
        // the cut one has no edge over 2 m.
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            const MeshVertex& a = m->vertices[m->indices[i]];
            const MeshVertex& v1 = m->vertices[m->indices[i + 1]];
            const MeshVertex& v2 = m->vertices[m->indices[i + 2]];
            const glm::vec3 face = glm::cross(v1.position - a.position, v2.position - a.position);
            ASSERT_GT(glm::dot(face, a.normal), 0.0f) << "triangle " << i / 3;
            ASSERT_NEAR(glm::length(a.normal), 1.0f, 1e-5f);
            const float across = glm::length(face) / glm::distance(a.position, v1.position);
            if (m == &cut && across > 0.4f) {  // thin strips (the 0.2 m edges) are left whole
                ASSERT_LE(glm::distance(a.position, v1.position), 2.0f + 1e-4f);
            }
        }
    }
}

}  // namespace
}  // namespace ph::test
