// Content.cpp -- reading scenes and data assets from JSON content files into reflected objects.
#include "platform/content/Content.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonDepth.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeInfo.h"

namespace ph {

namespace {

// The content whose file this thread is filling fields from (see Content::Reading).
thread_local const Content* t_reading = nullptr;

// Marks one Content as being read for as long as the scope lives. The destructor puts back the
// earlier value instead of null, so scopes can nest and an inner one does not clear the outer one.
struct ReadingScope {
    explicit ReadingScope(const Content& content) : previous(t_reading) { t_reading = &content; }
    ~ReadingScope() { t_reading = previous; }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;
    const Content* previous;
};

}  // namespace

// Null when no ReadingScope is open on the calling thread. The pointer is per thread, so loads on
// several threads each see their own content.
const Content* Content::Reading() {
    return t_reading;
}

// Builds a scene's objects; a friend of Scene, GameObject and Component.
class ContentLoader {
public:
    using json = nlohmann::json;

    // Holds references to the content and the error list, so both must outlive the loader. The
    // file name is used in messages and as the scene's file; it is not opened here. A null
    // progress is accepted.
    ContentLoader(const Content& content, std::string file, std::vector<ContentError>& errors,
                  std::atomic<float>* progress)
        : m_content(content), m_file(std::move(file)), m_errors(errors), m_progress(progress) {}

    // Builds a scene a piece at a time: Begin with the file's text, then Advance until it
    // answers true (each call parses, includes, expands one top-level object, builds one object
    // or fills one component's fields), then Take the scene (nullptr when the build failed).
    void Begin(std::string text, std::string sceneName);
    // Builds from a scene definition already read, included and expanded (the content's cache):
    // the first Advance starts on the objects.
    void BeginExpanded(std::shared_ptr<const json> definition, std::string sceneName);
    // Keep the expanded definition in the content's cache under this scene file, whose text has
    // this hash, once it is read without a problem.
    void CacheAs(std::string sceneFile, size_t textHash) {
        m_cacheKey = std::move(sceneFile);
        // Includes and prefabs are appended to this list as they are read, so the cache entry ends
        // up naming each file the definition depends on.
        m_sources.push_back(Content::SourceFile{m_cacheKey, textHash});
    }
    bool Advance();
    std::unique_ptr<Scene> Take();
    // Fills a plain record (a data asset) from a JSON object.
    bool FillRecord(const RecordInfo& info, void* record, const json& values,
                    const std::string& where);

private:
    // A component that exists but whose fields are not filled yet. It points into the scene, the
    // expanded definition and m_byPath, so it is valid only while those live; Take clears the list
    // when it lets go of the definition.
    struct Pending {
        Component* component;
        const json* definition;
        GameObject* owner;
        const std::string* path;  // the owner's key in m_byPath (node keys stay put)
    };
    // Where a value sits, for error messages; the field's name is only spelled out on an error.
    struct Ctx {
        GameObject* owner;
        const std::string* path;
        std::string_view head;  // "Type.field" or a member name
        // Points to a Ctx on a caller's stack, so the chain must not be kept after the call
        // returns.
        const Ctx* parent = nullptr;
        int index = -1;  // element of a list (with head empty)
        // Builds the name from the outermost Ctx inwards. A chain of "Type", "points", index 2 and
        // "x" gives "Type.points[2].x".
        std::string FieldName() const {
            std::string base = parent ? parent->FieldName() : std::string();
            if (index >= 0) return base + "[" + std::to_string(index) + "]";
            if (base.empty()) return std::string(head);
            return base + "." + std::string(head);
        }
    };

    // Records a problem and marks the whole build as failed. Work may go on afterwards to find
    // more problems, but Take then returns no scene.
    void Error(const std::string& path, const std::string& field, const std::string& message) {
        m_errors.push_back(ContentError{m_file, path, field, message, false});
        m_failed = true;
    }
    bool Expand(json& node, int depth, const std::string& where);
    // Replaces every {"$include": "file"} below node by the JSON of content/<file>.
    bool Include(json& node, int depth, const std::string& where);
    size_t Count(const json& node) const;
    // One object of the definition tree; its children are queued to be built next, in order.
    struct Unbuilt {
        const json* def;
        GameObject* parent;
        const std::string* parentPath;  // the parent's key in m_byPath; nullptr at the top
    };
    void BuildObject(const Unbuilt& item);
    bool ParseStep();
    void StartObjects();
    void AssignComponent(const Pending& p);
    bool Assign(const TypeDesc& type, void* address, const json& value, Ctx& ctx);
    GameObject* Resolve(GameObject* owner, const std::string& path);
    void Step();

    const Content& m_content;
    std::string m_file;
    std::vector<ContentError>& m_errors;
    // May be null, when nobody watches the load.
    std::atomic<float>* m_progress;
    std::unique_ptr<Scene> m_scene;
    std::vector<Pending> m_pending;
    // Objects by full path, such as "Room/Door". Pending and Unbuilt entries point at the keys,
    // which stay where they are even when the map rehashes.
    std::unordered_map<std::string, GameObject*> m_byPath;
    // Prefabs already read, by name: includes are resolved, but prefabs they refer to are not
    // expanded yet.
    std::map<std::string, json> m_prefabs;
    // Starts at 1 so that Step cannot divide by zero.
    size_t m_total = 1;
    size_t m_done = 0;
    bool m_failed = false;
    // The files the definition was read from (scene, includes, prefabs) with their texts'
    // hashes, and the scene file to cache it under (empty: not cached).
    std::vector<Content::SourceFile> m_sources;
    std::string m_cacheKey;
    // The expanded definition the objects are built from: shared with the content's cache.
    std::shared_ptr<const json> m_definition;

