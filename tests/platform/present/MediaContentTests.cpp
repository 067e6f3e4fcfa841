// MediaContentTests.cpp -- the content check of models, textures and pictures: what loads, and
// the errors (file, object, field) for what is missing, broken or outside the content folder.
#include "PresentFixture.h"
#include "platform/core/Scene.h"
#include "platform/present/ContentFiles.h"

namespace ph::test {
namespace {

class MediaContentTest : public PresentTest {
protected:
    // The base class goes first because it empties and creates the content folder that the files
    // below are written to.
    void SetUp() override {
        PresentTest::SetUp();
        const uint8_t red[4] = {255, 0, 0, 255};
        Picture("textures/red.png", 4, 4, red);
        Write("models/triangle.gltf", kTriangleGltf);
        // Two ways of being present but unreadable: JSON that stops halfway, and a picture whose
        // first bytes look like a PNG with plain text after them. Both must fail in decoding, not
        // in finding the file.
        Write("models/broken.gltf", "{\"asset\": ");
        Write("textures/broken.png", "\x89PNG but not really");
        Write("outside.png", "");
    }
    // Loads one scene through a content folder with the check on; the errors it gives.
    std::vector<ContentError> Load(const std::string& objectJson, bool& loaded) {
        // A new Content for each call, without an engine, so nothing loaded for one case can help
        // the next. The checks have to be added before the scene is loaded, as they take part in
        // that load.
        Content content(ContentDir());
        AddMediaContentChecks(content);
        std::vector<ContentError> errors;
        // The scene comes from the text itself. The name "scenes/Room.json" belongs to no file
        // written here and serves as the file that errors are expected to report.
        auto scene = content.LoadSceneText(R"({"objects": [)" + objectJson + "]}",
                                           "scenes/Room.json", errors);
        loaded = scene != nullptr;
        return errors;
    }
};

// A null field marks a scene that must load. The failing cases each hold one mistake, and an
// inactive object is checked like an active one, since it may be switched on later.
TEST_F(MediaContentTest, ScenesLoadOnlyWhenEveryModelTextureAndPictureDecodes) {
    struct Case {
        const char* what;
        const char* object;   // one object of the scene
        const char* field;    // of the error; nullptr: the scene loads
        const char* message;  // part of the error
    };
    const Case cases[] = {
        {"a primitive with a texture",
         R"({"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "box",
             "texture": "textures/red.png"}]})",
         nullptr, nullptr},
        {"a glTF model", R"({"name": "Chair", "components": [{"type": "MeshRenderer",
             "mesh": "models/triangle.gltf"}]})",
         nullptr, nullptr},
        {"a picture", R"({"name": "Icon", "components": [{"type": "Image",
             "sprite": "textures/red.png"}]})",
         nullptr, nullptr},
        {"a missing model", R"({"name": "Chair", "components": [{"type": "MeshRenderer",
             "mesh": "models/none.gltf"}]})",
         "MeshRenderer.mesh", "'models/none.gltf'"},
        {"a broken model", R"({"name": "Chair", "components": [{"type": "MeshRenderer",
             "mesh": "models/broken.gltf"}]})",
         "MeshRenderer.mesh", "broken.gltf"},
        {"a missing texture", R"({"name": "Box", "components": [{"type": "MeshRenderer",
             "texture": "textures/none.png"}]})",
         "MeshRenderer.texture", "textures/none.png"},
        {"a broken picture on an inactive object", R"({"name": "Icon", "active": false,
             "components": [{"type": "Image", "sprite": "textures/broken.png"}]})",
         "Image.sprite", "textures/broken.png"},
        {"a name that climbs out of the folder", R"({"name": "Icon", "components": [
             {"type": "Image", "sprite": "textures/../../outside.png"}]})",
         "Image.sprite", "leaves the content folder"},
        {"an absolute name", R"({"name": "Icon", "components": [
             {"type": "Image", "sprite": "/etc/hostname"}]})",
         "Image.sprite", "not relative to the content folder"},
    };
    for (const Case& c : cases) {
        bool loaded = false;
        auto errors = Load(c.object, loaded);
        if (!c.field) {
            EXPECT_TRUE(loaded) << c.what;
            // The message reads errors.front() only when the check fails, which means there is an
            // error to show; on an empty list it is not evaluated.
            EXPECT_TRUE(errors.empty()) << c.what << ": " << errors.front().ToString();
            continue;
        }
        EXPECT_FALSE(loaded) << c.what;
        // ASSERT rather than EXPECT, because front() below needs an element. A wrong count
        // therefore also ends the cases that follow.
        ASSERT_EQ(errors.size(), 1u) << c.what;
        const ContentError& e = errors.front();
        EXPECT_EQ(e.file, "scenes/Room.json") << c.what;
        // For an object at the top of the scene the path is just its name, so the quoted path,
        // such as "Chair", must be found in the case's own JSON.
        EXPECT_NE(std::string(c.object).find("\"" + e.objectPath + "\""), std::string::npos)
            << c.what << ": the error names the object, not " << e.objectPath;
        EXPECT_EQ(e.field, c.field) << c.what;
        // Only a part of the message is compared, the file name or the reason, so the rest of the
        // wording can change freely.
        EXPECT_NE(e.message.find(c.message), std::string::npos) << c.what << ": " << e.message;
        EXPECT_FALSE(e.warning) << c.what;
    }
}

// Loading must not stop at the first error: an author gets the whole list in one go.
TEST_F(MediaContentTest, EveryProblemOfASceneIsReportedWithItsFileAndObjectPath) {
    // Starts as true so that the false expected below has to come from Load.
    bool loaded = true;
    auto errors = Load(R"({"name": "Room", "children": [
        {"name": "Lamp", "components": [{"type": "MeshRenderer", "mesh": "models/lamp.glb"}]},
        {"name": "Rug", "components": [{"type": "MeshRenderer", "mesh": "plane",
                                         "texture": "textures/rug.png"}]}]})",
                       loaded);
    EXPECT_FALSE(loaded);
    // One error for each child. The rug's mesh "plane" is built in and gives none, so only its
    // texture counts, and Room itself has no components to check.
    ASSERT_EQ(errors.size(), 2u);
    // Nested objects are named by their path from the top, joined with slashes, and the errors
    // come in the order of the scene.
    EXPECT_EQ(errors[0].objectPath, "Room/Lamp");
    EXPECT_EQ(errors[1].objectPath, "Room/Rug");
    for (const ContentError& e : errors) EXPECT_EQ(e.file, "scenes/Room.json") << e.ToString();
}

}  // namespace
}  // namespace ph::test
