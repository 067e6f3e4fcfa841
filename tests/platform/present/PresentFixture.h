// PresentFixture.h -- an engine over a temporary content folder with the interface, graphics and
// presentation types registered, for the drawing and input tests.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/present/ContentFiles.h"
#include "platform/present/PresentTypes.h"
#include "platform/ui/UiTypes.h"

namespace ph::test {

// Writes a PNG of one colour (RGBA bytes), width x height pixels. (TestPictures.cpp: the picture
// type of the render module cannot share a file with the interface's Image component.)
void WritePicture(const std::string& path, int width, int height, const uint8_t rgba[4]);

// A glTF model of one triangle, (0,0,0) (1,0,0) (0,1,0), facing +Z, its buffer inline.
inline constexpr const char* kTriangleGltf = R"({"asset": {"version": "2.0"},
  "buffers": [{"byteLength": 36,
    "uri":
      "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                 "min": [0, 0, 0], "max": [1, 1, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0})";

class PresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTypes();
        RegisterGraphicsTypes();
        RegisterPresentTypes();
        ClearMediaFiles();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_dir = std::filesystem::temp_directory_path() /
                ("ph-present-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "scenes");
        std::filesystem::create_directories(m_dir / "assets");
        Write("game.json", R"({"firstScene": "First"})");
        m_sink = Log::AddSink([this](std::string_view l) { m_log.emplace_back(l); });
        Log::SetStdout(false);
    }
    void TearDown() override {
        engine.reset();
        Log::RemoveSink(m_sink);
        Log::SetStdout(true);
        ClearMediaFiles();
        std::filesystem::remove_all(m_dir);
    }

    void Write(const std::string& rel, const std::string& bytes) {
        std::filesystem::create_directories((m_dir / rel).parent_path());
        std::ofstream(m_dir / rel, std::ios::binary) << bytes;
    }
    std::string Path(const std::string& rel) const { return (m_dir / rel).string(); }
    void Picture(const std::string& rel, int width, int height, const uint8_t rgba[4]) {
        std::filesystem::create_directories((m_dir / rel).parent_path());
        WritePicture(Path(rel), width, height, rgba);
    }
    std::string ContentDir() const { return m_dir.string(); }

    // Starts an engine on scenes/First.json (with the media check on) and runs one frame.
    Engine& Boot(const std::string& sceneJson) {
        Write("scenes/First.json", sceneJson);
        EngineOptions o;
        o.contentDir = m_dir.string();
        o.prefsPath = ":memory:";
        engine = std::make_unique<Engine>(o);
        AddMediaContentChecks(engine->content());
        EXPECT_TRUE(engine->Start()) << (m_log.empty() ? "" : m_log.back());
        engine->Step(1.0 / 60);
        return *engine;
    }
    GameObject& Object(const std::string& path) {
        GameObject* go = engine->Find(path);
        EXPECT_NE(go, nullptr) << path;
        static GameObject none("none");
        return go ? *go : none;
    }
    bool Logged(std::string_view text) const {
        for (const auto& l : m_log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<Engine> engine;
    std::vector<std::string> m_log;

private:
    std::filesystem::path m_dir;
    int m_sink = 0;
};

}  // namespace ph::test
