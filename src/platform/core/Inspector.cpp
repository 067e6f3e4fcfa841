// Inspector.cpp -- member paths over reflection.
#include "platform/core/Inspector.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/detail/HookDispatch.h"

namespace ph {
namespace {

// Where a path walk stands.
struct Node {
    // Tells which of the members below are in use. A step to another kind starts from a fresh
    // node, so pointers of the previous step do not linger.
    enum class Kind { Component, Object, Value, Record, Property } kind = Kind::Value;
    Component* component = nullptr;
    GameObject* object = nullptr;
    const TypeDesc* type = nullptr;      // Value
    // Points straight into the live component, record or list element and is not owned. Get and
    // Set use it at once and do not keep it.
    void* address = nullptr;             // Value / Record
    const RecordInfo* record = nullptr;  // Record
    const PropertyInfo* property = nullptr;
    void* propertySelf = nullptr;
    // Also set to "enabled" on a Property node. In that case property stays null, so pseudo has to
    // be tested before property is used.
    std::string pseudo;  // object pseudo-field name (Object kind with pseudo set)
};

Node MakeNode(Node::Kind kind) {
    Node n;
    n.kind = kind;
    return n;
}

Node RecordNode(void* address, const RecordInfo* record) {
    Node n = MakeNode(Node::Kind::Record);
    n.address = address;
    n.record = record;
    return n;
}

// Cuts at dots only, so a slash path such as "Canvas/Panel" stays one segment. The result has at
// least one entry: "A.b" gives "A" and "b", "A." gives "A" and an empty part, and an empty path
// gives one empty part. The parts are views into path and must not outlive its text.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) dot = path.size();
        parts.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    return parts;
}

// Accepts "2" and "[2]" alike. The whole text has to be digits, so "2x", "-1", "[]" and a number
// too large for size_t give no index.
std::optional<size_t> Index(std::string_view s) {
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
    size_t i = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), i);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
    return i;
}

// Names listed here need a matching branch in ObjectPseudoText, whose last line answers with the
// path for whatever is left over.
bool IsObjectPseudo(std::string_view s) {
    for (const char* p : {"name", "tag", "active", "activeSelf", "activeInHierarchy", "position",
                          "localPosition", "localScale", "rotation", "childCount", "path"})
        if (s == p) return true;
    return false;
}

std::string Quote(std::string_view s) {
    return EncodeJsonString(s);
}

// "{Field: value, ...}" of a record's fields.
std::string RecordText(const RecordInfo& record, void* address) {
    std::string s = "{";
    bool first = true;
    for (const FieldInfo* f : record.AllFields()) {
        if (!first) s += ", ";
        first = false;
        s += f->name + ": " + ValueToText(*f->type, f->address(address));
    }
    return s + "}";
}

std::string ObjectPseudoText(GameObject& go, const std::string& p) {
    auto vec = [](const Vec3& v) { return ValueToText(TypeOf<Vec3>(), &v); };
    if (p == "name") return Quote(go.name);
    if (p == "tag") return Quote(go.tag);
    if (p == "active" || p == "activeSelf") return go.activeSelf() ? "true" : "false";
    if (p == "activeInHierarchy") return go.activeInHierarchy() ? "true" : "false";
    if (p == "position") return vec(go.Position());
    if (p == "localPosition") return vec(go.localPosition());
    if (p == "localScale") return vec(go.localScale());
    // Shown as Euler angles in degrees, the same form Set takes for rotation.
    if (p == "rotation") return vec(ToEulerDegrees(go.Rotation()));
    if (p == "childCount") return std::to_string(go.ChildCount());
    // Only "path" gets this far, because Walk lets through just the names in IsObjectPseudo.
    return Quote(go.Path());
}

}  // namespace

Component* Inspector::FindInstance(std::string_view typeName) const {
    const RecordInfo* type = FindRecordType(typeName);
    if (!type || !type->isComponent) return nullptr;
    // The second, wider search runs only when this one finds nothing, so an inactive instance is
    // used only as a fallback. With several candidates the first in the engine's order is taken.
    auto active = m_engine.FindComponents(*type, false);
    if (!active.empty()) return active.front();
    auto any = m_engine.FindComponents(*type, true);
    return any.empty() ? nullptr : any.front();
}