    enum class Stage { Parse, Include, Expand, Objects, Assign, Done };
    // Begin or BeginExpanded moves it on; a loader that only fills records stays at Done.
    Stage m_stage = Stage::Done;
    std::string m_text;
    std::string m_sceneName;
    json m_root;
    size_t m_next = 0;               // next top-level object to expand, or next component to fill
    std::vector<Unbuilt> m_unbuilt;  // objects still to build, the next one last
};

namespace {

using json = nlohmann::json;

constexpr size_t kMaxContentBytes = 32u << 20;
// Include, Expand, Count and Assign recurse along the JSON, so the nesting limit also bounds their
// stack use per file.
constexpr int kMaxNesting = 200;
// Shared by includes and prefabs. Depths 0 to 8 pass, so a file that names itself is stopped with
// an error at depth 9 instead of recursing forever.
constexpr int kMaxPrefabDepth = 8;

// Reads a whole file as bytes, without newline translation. An empty file succeeds with empty
// text, which then fails in the JSON parser rather than here.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // Sized from the end position and read in one go; a file that is not seekable (or changes
    // while read) falls back to streaming.
    const std::streamoff size = in.tellg();
    if (size >= 0 && in.seekg(0)) {
        out.resize(static_cast<size_t>(size));
        // The peek confirms that the file ends where its size said; a file that grew in the
        // meantime is read again below.
        if (in.read(out.data(), size) && in.peek() == std::char_traits<char>::eof()) return true;
        // A short read leaves error bits set, and seeking or reading would fail until they are
        // cleared.
        in.clear();
        in.seekg(0);
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

// Serves to notice changed files within one run. std::hash may give other values in another
// program run, so the result must not be saved.
size_t TextHash(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

std::string Lower(std::string_view s) {
    std::string r(s);
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 can be where char is signed.
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
    return r;
}

// Parses JSON text; on failure returns nullopt and a message.
std::optional<json> ParseJson(std::string_view text, std::string& error) {
    // Size and nesting are checked before the parser runs, so oversized text costs no parse. Both
    // limits are inclusive: 200 levels pass and 201 are refused.
    if (text.size() > kMaxContentBytes) {
        error = "file too large (" + std::to_string(text.size()) + " bytes)";
        return std::nullopt;
    }
    if (JsonNestingDepth(text) > kMaxNesting) {
        error = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
        return std::nullopt;
    }
    // The parser reports bad text by throwing; the exception is turned into a message here so that
    // callers handle just one kind of failure.
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
}

// Comment keys are skipped before fields are looked up, so a reflected field called "comment"
// could not be set from a file. The rfind at position 0 is a prefix test.
bool IsComment(const std::string& key) {
    return key == "comment" || key.rfind("//", 0) == 0;
}

Value ToValue(const json& v) {
    switch (v.type()) {
        case json::value_t::boolean: return Value::Bool(v.get<bool>());
        case json::value_t::number_integer: return Value::Int(v.get<int64_t>());
        case json::value_t::number_unsigned: {
            // The parser stores non-negative integers as unsigned, so an ordinary 5 comes through
            // here and becomes an Int. A value above INT64_MAX, such as 9223372036854775808, does
            // not fit and becomes a Float, which may lose its low digits.
            uint64_t u = v.get<uint64_t>();
            return u > static_cast<uint64_t>(INT64_MAX) ? Value::Float(static_cast<double>(u))
                                                        : Value::Int(static_cast<int64_t>(u));
        }
        case json::value_t::number_float: return Value::Float(v.get<double>());
        case json::value_t::string: return Value::String(v.get<std::string>());
        case json::value_t::array: {
            std::vector<Value> list;
            list.reserve(v.size());
            for (const auto& e : v) list.push_back(ToValue(e));
            return Value::List(std::move(list));
        }
        default: return Value::Null();  // objects are rejected before conversion
    }
}

// Text form of a JSON scalar, as operation arguments take it.
std::optional<std::string> ArgText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return std::string(v.get<bool>() ? "true" : "false");
    // The JSON spelling is kept, so 2.5 becomes "2.5"; the binding code checks it against the
    // parameter type later.
    if (v.is_number()) return v.dump();
    return std::nullopt;
}

// Declared ahead because the two merge functions call each other: lists merge their items as
// definitions, and definitions merge their lists by key.
json MergeDefinitions(json base, const json& over);

// Merges a list item by item, pairing entries whose key has the same value. Entries of the base
// keep their positions and unmatched items are added at the end. With base types [A, B, A] and
// overrides [A, A], the first override goes to index 0 and the second to index 2.
json MergeByKey(json base, const json& over, const char* key) {
    // A base that is not a list is dropped, and the result starts out empty.
    json result = base.is_array() ? std::move(base) : json::array();
    // Each base entry takes at most one override; without these marks two overrides of the same
    // type would both land on the first match.
    std::vector<bool> used(result.size(), false);
    for (const auto& item : over) {
        bool merged = false;
        if (item.is_object() && item.contains(key)) {
            for (size_t i = 0; i < result.size(); ++i) {
                if (!used[i] && result[i].is_object() &&
                    result[i].value(key, json()) == item[key]) {
                    result[i] = MergeDefinitions(std::move(result[i]), item);
                    used[i] = true;
                    merged = true;
                    break;
                }
            }
        }
        if (!merged) {
            result.push_back(item);
            // Keeps the marks as long as the result, and stops a later item from merging into one
            // that was just appended.
            used.push_back(true);
        }
    }
    return result;
}

// An object definition over a prefab: scalar keys replace, components merge by type, children
// merge by name (unmatched ones are appended).
// The base is taken by value so that a caller done with it hands it over instead of a copy.
json MergeDefinitions(json base, const json& over) {
    // With no keys to merge on one of the sides, the override replaces the base whole.
    if (!base.is_object() || !over.is_object()) return over;
    for (auto it = over.begin(); it != over.end(); ++it) {
        // The prefab has already been applied as the base, so its key must not return and make the
        // result look unexpanded.
        if (it.key() == "prefab") continue;
        if (it.key() == "components" && it->is_array() && base.contains("components")) {
            // Moving the list out and assigning it back avoids copying it. When the base has no
            // such list, the last branch copies the override's list as it is.
            json& list = base["components"];
            list = MergeByKey(std::move(list), *it, "type");
        } else if (it.key() == "children" && it->is_array() && base.contains("children")) {
            json& list = base["children"];
            list = MergeByKey(std::move(list), *it, "name");
        } else {
            base[it.key()] = *it;
        }
    }
    return base;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ContentLoader

bool ContentLoader::Include(json& node, int depth, const std::string& where) {
    if (node.is_array()) {
        for (auto& e : node)
            if (!Include(e, depth, where)) return false;
        return true;
    }
    if (!node.is_object()) return true;
    // Only an object whose single key is "$include" is replaced. With other keys beside it, the
    // object is walked like any other and stays as it is.
    if (node.size() == 1 && node.contains("$include")) {
        if (depth > kMaxPrefabDepth) {
            Error(where, "$include",
                  "includes nested deeper than " + std::to_string(kMaxPrefabDepth));
            return false;
        }
        const json& target = node["$include"];
        std::string name = target.is_string() ? target.get<std::string>() : std::string();
        // Names are relative to the content directory. An empty name, a leading slash, a backslash
        // or ".." is reported in the same way as a file that does not exist.
        bool safe = !name.empty() && name.find("..") == std::string::npos && name[0] != '/' &&
                    name.find('\\') == std::string::npos;
        std::string text, error;
        const std::string file = m_content.directory() + "/" + name;
        if (!safe || !ReadFile(file, text)) {
            Error(where, "$include", "no content file '" + name + "' to include");
            return false;
        }
        // The hash comes from the very text that is parsed below, so the cache compares against
        // what was really used, even if the file changes right after.
        m_sources.push_back(Content::SourceFile{file, TextHash(text)});
        auto parsed = ParseJson(text, error);
        if (!parsed) {
            Error(where, "$include", name + ": " + error);
            return false;
        }
        node = std::move(*parsed);
        // The included JSON may hold includes of its own. Only this step raises the depth; walking
        // into lists and objects does not.
        return Include(node, depth + 1, where);
    }
    // The first failure ends the walk, and Advance then ends the build without expanding anything.
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!Include(it.value(), depth, where)) return false;
    return true;
}

// Replaces a definition that names a prefab by the prefab merged with the definition's own keys,
// then does the same for its children. The prefab is expanded first, so a chain of prefabs is
// resolved from the innermost outwards and nearer definitions win.
bool ContentLoader::Expand(json& node, int depth, const std::string& where) {
    if (!node.is_object()) return true;
    if (node.contains("prefab")) {
        if (depth > kMaxPrefabDepth) {
            Error(where, "prefab", "prefabs nested deeper than " + std::to_string(kMaxPrefabDepth));
            return false;
        }
        if (!node["prefab"].is_string()) {
            Error(where, "prefab", "expected a prefab name");
            return false;
        }
        std::string name = node["prefab"].get<std::string>();
        // Each prefab is read and parsed once per build, however many objects use it, and so is
        // listed once among the sources.
        auto cached = m_prefabs.find(name);
        if (cached == m_prefabs.end()) {
            bool safe = !name.empty() && name.find("..") == std::string::npos && name[0] != '/';
            std::string text;
            std::string file = m_content.directory() + "/prefabs/" + name + ".json";
            if (!safe || !ReadFile(file, text)) {
                Error(where, "prefab", "no prefab named '" + name + "'");
                return false;
            }
            m_sources.push_back(Content::SourceFile{file, TextHash(text)});
            std::string error;
            auto parsed = ParseJson(text, error);
            if (!parsed || !parsed->is_object()) {
                Error(where, "prefab",
                      "prefab '" + name + "': " + (parsed ? "not an object" : error));
                return false;
            }
            // Includes are resolved before the prefab is stored, so later uses get them already in
            // place.
            if (!Include(*parsed, depth + 1, where)) return false;
            cached = m_prefabs.emplace(name, std::move(*parsed)).first;
        }
        // A copy, since expanding and merging change it while the stored prefab must stay as read
        // for the next object that names it.
        json base = cached->second;
        if (!Expand(base, depth + 1, where)) return false;
        // Read the node's own keys before this assignment, because afterwards it holds the merged
        // result. If the prefab has position [0, 0, 0] and the node has position [1, 0, 0], the
        // result has the latter.
        node = MergeDefinitions(std::move(base), node);
    }
    // Runs after the merge, so children the definition appended to the prefab's list have their
    // own prefabs expanded too.
    if (node.contains("children") && node["children"].is_array()) {
        for (auto& child : node["children"]) {
            // A path used only in messages, with "?" for a child that has no usable name.
            std::string childWhere =
                where + "/" +
                (child.is_object() && child.contains("name") && child["name"].is_string()
                     ? child["name"].get<std::string>()
                     : std::string("?"));
            // The depth is passed on unchanged: it counts prefabs inside prefabs, not levels of
            // the object tree.
            if (!Expand(child, depth, childWhere)) return false;
        }
    }
    return true;
}

// Counts the object itself, its components and, recursively, its children. An object with two
// components and one bare child gives 1 + 2 + 1 = 4. Malformed entries count as well, since they
// are still visited.
size_t ContentLoader::Count(const json& node) const {
    size_t n = 1;
    if (node.is_object()) {
        if (auto it = node.find("components"); it != node.end() && it->is_array()) n += it->size();
        if (auto it = node.find("children"); it != node.end() && it->is_array())
            for (const auto& c : *it) n += Count(c);
    }
    return n;
}

// The total is larger than the number of steps taken, so progress stays below 0.9 here; Advance
// sets exactly 0.9 when the last component is done.
void ContentLoader::Step() {
    ++m_done;
    if (m_progress)
        m_progress->store(0.9f * static_cast<float>(m_done) / static_cast<float>(m_total));
}

void ContentLoader::Begin(std::string text, std::string sceneName) {
    m_text = std::move(text);
    m_sceneName = std::move(sceneName);
    m_stage = Stage::Parse;
}

void ContentLoader::BeginExpanded(std::shared_ptr<const json> definition, std::string sceneName) {
    m_definition = std::move(definition);
    m_sceneName = std::move(sceneName);
    m_stage = Stage::Objects;
    // Pointers into the shared definition are taken at once, and m_definition keeps it alive even
    // if the cache replaces its entry during the build.
    StartObjects();
}

bool ContentLoader::ParseStep() {
    std::string error;
    auto parsed = ParseJson(m_text, error);
    // Frees the text early; from here on the parsed tree is all the build needs.
    m_text = std::string();
    if (!parsed) {
        Error("", "", error);
        return false;
    }
    m_root = std::move(*parsed);
    if (!m_root.is_object() || !m_root.contains("objects") || !m_root["objects"].is_array()) {
        Error("", "objects", "a scene file is an object with an \"objects\" list");
        return false;
    }
    for (auto it = m_root.begin(); it != m_root.end(); ++it) {
        // Reported without stopping, so the includes and prefabs are still checked. The error has
        // marked the build as failed, which ends it before any object is built.
        if (it.key() != "objects" && !IsComment(it.key()))
            Error("", it.key(), "unknown key in a scene file");
    }
    return true;
}

// Prepares the object stage: fixes the definition, sizes the tables, creates the empty scene and
// queues the top-level objects. From here the definition must not change, because queued entries
// point into it.
void ContentLoader::StartObjects() {
    // A definition from the cache is already set. Otherwise the expanded tree is moved in, which
    // leaves m_root unusable for the later stages.
    if (!m_definition) m_definition = std::make_shared<const json>(std::move(m_root));
    const json& objects = m_definition->at("objects");
    m_total = 1;
    // Doubled because a component takes two steps, one when created and one when filled. An object
    // takes one, so this is an upper bound: a single object with two components counts 3, making
    // the total 7, and finishes after 5 steps.
    for (const auto& def : objects) m_total += Count(def) * 2;
    m_byPath.reserve(m_total);
    m_pending.reserve(m_total);
    m_scene = std::make_unique<Scene>(std::move(m_sceneName));
    m_scene->m_objects.reserve(m_total / 2 + 1);
    m_scene->m_file = m_file;
    // Pushed in reverse because objects are taken from the back, so the first one in the file is
    // built first.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        m_unbuilt.push_back(Unbuilt{&*it, nullptr, nullptr});
}

// Does one piece of work and answers true once there is nothing left to do, whether the build
// succeeded or not. Changing stage can take a call of its own, and calling it again after the end
// does no harm.
bool ContentLoader::Advance() {
    switch (m_stage) {
        case Stage::Parse: m_stage = ParseStep() ? Stage::Include : Stage::Done; break;
        case Stage::Include:
            m_stage = Include(m_root, 0, "") ? Stage::Expand : Stage::Done;
            m_next = 0;
            break;
        case Stage::Expand: {
            json& objects = m_root["objects"];
            if (m_next < objects.size()) {
                json& def = objects[m_next++];
                std::string where =
                    def.is_object() && def.contains("name") && def["name"].is_string()
                        ? def["name"].get<std::string>()
                        : std::string("?");
                // The return value is not needed: a failure has already marked the build as
                // failed, and the remaining objects are still expanded so that their problems
                // appear in the same report.
                Expand(def, 0, where);
                break;
            }
            // Ends the build before any object is made from an incomplete definition, and keeps
            // that definition out of the cache.
            if (m_failed) {
                m_stage = Stage::Done;
                break;
            }
            // Must come before the cache call, because this is where m_definition is set. Loads
            // from plain text have no cache key and are not stored.
            StartObjects();
            if (!m_cacheKey.empty())
                m_content.StoreExpandedScene(m_cacheKey, std::move(m_sources), m_definition);
            m_stage = Stage::Objects;
            break;
        }
        case Stage::Objects:
            // Errors in this stage and the next do not stop the work. One run therefore reports
            // problems from many objects, and Take withholds the scene at the end.
            if (!m_unbuilt.empty()) {
                Unbuilt item = std::move(m_unbuilt.back());
                m_unbuilt.pop_back();
                BuildObject(item);
                break;
            }
            m_next = 0;
            // Fields are filled only once each object exists, so a reference may name an object
            // that comes later in the file.
            m_stage = Stage::Assign;
            break;
        case Stage::Assign:
            if (m_next < m_pending.size()) {
                AssignComponent(m_pending[m_next++]);
                break;
            }
            if (!m_failed && m_progress) m_progress->store(0.9f);
            m_stage = Stage::Done;
            break;
        case Stage::Done: break;
    }
    return m_stage == Stage::Done;
}

// Drops the JSON and the entries pointing into it, then hands over the scene. Ownership moves out,
// so a second call returns null, as does a call before the build is finished.
std::unique_ptr<Scene> ContentLoader::Take() {
    m_root = json();
    m_definition.reset();
    m_pending.clear();
    if (m_stage != Stage::Done || m_failed) return nullptr;
    return std::move(m_scene);
}

// Creates one object with its transform and its components, whose fields stay unfilled, and queues
// its children. When the name is missing, contains a slash or repeats a sibling's, it returns
// early and the whole subtree is left out.
void ContentLoader::BuildObject(const Unbuilt& item) {
    const json& def = *item.def;
    GameObject* parent = item.parent;
    static const std::string kTop;
    const std::string& parentPath = item.parentPath ? *item.parentPath : kTop;
    Step();
    if (!def.is_object()) {
        Error(parentPath, "", "an object definition must be a JSON object");
        return;
    }
    auto nameIt = def.find("name");
    if (nameIt == def.end() || !nameIt->is_string() ||
        nameIt->get_ref<const std::string&>().empty()) {
        Error(parentPath, "name", "every object needs a non-empty name");
        return;
    }
    const std::string& name = nameIt->get_ref<const std::string&>();
    // The slash separates names in object paths, so a name containing one could not be told apart
    // from a parent and child.
    if (name.find('/') != std::string::npos) {
        Error(parentPath, "name", "object names may not contain '/': " + name);
        return;
    }
    std::string fullPath = parentPath.empty() ? name : parentPath + "/" + name;
    // Inserting doubles as the duplicate check, as siblings with the same name give the same full
    // path. An existing entry is left untouched.
    auto [slot, added] = m_byPath.try_emplace(std::move(fullPath), nullptr);
    // This reference is to the key inside the map, which outlives the call; children and pending
    // components keep its address.
    const std::string& stored = slot->first;
    if (!added) {
        Error(stored, "name", "duplicate object path (siblings need distinct names)");
        return;
    }
    auto owned = std::make_unique<GameObject>(name);
    // Taken before ownership moves to the scene, since the unique_ptr is empty after that.
    GameObject* go = owned.get();
    m_scene->Adopt(std::move(owned));
    slot->second = go;
    const std::string& path = stored;
    if (parent) {
        go->m_parent = parent;
        parent->m_children.push_back(go);
    } else {
        m_scene->AddRoot(go);
    }
    go->m_scene = m_scene.get();

    static constexpr std::string_view kKeys[] = {"name",       "tag",      "active",
                                                 "position",   "rotation", "scale",
                                                 "components", "children", "prefab"};
    // Unknown keys are errors, so a misspelt "postion" is reported instead of being ignored.
    for (auto it = def.begin(); it != def.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys) &&
            !IsComment(key))
            Error(path, key, "unknown key of an object");
    }
    std::string err;
    if (auto it = def.find("tag"); it != def.end()) {
        if (it->is_string())
            go->tag = it->get<std::string>();
        else
            Error(path, "tag", "expected a string");
    }
    if (auto it = def.find("active"); it != def.end()) {
        if (it->is_boolean())
            go->m_activeSelf = it->get<bool>();
        else
            Error(path, "active", "expected true or false");
    }
    // Answers false both for a missing key and for a bad value; either way the caller leaves the
    // object's default in place.
    auto vec3 = [&](const char* key, Vec3& out) {
        auto it = def.find(key);
        if (it == def.end()) return false;
        // The usual form, three numbers, is read in place; anything else goes the long way,
        // which also words the error.
        if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
            (*it)[2].is_number()) {
            auto at = [&](size_t i) { return static_cast<float>((*it)[i].get<double>()); };
            out = Vec3(at(0), at(1), at(2));
            return true;
        }
        if (std::string e; !detail::AssignVec3(&out, ToValue(*it), e)) {
            Error(path, key, e);
            return false;
        }
        return true;
    };
    Vec3 v{0};
    if (vec3("position", v)) go->m_localPosition = v;
    // The file gives angles in degrees, which are converted to the stored rotation.
    if (vec3("rotation", v)) go->m_localRotation = EulerDegrees(v);
    if (auto it = def.find("scale"); it != def.end()) {
        // A single number scales evenly: 2 becomes (2, 2, 2). A list gives each axis its own
        // factor.
        if (it->is_number())
            go->m_localScale = Vec3(it->get<float>());
        else if (vec3("scale", v))
            go->m_localScale = v;
    }

