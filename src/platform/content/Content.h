// Content.h -- the game's content folder: scenes and data assets read from JSON files.
//
// Layout of the folder:
//   game.json            {"firstScene": "Boot"}
//   scenes/<Name>.json   one scene; opened by name, ignoring letter case
//   assets/<Name>.json   one data asset {"type": "GameData", "values": {...}}, loaded once a run
//   prefabs/<Name>.json  an object definition other objects can build on ("prefab": "Name")
//   audio/<Name>.wav     a sound a clip field names ("MainMenuClip": "MainMenuClip")
//
// A scene file:
//   {"objects": [ {"name": "Canvas", "tag": "Untagged", "active": true,
//                  "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//                  "components": [ {"type": "GameManager", "Gdata": "GameData", ...} ],
//                  "children": [ ... ] } ]}
// Component fields are set by name. References to scene objects or components are object paths
// from the scene root ("Canvas/Panel/PlayBtn"), or relative to the component's own object
// ("./Child", "../Sibling"); a list of references may be {"childrenOf": "path"}. References to
// data assets are asset names. Event fields (a button's onClick) hold bindings
// {"target": "path", "call": "Type.Operation", "args": [...]}. Any value may be
// {"$include": "catalogue/Mode0.json"}: the JSON of that content file stands in its place, so a
// large scene can be kept in several files.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ph {

class Scene;
struct RecordInfo;

// One problem found while loading content: the file, the object path and the field it concerns.
// Errors fail the load; warnings are reported but the scene still loads.
struct ContentError {
    std::string file;
    std::string objectPath;
    std::string field;
    std::string message;
    bool warning = false;
    std::string ToString() const;  // "file: object path: field: message"
};

// A check that game code adds for its own scenes (catalogue invariants and the like). Runs on
// every loaded scene, before it is activated; may run on a loader thread (or, without threads,
// on the main thread between frames).
using ContentValidator = std::function<void(const Scene& scene, std::vector<ContentError>& out)>;

class Content;

// A scene being read and built a piece at a time, so that a load can run between frames on the
// main thread instead of on a worker (Content::LoadScene runs one to its end at once; the
// result and the errors are the same either way). Each Advance does one piece: reading the
// file, parsing it, resolving its includes, expanding one top-level object's prefabs, building
// one object, filling one component's fields, or the game's content checks. The errors vector
// and the Content given to Content::BeginLoad must outlive the build.
class SceneBuild {
public:
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    // Does the next piece; true once the build is over (finished or failed).
    bool Advance();
    bool done() const;
    // The built scene, detached from the engine, once done; nullptr when it failed (the errors
    // say why) or was already taken.
    std::unique_ptr<Scene> TakeScene();

private:
    friend class Content;
    struct Impl;
    explicit SceneBuild(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

class Content {
public:
    explicit Content(std::string directory);
    ~Content();

    const std::string& directory() const { return m_dir; }
    // The scene opened at launch (game.json "firstScene").
    const std::string& firstScene() const { return m_firstScene; }
    // File of the scene with this name, ignoring letter case.
    std::optional<std::string> SceneFile(std::string_view name) const;
    std::vector<std::string> SceneNames() const;

    // Loads every data asset under assets/. Call once, on the main thread, before any scene.
    bool LoadAssets(std::vector<ContentError>& errors);
    // The live asset with this name and type (shared for the whole run); nullptr when unknown.
    void* FindAsset(const RecordInfo& type, std::string_view name) const;
    // Name of a loaded asset (for messages and scripts); empty when it is none of ours.
    std::string AssetName(const void* asset) const;

    // Reads a scene file and builds its objects, detached from the engine. Safe on a worker
    // thread. progress (optional) goes from 0 to 0.9 as objects are built.
    std::unique_ptr<Scene> LoadScene(std::string_view name, std::vector<ContentError>& errors,
                                     std::atomic<float>* progress = nullptr) const;
    // The same load as a stepwise build (see SceneBuild). Safe on a worker thread.
    std::unique_ptr<SceneBuild> BeginLoad(std::string_view name, std::vector<ContentError>& errors,
                                          std::atomic<float>* progress = nullptr) const;
    std::unique_ptr<SceneBuild> BeginLoadText(std::string_view text, std::string_view file,
                                              std::vector<ContentError>& errors,
                                              std::atomic<float>* progress = nullptr) const;
    // Builds a scene from JSON text (tests, fuzzing). `file` names it in errors.
    std::unique_ptr<Scene> LoadSceneText(std::string_view text, std::string_view file,
                                         std::vector<ContentError>& errors,
                                         std::atomic<float>* progress = nullptr) const;

    // The content whose file is being read on this thread while a field's value is assigned
    // (a named resource, such as an audio clip, is looked up in that content's folder);
    // nullptr outside a load.
    static const Content* Reading();

    void AddValidator(ContentValidator validator);
    // Loads every scene and asset and returns every problem (for --check-content).
    std::vector<ContentError> CheckAll();

    // A file a scene definition was read from, and the hash of its text.
    struct SourceFile {
        std::string path;
        size_t textHash = 0;
    };

private:
    friend class SceneBuild;
    friend class ContentLoader;
    // A scene file read, its includes put in and its prefabs expanded: kept for the run, so a
    // scene opened again (the level scene after every menu) is only built, not read again. It is
    // used while every file it came from still has the same text.
    struct ExpandedScene {
        std::vector<SourceFile> sources;
        std::shared_ptr<const nlohmann::json> definition;
    };
    // The cached definition of this scene file, whose text has this hash; nullptr when there
    // is none or a file it came from has changed. Safe on any thread.
    std::shared_ptr<const nlohmann::json> FindExpandedScene(const std::string& file,
                                                            size_t textHash) const;
    void StoreExpandedScene(const std::string& file, std::vector<SourceFile> sources,
                            std::shared_ptr<const nlohmann::json> definition) const;

    struct AssetEntry {
        const RecordInfo* type;
        void* data;
        std::string name;
    };
    std::string m_dir;
    std::string m_firstScene;
    std::map<std::string, std::string> m_scenes;  // lower-case name -> file
    std::vector<AssetEntry> m_assets;
    std::vector<ContentValidator> m_validators;
    mutable std::mutex m_expandedMutex;
    mutable std::map<std::string, ExpandedScene> m_expanded;  // scene file -> definition
};

}  // namespace ph