namespace {

// Resolves the first segment to a component or object, then moves node one step per further
// segment. On false, error holds the reason and node may stand anywhere along the path, so callers
// must not use it.
bool Walk(const Inspector& inspector, Engine& engine, std::string_view path, Node& node,
          std::string& error) {
    auto parts = Split(path);
    if (parts.empty() || parts[0].empty()) {
        error = "empty path";
        return false;
    }
    const RecordInfo* type = FindRecordType(parts[0]);
    // A component type name wins over an object of the same name. If that type has no live
    // instance the walk fails and does not go on to search for an object.
    if (type && type->isComponent) {
        Component* c = inspector.FindInstance(parts[0]);
        if (!c) {
            error = "no live " + std::string(parts[0]);
            return false;
        }
        node = MakeNode(Node::Kind::Component);
        node.component = c;
    } else if (GameObject* go = engine.Find(parts[0])) {
        node = MakeNode(Node::Kind::Object);
        node.object = go;
    } else {
        error = "'" + std::string(parts[0]) + "' is neither a component type nor an object path";
        return false;
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string seg(parts[i]);
        std::string at = std::string(path.substr(0, path.find(seg)));
        // A continue inside this switch belongs to the for loop and goes on to the next segment.
        // Each case ends in a continue or a return.
        switch (node.kind) {
            case Node::Kind::Component: {
                Component* c = node.component;
                if (seg == "gameObject") {
                    node = MakeNode(Node::Kind::Object);
                    node.object = c->gameObject();
                    continue;
                }
                // Reflected fields are tried before properties. A field gives an address that can
                // be walked further, while a property ends the path.
                if (const FieldInfo* f = c->Type().FindField(seg)) {
                    node = MakeNode(Node::Kind::Value);
                    node.type = f->type;
                    node.address = f->address(c);
                    continue;
                }
                if (const PropertyInfo* p = c->Type().FindProperty(seg)) {
                    node = MakeNode(Node::Kind::Property);
                    node.property = p;
                    node.propertySelf = c;
                    node.component = c;
                    continue;
                }
                // Checked after the reflected members, so a field or property with this name takes
                // precedence over the built-in flag.
                if (seg == "enabled") {
                    node = MakeNode(Node::Kind::Property);
                    node.component = c;
                    node.pseudo = "enabled";
                    continue;
                }
                error = c->Type().name + " has no member '" + seg + "'";
                return false;
            }
            case Node::Kind::Object: {
                GameObject* go = node.object;
                // A pseudo-field such as "position" is read as a whole, so "position.x" stops
                // here.
                if (!node.pseudo.empty()) {
                    error = "'" + node.pseudo + "' has no members";
                    return false;
                }
                // These names come before indices, component types and children. A child called
                // "name" is therefore not reached by that segment.
                if (IsObjectPseudo(seg)) {
                    node.pseudo = seg;
                    continue;
                }
                // Counts from 0, so "[2]" is the third child. A segment of digits is taken as an
                // index even when a child has that name, and an index past the end is an error.
                if (auto idx = Index(seg)) {
                    GameObject* child = go->GetChild(*idx);
                    if (!child) {
                        error = go->Path() + " has no child " + seg;
                        return false;
                    }
                    node.object = child;
                    continue;
                }
                // A known component type is looked up on this object only, and its absence is an
                // error even if a child has the same name.
                if (const RecordInfo* t = FindRecordType(seg); t && t->isComponent) {
                    Component* c = go->GetComponent(*t);
                    if (!c) {
                        error = go->Path() + " has no " + seg;
                        return false;
                    }
                    node = MakeNode(Node::Kind::Component);
                    node.component = c;
                    continue;
                }
                // The segment may itself hold slashes, as in "Panel/PlayBtn", since Split cuts
                // only at dots.
                if (GameObject* child = go->Find(seg)) {
                    node.object = child;
                    continue;
                }
                error = go->Path() + " has no component or child '" + seg + "'";
                return false;
            }
            case Node::Kind::Record: {
                const FieldInfo* f = node.record->FindField(seg);
                if (!f) {
                    error = node.record->name + " has no field '" + seg + "'";
                    return false;
                }
                // Has to be read before node is replaced, because the fresh node starts with a
                // null address.
                void* addr = f->address(node.address);
                node = MakeNode(Node::Kind::Value);
                node.type = f->type;
                node.address = addr;
                continue;
            }
            // A property is reached through its getter and setter, so there is no address to step
            // into.
            case Node::Kind::Property: error = "a property has no members"; return false;
            case Node::Kind::Value: {
                const TypeDesc& t = *node.type;
                if (t.kind == Kind::Record) {
                    node = RecordNode(node.address, t.record);
                    // Entering the record uses up no segment. For i = 2 this makes it 1, the loop
                    // raises it to 2 again, and the same name is now looked up as a field. The
                    // loop starts at 1, so i cannot drop below zero.
                    --i;  // look the segment up in the record
                    continue;
                }
                if (t.kind == Kind::Array) {
                    auto idx = Index(seg);
                    // The bound is tested before the element's address is taken. A list of 3
                    // accepts 0 to 2, and an empty list accepts nothing.
                    if (!idx || *idx >= t.size(node.address)) {
                        error = "index " + seg + " is outside a list of " +
                                std::to_string(t.size(node.address));
                        return false;
                    }
                    node.address = t.at(node.address, *idx);
                    node.type = t.element;
                    continue;
                }
                if (t.kind == Kind::ObjectRef || t.kind == Kind::ComponentRef ||
                    t.kind == Kind::AssetRef) {
                    // References are followed without a segment of their own: in "A.ref.b", "b" is
                    // looked up on what ref points to. An empty reference ends the walk with an
                    // error, though a path that stops at the reference itself still resolves.
                    void* target = t.getPtr(node.address);
                    if (!target) {
                        error = "the reference before '" + seg + "' is empty";
                        return false;
                    }
                    if (t.kind == Kind::ObjectRef) {
                        node = MakeNode(Node::Kind::Object);
                        node.object = static_cast<GameObject*>(target);
                    } else if (t.kind == Kind::ComponentRef) {
                        node = MakeNode(Node::Kind::Component);
                        node.component = static_cast<Component*>(target);
                    } else {
                        // An asset is walked as a plain record, with its fields described by the
                        // reference's target type.
                        node = RecordNode(target, t.target);
                    }
                    // Same retry as for records: the current segment is looked up again, now on
                    // the referenced target.
                    --i;
                    continue;
                }
                error = "'" + at + "' is a " + t.name + " and has no members";
                return false;
            }
        }
    }
    return true;
}

}  // namespace