    if (auto it = def.find("components"); it != def.end()) {
        if (!it->is_array()) {
            Error(path, "components", "expected a list");
        } else {
            for (const auto& cdef : *it) {
                Step();
                if (!cdef.is_object() || !cdef.contains("type") || !cdef["type"].is_string()) {
                    Error(path, "components", "each component needs a \"type\" name");
                    // Skips just this entry, so the object's other components are still created
                    // and checked.
                    continue;
                }
                std::string typeName = cdef["type"].get<std::string>();
                const RecordInfo* type = FindRecordType(typeName);
                // Data asset types share the same registry, so finding the name is not enough: it
                // must be a component type that can be created.
                if (!type || !type->isComponent || !type->createComponent) {
                    Error(path, typeName, "unknown component type '" + typeName + "'");
                    continue;
                }
                std::unique_ptr<Component> c(type->createComponent());
                c->m_type = type;
                c->m_gameObject = go;
                // Read here, before any field is filled; AssignComponent passes over this key and
                // "type".
                if (auto en = cdef.find("enabled"); en != cdef.end()) {
                    if (en->is_boolean())
                        c->m_enabled = en->get<bool>();
                    else
                        Error(path, typeName + ".enabled", "expected true or false");
                }
                // Queued for the Assign stage. Both addresses hold because the component sits on
                // the heap and the definition no longer changes.
                m_pending.push_back(Pending{c.get(), &cdef, go, &stored});
                go->m_components.push_back(std::move(c));
            }
        }
    }
    if (auto it = def.find("children"); it != def.end()) {
        if (!it->is_array()) {
            Error(path, "children", "expected a list");
        } else {
            // Reversed onto the back of the list, which makes the order depth first. With A
            // (children A1, A2) followed by B, the objects are built as A, A1, A2, B.
            for (auto child = it->rbegin(); child != it->rend(); ++child)
                m_unbuilt.push_back(Unbuilt{&*child, go, &stored});
        }
    }
}

// Fills one component from its definition. A key is looked up as a field first and then as a
// property with a setter; a property without one is reported as an unknown field. A bad key does
// not keep the others from being filled.
void ContentLoader::AssignComponent(const Pending& p) {
    Step();
    const RecordInfo& type = p.component->Type();
    for (auto it = p.definition->begin(); it != p.definition->end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || key == "enabled" || IsComment(key)) continue;
        // Gives messages the form "Type.field"; nothing is joined into a string unless an error is
        // reported.
        Ctx typeCtx{p.owner, p.path, type.name};
        Ctx ctx{p.owner, p.path, key, &typeCtx};
        if (const FieldInfo* f = type.FindField(key)) {
            Assign(*f->type, f->address(static_cast<Component*>(p.component)), *it, ctx);
        } else if (const PropertyInfo* prop = type.FindProperty(key); prop && prop->set) {
            std::string err;
            if (!prop->set(static_cast<Component*>(p.component), ToValue(*it), err))
                Error(*p.path, ctx.FieldName(), err);
        } else {
            Error(*p.path, ctx.FieldName(), "unknown field of " + type.name);
        }
    }
}

// Finds an object by path. "." is the owner, a path starting with "./" or "../" walks from the
// owner, and anything else is looked up as a full path from the top of the scene. For owner
// "Room/Door", "../Lamp" goes up to Room and down to its child Lamp.
GameObject* ContentLoader::Resolve(GameObject* owner, const std::string& path) {
    if (path == ".") return owner;
    if (path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) {
        GameObject* at = owner;
        std::string_view rest = path;
        while (at && !rest.empty()) {
            size_t slash = rest.find('/');
            std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            if (part == ".") continue;
            if (part == "..") {
                at = at->Parent();
                // Climbing above a top-level object finds nothing.
                if (!at) return nullptr;
                continue;
            }
            GameObject* next = nullptr;
            for (GameObject* c : at->Children())
                if (c->name == part) next = c;
            // An unmatched name makes this null, which ends the loop and is returned as not found.
            at = next;
        }
        return at;
    }
    auto it = m_byPath.find(path);
    return it == m_byPath.end() ? nullptr : it->second;
}