namespace {

// "Time.x": the engine clock.
std::optional<std::string> ClockMember(const Engine& e, std::string_view member) {
    // Narrows to float so that clock values are written the same way as float fields.
    auto fixed = [](double v) {
        float f = static_cast<float>(v);
        return ValueToText(TypeOf<float>(), &f);
    };
    const Clock& c = e.clock();
    if (member == "timeScale") return fixed(c.timeScale);
    if (member == "time") return fixed(c.time);
    if (member == "unscaledTime") return fixed(c.unscaledTime);
    if (member == "deltaTime") return fixed(c.deltaTime);
    if (member == "frameCount") return std::to_string(c.frameCount);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Inspector::Get(std::string_view path, std::string& error) const {
    // Answered before Walk, so the prefix "Time." is never looked up as a component type or
    // object. The 5 below is the length of that prefix.
    if (path.rfind("Time.", 0) == 0) {
        auto v = ClockMember(m_engine, path.substr(5));
        if (!v) error = "Time has timeScale, time, unscaledTime, deltaTime and frameCount";
        return v;
    }
    Node node = MakeNode(Node::Kind::Value);
    if (!Walk(*this, m_engine, path, node, error)) return std::nullopt;
    switch (node.kind) {
        case Node::Kind::Component:
            return Quote(node.component->Type().name + " on " +
                         node.component->gameObject()->Path());
        case Node::Kind::Object:
            return node.pseudo.empty() ? Quote(node.object->Path())
                                       : ObjectPseudoText(*node.object, node.pseudo);
        case Node::Kind::Value:
            // A path that ends at a data asset shows the asset's fields.
            if (node.type->kind == Kind::AssetRef) {
                // An empty asset reference falls through to the plain text of the value below.
                if (void* asset = node.type->getPtr(node.address))
                    return RecordText(*node.type->target, asset);
            }
            return ValueToText(*node.type, node.address);
        case Node::Kind::Record: return RecordText(*node.record, node.address);
        case Node::Kind::Property: {
            // Must come first, as property is null for the built-in flag.
            if (node.pseudo == "enabled") return node.component->enabled() ? "true" : "false";
            Value v = node.property->get(node.propertySelf);
            switch (v.type) {
                case Value::Type::Bool: return v.b ? "true" : "false";
                case Value::Type::Int: return std::to_string(v.i);
                case Value::Type::Float: {
                    // Narrowed so that a float property reads the same as a float field with the
                    // same value.
                    float f = static_cast<float>(v.f);
                    return ValueToText(TypeOf<float>(), &f);
                }
                case Value::Type::String: return Quote(v.s);
                default: return "null";
            }
        }
    }
    return std::nullopt;
}

// Walks to the target, then parses the text by the target's own type. Text that does not parse
// leaves the target unchanged.
bool Inspector::Set(std::string_view path, std::string_view text, std::string& error) const {
    Node node = MakeNode(Node::Kind::Value);
    if (!Walk(*this, m_engine, path, node, error)) return false;
    if (node.kind == Node::Kind::Value) {
        const TypeDesc& t = *node.type;
        // A type without an assign function can be read but not written, so this is reported
        // before the text is parsed.
        if (!t.assign) {
            error = "a " + t.name + " cannot be set from a script";
            return false;
        }
        auto v = ValueFromText(t, text);
        if (!v) {
            error = "'" + std::string(text) + "' is not a " + t.name;
            return false;
        }
        // The text may parse and still be refused here, in which case assign's result is passed on
        // to the caller.
        return t.assign(node.address, *v, error);
    }
    if (node.kind == Node::Kind::Property) {
        // Shared by the enabled flag and by Bool properties. For other kinds an empty result is
        // normal and is ignored.
        auto b = ValueFromText(TypeOf<bool>(), text);
        if (node.pseudo == "enabled") {
            if (!b) {
                error = "enabled is true or false";
                return false;
            }
            node.component->SetEnabled(b->b);
            return true;
        }
        if (!node.property->set) {
            error = node.property->name + " is read-only";
            return false;
        }
        std::optional<Value> v;
        // The declared kind picks the parser. Kinds other than Bool, Int and Float are read as
        // strings.
        switch (node.property->kind) {
            case Kind::Bool: v = b; break;
            case Kind::Int: v = ValueFromText(TypeOf<int32_t>(), text); break;
            case Kind::Float: v = ValueFromText(TypeOf<float>(), text); break;
            default: v = ValueFromText(TypeOf<std::string>(), text); break;
        }
        if (!v) {
            error = "'" + std::string(text) + "' does not fit " + node.property->name;
            return false;
        }
        return node.property->set(node.propertySelf, *v, error);
    }
    // An object without a pseudo-field has nothing to assign and falls through to the general
    // error at the end.
    if (node.kind == Node::Kind::Object && !node.pseudo.empty()) {
        GameObject& go = *node.object;
        if (node.pseudo == "active" || node.pseudo == "activeSelf") {
            auto b = ValueFromText(TypeOf<bool>(), text);
            if (!b) {
                error = "active is true or false";
                return false;
            }
            // Goes through SetActive, so the activity of the hierarchy is refreshed along with the
            // flag.
            go.SetActive(b->b);
            return true;
        }
        if (node.pseudo == "tag" || node.pseudo == "name") {
            auto s = ValueFromText(TypeOf<std::string>(), text);
            if (!s) return false;
            (node.pseudo == "tag" ? go.tag : go.name) = s->s;
            return true;
        }
        // The remaining names are handled as vectors. The numbers go into this local first, so a
        // failed parse does not touch the object.
        Vec3 v{0};
        auto parsed = ValueFromText(TypeOf<Vec3>(), text);
        if (!parsed || !TypeOf<Vec3>().assign(&v, *parsed, error)) {
            error = node.pseudo + " takes three numbers";
            return false;
        }
        // position and rotation are world values and are converted to local ones by the setters.
        // The other two are stored as given.
        if (node.pseudo == "position")
            go.SetPosition(v);
        else if (node.pseudo == "localPosition")
            go.SetLocalPosition(v);
        else if (node.pseudo == "localScale")
            go.SetLocalScale(v);
        else if (node.pseudo == "rotation")
            go.SetRotation(EulerDegrees(v));
        else {
            error = node.pseudo + " is read-only";
            return false;
        }
        return true;
    }
    error = "only fields, properties and object state can be set";
    return false;
}

// Returns false both when the path cannot be read and when the value differs. In the first case
// Get fails and actual is left as it was; in the second, actual holds the text that was found.
bool Inspector::Matches(std::string_view path, std::string_view expected, std::string& actual,
                        std::string& error) const {
    auto got = Get(path, error);
    if (!got) return false;
    actual = *got;
    // Numbers compare as numbers.
    auto number = [](std::string_view s) -> std::optional<double> {
        double d = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), d);
        // The whole text has to be a number, so "3 m" or a quoted "3" is compared as text instead.
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
        return d;
    };
    if (auto a = number(actual), e = number(expected); a && e) {
        // The tolerance grows with the expected value but not below 0.0001: expecting 2000 allows
        // 0.2 either way, expecting 0.5 allows 0.0001. This absorbs the rounding of values printed
        // as floats.
        double tol = 1e-4 * std::max(1.0, std::fabs(*e));
        return std::fabs(*a - *e) <= tol;
    }
    // Strings compare as text, quoted or not.
    if (!actual.empty() && actual.front() == '"') {
        // Both sides are decoded before comparing, so an actual "Bob" in quotes matches Bob with
        // or without them. If the expected text starts with a quote but does not decode, it is
        // compared as it stands.
        auto a = DecodeJsonString(actual);
        std::string e(expected);
        if (!e.empty() && e.front() == '"') {
            if (auto d = DecodeJsonString(e)) e = *d;
        }
        return a && *a == e;
    }
    // Everything else, such as true, null or a record's text, has to match exactly, spaces
    // included.
    return actual == expected;
}