// Writes one JSON value to the memory of a field, chosen by the field's kind, and calls itself for
// records and lists. The address must belong to an object of exactly this type. A failure is
// reported with the full field name, and false is returned.
bool ContentLoader::Assign(const TypeDesc& type, void* address, const json& value, Ctx& ctx) {
    const std::string& path = *ctx.path;
    switch (type.kind) {
        case Kind::Bool:
        case Kind::Int:
        case Kind::Float:
        case Kind::String:
        case Kind::OptString:
        case Kind::Vec2:
        case Kind::Vec3:
        case Kind::Vec4:
        case Kind::Color:
        case Kind::Enum: {
            std::string err;
            // Objects are refused up front because ToValue would turn them into null and the
            // message would be misleading.
            if (value.is_object()) {
                Error(path, ctx.FieldName(),
                      std::string("expected a ") + type.name + ", got an object");
                return false;
            }
            // Lets the type's own assign function find the content through Content::Reading. The
            // scope covers this one call, so nothing stays marked between two calls to Advance.
            ReadingScope reading(m_content);
            if (!type.assign(address, ToValue(value), err)) {
                Error(path, ctx.FieldName(), err);
                return false;
            }
            return true;
        }
        case Kind::Record: {
            if (!value.is_object()) {
                Error(path, ctx.FieldName(), "expected an object (" + type.name + ")");
                return false;
            }
            bool ok = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (IsComment(it.key())) continue;
                const FieldInfo* f = type.record->FindField(it.key());
                Ctx inner{ctx.owner, ctx.path, it.key(), &ctx};
                if (!f) {
                    Error(path, inner.FieldName(), "unknown field of " + type.name);
                    ok = false;
                    continue;
                }
                // The call stands to the left of the && so that it runs even after an earlier
                // failure; the other way round, the first bad field would hide the rest.
                ok = Assign(*f->type, f->address(address), *it, inner) && ok;
            }
            return ok;
        }
        case Kind::Array: {
            const TypeDesc& element = *type.element;
            // Lists of references have a short form, {"childrenOf": path}, which takes the
            // children of that object in order. The same JSON given to a list of another element
            // kind is reported as not being a list.
            bool refs = element.kind == Kind::ObjectRef || element.kind == Kind::ComponentRef;
            if (refs && value.is_object() && value.contains("childrenOf") && value.size() == 1) {
                const json& of = value["childrenOf"];
                GameObject* parent =
                    of.is_string() ? Resolve(ctx.owner, of.get<std::string>()) : nullptr;
                if (!parent) {
                    Error(path, ctx.FieldName(),
                          "childrenOf: no object at '" +
                              (of.is_string() ? of.get<std::string>() : "?") + "'");
                    return false;
                }
                // The count is final, because each object was linked to its parent before the
                // first field is filled.
                type.resize(address, parent->ChildCount());
                bool ok = true;
                for (size_t i = 0; i < parent->ChildCount(); ++i) {
                    GameObject* child = parent->GetChild(i);
                    void* slot = type.at(address, i);
                    if (element.kind == Kind::ObjectRef) {
                        element.setPtr(slot, child);
                    } else if (Component* c = child->GetComponent(*element.target)) {
                        // For a list of components the child itself is not stored, but its
                        // component of the element type; a child without one is an error and its
                        // slot is not set.
                        element.setPtr(slot, c);
                    } else {
                        Error(path, ctx.FieldName() + "[" + std::to_string(i) + "]",
                              "object '" + child->Path() + "' has no " + element.target->name);
                        ok = false;
                    }
                }
                return ok;
            }
            if (!value.is_array()) {
                Error(path, ctx.FieldName(), "expected a list (" + type.name + ")");
                return false;
            }
            // Sized before filling, since the element addresses taken below would not survive a
            // later resize.
            type.resize(address, value.size());
            bool ok = true;
            for (size_t i = 0; i < value.size(); ++i) {
                // The empty head with an index makes FieldName append "[i]" to the name of the
                // list.
                Ctx inner{ctx.owner, ctx.path, {}, &ctx, static_cast<int>(i)};
                ok = Assign(element, type.at(address, i), value[i], inner) && ok;
            }
            return ok;
        }
        case Kind::ObjectRef:
        case Kind::ComponentRef: {
            // An explicit null clears the reference and is no error, unlike a path that leads
            // nowhere.
            if (value.is_null()) {
                type.setPtr(address, nullptr);
                return true;
            }
            if (!value.is_string()) {
                Error(path, ctx.FieldName(), "expected an object path or null");
                return false;
            }
            std::string target = value.get<std::string>();
            GameObject* go = Resolve(ctx.owner, target);
            if (!go) {
                Error(path, ctx.FieldName(), "dangling reference: no object at '" + target + "'");
                return false;
            }
            if (type.kind == Kind::ObjectRef) {
                type.setPtr(address, go);
                return true;
            }
            // The path names an object, and the component is found on it by the field's target
            // type.
            Component* c = go->GetComponent(*type.target);
            if (!c) {
                Error(path, ctx.FieldName(), "object '" + target + "' has no " + type.target->name);
                return false;
            }
            type.setPtr(address, c);
            return true;
        }
        case Kind::AssetRef: {
            if (value.is_null()) {
                type.setPtr(address, nullptr);
                return true;
            }
            // A value that is not a string gives the same error as an unknown name. The pointer
            // stored below belongs to the Content, so the Content must outlive whatever refers to
            // the asset.
            void* asset = value.is_string()
                              ? m_content.FindAsset(*type.target, value.get<std::string>())
                              : nullptr;
            if (!asset) {
                Error(path, ctx.FieldName(),
                      "no " + type.target->name + " asset named " + value.dump());
                return false;
            }
            type.setPtr(address, asset);
            return true;
        }
        case Kind::Event: {
            if (!value.is_array()) {
                Error(path, ctx.FieldName(), "expected a list of bindings");
                return false;
            }
            auto* event = static_cast<Event*>(address);
            bool ok = true;
            for (size_t i = 0; i < value.size(); ++i) {
                const json& b = value[i];
                std::string where = ctx.FieldName() + "[" + std::to_string(i) + "]";
                if (!b.is_object() || !b.contains("target") || !b["target"].is_string() ||
                    !b.contains("call") || !b["call"].is_string()) {
                    Error(path, where,
                          "a binding is {\"target\": path, \"call\": \"Type.Operation\"}");
                    ok = false;
                    continue;
                }
                std::string call = b["call"].get<std::string>();
                // For "AudioSource.Play" the dot is at 11, giving the type "AudioSource" and the
                // operation "Play". Without a dot the type stays null, so the second substr below
                // is not reached.
                size_t dot = call.find('.');
                GameObject* go = Resolve(ctx.owner, b["target"].get<std::string>());
                const RecordInfo* t =
                    dot == std::string::npos ? nullptr : FindRecordType(call.substr(0, dot));
                // An unknown type and an object lacking the component both end up null here and
                // share one message.
                Component* c = go && t ? go->GetComponent(*t) : nullptr;
                const OperationInfo* op = t ? t->FindOperation(call.substr(dot + 1)) : nullptr;
                if (!go) {
                    Error(path, where,
                          "dangling reference: no object at '" + b["target"].get<std::string>() +
                              "'");
                    ok = false;
                    continue;
                }
                if (!c || !op) {
                    Error(path, where,
                          !c ? "'" + go->Path() + "' has no component for " + call
                             : "unknown operation " + call);
                    ok = false;
                    continue;
                }
                Event::Binding binding;
                binding.target = c;
                binding.op = op;
                binding.description = go->Path() + " (" + call + ")";
                if (auto a = b.find("args"); a != b.end()) {
                    if (!a->is_array()) {
                        Error(path, where, "args must be a list");
                        ok = false;
                        continue;
                    }
                    for (const auto& arg : *a) {
                        // Arguments are kept as text, whatever their JSON type.
                        auto text = ArgText(arg);
                        if (!text) {
                            Error(path, where, "arguments are strings, numbers or booleans");
                            ok = false;
                            break;
                        }
                        binding.args.push_back(*text);
                    }
                }
                // Also true when "args" is left out, which is accepted only for operations without
                // parameters. The check must precede the loop below, which indexes both lists
                // together.
                if (binding.args.size() != op->params.size()) {
                    Error(path, where,
                          call + " takes " + std::to_string(op->params.size()) + " argument(s)");
                    ok = false;
                    continue;
                }
                for (size_t k = 0; k < op->params.size(); ++k) {
                    // The converted value is thrown away; the point is to report an argument of
                    // the wrong type while loading rather than when the event fires.
                    if (!ValueFromText(*op->params[k], binding.args[k])) {
                        Error(path, where,
                              "argument " + std::to_string(k + 1) + " is not a " +
                                  op->params[k]->name);
                        ok = false;
                    }
                }
                event->AddBinding(std::move(binding));
            }
            return ok;
        }
    }
    // Reached for a kind that has no case above.
    return false;
}

// Fills a data asset, continuing past bad keys so that they are reported together. The result
// covers the loader's whole life, so use a fresh loader for each record.
bool ContentLoader::FillRecord(const RecordInfo& info, void* record, const json& values,
                               const std::string& where) {
    if (!values.is_object()) {
        Error(where, "values", "expected an object");
        return false;
    }
    std::string empty;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (IsComment(it.key())) continue;
        const FieldInfo* f = info.FindField(it.key());
        if (!f) {
            Error(where, it.key(), "unknown field of " + info.name);
            continue;
        }
        // There is no scene here in which fields of these kinds could look up their targets.
        if (f->type->kind == Kind::ObjectRef || f->type->kind == Kind::ComponentRef ||
            f->type->kind == Kind::Event) {
            Error(where, it.key(), "data assets cannot reference scene objects");
            continue;
        }
        Ctx ctx{nullptr, &empty, it.key()};
        Assign(*f->type, f->address(record), *it, ctx);
    }
    return !m_failed;
}

// ---------------------------------------------------------------------------------------------
// Content

std::string ContentError::ToString() const {
    // A field problem reads "scenes/Menu.json: Room/Door: AudioSource.volume: message". An empty
    // object path is shown as "(scene)".
    std::string s = file;
    s += ": ";
    s += objectPath.empty() ? "(scene)" : objectPath;
    if (!field.empty()) s += ": " + field;
    s += ": ";
    if (warning) s += "warning: ";
    s += message;
    return s;
}