bool Inspector::Call(std::string_view typeDotOperation, std::span<const std::string> args,
                     std::string* result, std::string& error) const {
    // Splits at the last dot: "Menu.Play" gives type "Menu" and operation "Play".
    size_t dot = typeDotOperation.rfind('.');
    if (dot == std::string_view::npos) {
        error = "expected TYPE.OPERATION";
        return false;
    }
    std::string_view typeName = typeDotOperation.substr(0, dot);
    std::string_view opName = typeDotOperation.substr(dot + 1);
    const RecordInfo* type = FindRecordType(typeName);
    if (!type || !type->isComponent) {
        error = "unknown component type '" + std::string(typeName) + "'";
        return false;
    }
    // Looked up before the instance, so a wrong operation name is reported even when no instance
    // is live.
    const OperationInfo* op = type->FindOperation(opName);
    if (!op) {
        error = type->name + " has no operation '" + std::string(opName) + "'";
        return false;
    }
    // Uses the same choice of instance as a path that begins with the type name, so Call and Get
    // address the same component.
    Component* c = FindInstance(typeName);
    if (!c) {
        error = "no live " + type->name;
        return false;
    }
    // The same scope Event::Invoke puts around a binding. It lasts until invoke has returned,
    // because the return value is computed before the scope is destroyed.
    detail::HookScope scope(c);
    return op->invoke(c, args, result, error);
}

}  // namespace ph