// Lists the scene files and reads the name of the first scene, but loads no scene or asset.
// Problems are not reported here: a missing or unusable game.json leaves the first scene empty,
// which CheckAll turns into an error.
Content::Content(std::string directory) : m_dir(std::move(directory)) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With the error code passed in, a missing directory gives an empty listing instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(m_dir + "/scenes", ec)) {
        if (entry.path().extension() != ".json") continue;
        // The lower-case key makes lookups ignore case, while the path keeps the file's own
        // spelling. Of two files differing only in case, the one listed last is kept.
        m_scenes[Lower(entry.path().stem().string())] = entry.path().string();
    }
    std::string text, error;
    if (ReadFile(m_dir + "/game.json", text)) {
        auto parsed = ParseJson(text, error);
        if (parsed && parsed->is_object() && parsed->contains("firstScene") &&
            (*parsed)["firstScene"].is_string())
            m_firstScene = (*parsed)["firstScene"].get<std::string>();
    }
}

Content::~Content() {
    // The records were created through their type and are held as untyped pointers, so the same
    // type has to destroy them.
    for (auto& a : m_assets) a.type->destroyRecord(a.data);
}

std::optional<std::string> Content::SceneFile(std::string_view name) const {
    auto it = m_scenes.find(Lower(name));
    if (it == m_scenes.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> Content::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& [lower, file] : m_scenes)
        names.push_back(std::filesystem::path(file).stem().string());
    return names;
}

// Loads the data assets, each named after its file without the extension. A file with errors is
// reported and left out while the others still load; the result is true if no error was added.
bool Content::LoadAssets(std::vector<ContentError>& errors) {
    namespace fs = std::filesystem;
    // Loading again would add a second record for each file, and fields may already point at the
    // first ones.
    if (!m_assets.empty()) return true;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(m_dir + "/assets", ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order differs between systems. Sorting fixes the load order, which matters because
    // an asset can refer only to assets loaded before it: "b.json" may name "a", but not the
    // reverse.
    std::sort(files.begin(), files.end());
    size_t before = errors.size();
    for (const auto& file : files) {
        std::string text, error;
        std::string fileName = "assets/" + file.filename().string();
        if (!ReadFile(file.string(), text)) {
            errors.push_back({fileName, "", "", "cannot be read"});
            continue;
        }
        auto parsed = ParseJson(text, error);
        if (!parsed || !parsed->is_object() || !parsed->contains("type") ||
            !(*parsed)["type"].is_string()) {
            errors.push_back({fileName, "", "",
                              parsed ? "an asset is {\"type\": ..., \"values\": {...}}" : error});
            continue;
        }
        std::string typeName = (*parsed)["type"].get<std::string>();
        const RecordInfo* type = FindRecordType(typeName);
        // Component types belong on scene objects and are refused here.
        if (!type || type->isComponent || !type->createRecord) {
            errors.push_back({fileName, "", "type", "unknown data asset type '" + typeName + "'"});
            continue;
        }
        void* data = type->createRecord();
        ContentLoader loader(*this, fileName, errors, nullptr);
        // Without "values" the asset keeps the defaults of its type.
        json values = parsed->contains("values") ? (*parsed)["values"] : json::object();
        if (!loader.FillRecord(*type, data, values, file.stem().string())) {
            // The record is not in m_assets yet, so the destructor would not free it.
            type->destroyRecord(data);
            continue;
        }
        m_assets.push_back(AssetEntry{type, data, file.stem().string()});
    }
    return errors.size() == before;
}

// Returns the cached definition if none of the files it was built from has changed, otherwise
// null, and the caller then builds it anew. The hash passed in is that of the scene text the
// caller has just read.
std::shared_ptr<const nlohmann::json> Content::FindExpandedScene(const std::string& file,
                                                                 size_t textHash) const {
    ExpandedScene entry;
    {
        std::lock_guard lock(m_expandedMutex);
        auto it = m_expanded.find(file);
        if (it == m_expanded.end()) return nullptr;
        // Copied so that the files can be read without holding the lock. The copy shares ownership
        // of the definition, which therefore survives if another thread replaces the entry.
        entry = it->second;
    }
    // The scene file's own text was just read; the others are read again and compared, which
    // costs a fraction of parsing them.
    std::string text;
    for (const SourceFile& source : entry.sources) {
        if (source.path == file) {
            if (source.textHash != textHash) return nullptr;
            continue;
        }
        // A file that has since disappeared counts as changed.
        if (!ReadFile(source.path, text) || TextHash(text) != source.textHash) return nullptr;
    }
    return entry.definition;
}

void Content::StoreExpandedScene(const std::string& file, std::vector<SourceFile> sources,
                                 std::shared_ptr<const nlohmann::json> definition) const {
    std::lock_guard lock(m_expandedMutex);
    // Replaces the outdated entry for this scene file, if there is one. Builds already using the
    // old definition keep it alive through their own pointers.
    m_expanded[file] = ExpandedScene{std::move(sources), std::move(definition)};
}

// The type is compared as well as the name, so an asset of an unrelated type counts as missing.
// The caller gets a pointer it does not own.
void* Content::FindAsset(const RecordInfo& type, std::string_view name) const {
    for (const auto& a : m_assets)
        if (a.name == name && a.type->IsA(&type)) return a.data;
    return nullptr;
}

// Finds the name by address; the result is empty for null and for data that is not one of these
// assets.
std::string Content::AssetName(const void* asset) const {
    for (const auto& a : m_assets)
        if (a.data == asset) return a.name;
    return {};
}

// ---------------------------------------------------------------------------------------------
// SceneBuild

struct SceneBuild::Impl {
    enum class Stage { Read, Build, Check, Done };

    Impl(const Content& content, std::string file, std::vector<ContentError>& errors,
         std::atomic<float>* progress)
        : content(content), errors(errors), loader(content, std::move(file), errors, progress) {}

    // Both references are kept for the whole build, so the caller's content and error list must
    // outlive it.
    const Content& content;
    std::vector<ContentError>& errors;
    ContentLoader loader;
    // Done by default, so a build that was never given a file is finished at once and has no
    // scene.
    Stage stage = Stage::Done;
    std::string path;       // the scene file to read (Read stage)
    std::string shortName;  // "scenes/Name.json": the file named in errors
    std::string sceneName;  // the scene's name (from its file)
    std::unique_ptr<Scene> scene;

    void Check() {
        // Errors from earlier work may already be in the caller's list; only those added by the
        // validators decide about this scene.
        size_t before = errors.size();
        ReadingScope reading(content);  // validators find clips and files of this content
        for (const auto& v : content.m_validators) v(*scene, errors);
        for (size_t i = before; i < errors.size(); ++i) {
            // Validators may leave the file name empty, and it is filled in here.
            if (errors[i].file.empty()) errors[i].file = shortName;
            // One real error is enough to drop the scene, whereas warnings let it through.
            if (!errors[i].warning) {
                scene.reset();
                return;
            }
        }
    }
};

SceneBuild::SceneBuild(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
SceneBuild::~SceneBuild() = default;

// Runs one step of Read, Build, Check and answers true when finished. Reading the file and running
// the validators are one step each, while Build takes as many as the loader needs. Finishing does
// not mean success; TakeScene tells by returning null.
bool SceneBuild::Advance() {
    Impl& m = *m_impl;
    switch (m.stage) {
        case Impl::Stage::Read: {
            std::string text;
            if (!ReadFile(m.path, text)) {
                m.errors.push_back({m.shortName, "", "", "cannot be read"});
                m.stage = Impl::Stage::Done;
                break;
            }
            // Hashed before the text is moved into the loader below.
            const size_t hash = TextHash(text);
            // The file is read even when the definition is cached, as its hash is what shows the
            // cache to be current. A hit skips parsing, includes and prefabs, and starts directly
            // with the objects.
            if (auto definition = m.content.FindExpandedScene(m.path, hash)) {
                m.loader.BeginExpanded(std::move(definition), m.sceneName);
            } else {
                m.loader.CacheAs(m.path, hash);
                m.loader.Begin(std::move(text), m.sceneName);
            }
            m.stage = Impl::Stage::Build;
            break;
        }
        case Impl::Stage::Build:
            if (!m.loader.Advance()) break;
            m.scene = m.loader.Take();
            // Without a scene there is nothing for the validators to look at.
            m.stage = m.scene ? Impl::Stage::Check : Impl::Stage::Done;
            break;
        case Impl::Stage::Check:
            m.Check();
            m.stage = Impl::Stage::Done;
            break;
        case Impl::Stage::Done: break;
    }
    return m.stage == Impl::Stage::Done;
}

bool SceneBuild::done() const {
    return m_impl->stage == Impl::Stage::Done;
}

std::unique_ptr<Scene> SceneBuild::TakeScene() {
    if (!done()) return nullptr;
    // Ownership moves to the caller, so the scene can be taken once.
    return std::move(m_impl->scene);
}

// Prepares a load without reading the scene file; the caller then drives it with Advance. The
// result is not null even for an unknown name, so callers need no separate path for that.
std::unique_ptr<SceneBuild> Content::BeginLoad(std::string_view name,
                                               std::vector<ContentError>& errors,
                                               std::atomic<float>* progress) const {
    auto file = SceneFile(name);
    std::string shortName =
        file ? "scenes/" + std::filesystem::path(*file).filename().string() : std::string(name);
    auto impl = std::make_unique<SceneBuild::Impl>(*this, shortName, errors, progress);
    impl->shortName = shortName;
    if (!file) {
        errors.push_back({std::string(name), "", "", "no scene with this name"});
        // The stage is still Done here, so the first Advance answers true and TakeScene returns
        // null.
        return std::unique_ptr<SceneBuild>(new SceneBuild(std::move(impl)));
    }
    impl->path = *file;
    // The scene is named after the file, not the request: asking for "menu" when the file is
    // Menu.json gives "Menu".
    impl->sceneName = std::filesystem::path(*file).stem().string();
    impl->stage = SceneBuild::Impl::Stage::Read;
    return std::unique_ptr<SceneBuild>(new SceneBuild(std::move(impl)));
}

std::unique_ptr<SceneBuild> Content::BeginLoadText(std::string_view text, std::string_view file,
                                                   std::vector<ContentError>& errors,
                                                   std::atomic<float>* progress) const {
    auto impl = std::make_unique<SceneBuild::Impl>(*this, std::string(file), errors, progress);
    impl->shortName = std::string(file);
    impl->sceneName = std::filesystem::path(std::string(file)).stem().string();
    impl->loader.Begin(std::string(text), impl->sceneName);
    // The text is already at hand, so the Read stage is skipped, and with it the cache. The file
    // name serves for messages and for the scene's name.
    impl->stage = SceneBuild::Impl::Stage::Build;
    return std::unique_ptr<SceneBuild>(new SceneBuild(std::move(impl)));
}

// Runs the stepwise load to its end on the calling thread. Null means that it failed and the
// reasons are in errors; a returned scene can still come with warnings.
std::unique_ptr<Scene> Content::LoadScene(std::string_view name, std::vector<ContentError>& errors,
                                          std::atomic<float>* progress) const {
    auto build = BeginLoad(name, errors, progress);
    while (!build->Advance()) {
    }
    return build->TakeScene();
}

std::unique_ptr<Scene> Content::LoadSceneText(std::string_view text, std::string_view file,
                                              std::vector<ContentError>& errors,
                                              std::atomic<float>* progress) const {
    auto build = BeginLoadText(text, file, errors, progress);
    while (!build->Advance()) {
    }
    return build->TakeScene();
}

void Content::AddValidator(ContentValidator validator) {
    // Validators run in the order they were added, and only for scenes whose checks start after
    // this call.
    m_validators.push_back(std::move(validator));
}

// Checks the first scene's name, the assets and each scene file, and gathers all messages,
// warnings included, in one list. One broken scene does not stop the rest from being checked.
std::vector<ContentError> Content::CheckAll() {
    std::vector<ContentError> errors;
    // Must come first, because scene fields that name assets are looked up among those already
    // loaded.
    LoadAssets(errors);
    if (m_firstScene.empty())
        errors.push_back({"game.json", "", "firstScene", "no first scene named"});
    else if (!SceneFile(m_firstScene))
        errors.push_back({"game.json", "", "firstScene", "no scene named '" + m_firstScene + "'"});
    for (const auto& name : SceneNames()) {
        std::vector<ContentError> sceneErrors;
        // Loaded only for its messages; the scene is destroyed at the end of each round.
        auto scene = LoadScene(name, sceneErrors);
        errors.insert(errors.end(), sceneErrors.begin(), sceneErrors.end());
    }
    return errors;
}

}  // namespace ph
