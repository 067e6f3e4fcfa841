// TypeInfo.cpp -- value conversions, text forms and the registry of reflected types.
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "platform/content/Content.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace ph {

// Converts reflected fields to and from a neutral Value and to and from text, and keeps the
// process-wide registry of record types. The Read functions build a Value from a field's memory;
// the Assign functions check one and store it. ValueFromText only parses, so setting a field from
// text takes a second step, in which the Assign functions check range and length. Fields are
// passed as void pointers, so the TypeDesc or function used has to match the real type behind
// them. Registration and lookup share one mutex.
const char* Value::TypeName() const {
    switch (type) {
        case Type::Null: return "null";
        case Type::Bool: return "true or false";
        case Type::Int: return "a whole number";
        case Type::Float: return "a number";
        case Type::String: return "a string";
        case Type::List: return "a list";
    }
    return "a value";
}

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<const RecordInfo*> all;
    // The transparent comparator lets FindRecordType search with a string_view without building a
    // string.
    std::map<std::string, const RecordInfo*, std::less<>> byName;
};

Registry& TheRegistry() {
    // Created on first use and never deleted, so types can register from static initialisers and
    // the registry outlives other statics at exit.
    static Registry* r = new Registry;
    return *r;
}

std::string Quote(std::string_view s) {
    std::string out = "\"";
    // Read as unsigned so that UTF-8 bytes from 0x80 up don't turn negative and fall into the
    // control character branch below; they are copied unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

std::string NumberText(double v) {
    char buf[kNumberTextMax];
    // WriteNumberText returns the end of the text and writes no terminator, so the string is built
    // from the two pointers.
    return std::string(buf, WriteNumberText(buf, v));
}

std::string ScalarText(const Value& v) {
    switch (v.type) {
        case Value::Type::Null: return "null";
        case Value::Type::Bool: return v.b ? "true" : "false";
        case Value::Type::Int: return std::to_string(v.i);
        case Value::Type::Float: return NumberText(v.f);
        case Value::Type::String: return Quote(v.s);
        case Value::Type::List: {
            // ValueFromText turns parentheses and commas into spaces, so a list of numbers written
            // this way can be read back.
            std::string s = "(";
            for (size_t i = 0; i < v.list.size(); ++i) {
                if (i) s += ", ";
                s += ScalarText(v.list[i]);
            }
            return s + ")";
        }
    }
    return "?";
}

bool NumberList(const Value& v, size_t n, float* out, std::string& error) {
    if (v.type != Value::Type::List || v.list.size() != n) {
        error = "expected a list of " + std::to_string(n) + " numbers";
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!v.list[i].IsNumber()) {
            error = "expected a list of " + std::to_string(n) + " numbers";
            return false;
        }
        // Earlier entries are already written when a later one turns out not to be a number, so
        // callers pass a local array and copy it only on success.
        out[i] = static_cast<float>(v.list[i].Number());
    }
    return true;
}

std::optional<double> ParseNumber(std::string_view t) {
    double d = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    // The whole text has to be used up: an empty text, "1.5x" or a number with a space after it
    // gives nullopt.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return d;
}

std::optional<std::string> ParseJsonString(std::string_view t) {
    // A double-quoted string with JSON escapes (\" \\ \/ \b \f \n \r \t \uXXXX).
    if (t.size() < 2 || t.front() != '"' || t.back() != '"') return std::nullopt;
    std::string out;
    // Stops before the closing quote. Inside the loop i is left on the last character consumed,
    // and the loop's own step moves past it.
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        char c = t[i];
        // A bare quote before the end means the text holds more than one string.
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps to the character after the backslash and fails if that is the closing quote. For
        // the three characters "\" i becomes 2, and 3 > 2 rejects the text.
        if (++i + 1 > t.size() - 1) return std::nullopt;
        char e = t[i];
        switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                auto hex = [&](size_t at, uint32_t& cp) {
                    // All four digits must lie before the closing quote, which sits at size - 1.
                    if (at + 4 > t.size() - 1) return false;
                    cp = 0;
                    for (size_t k = 0; k < 4; ++k) {
                        char h = t[at + k];
                        cp <<= 4;
                        if (h >= '0' && h <= '9')
                            cp |= h - '0';
                        else if (h >= 'a' && h <= 'f')
                            cp |= h - 'a' + 10;
                        else if (h >= 'A' && h <= 'F')
                            cp |= h - 'A' + 10;
                        else
                            return false;
                    }
                    return true;
                };
                uint32_t cp;
                if (!hex(i + 1, cp)) return std::nullopt;
                i += 4;
                // Characters above 0xFFFF arrive as two escapes, a high and then a low surrogate,
                // and a high one without its partner is refused. For D83D and DE00 the sum is
                // 0x10000 + 0xF400 + 0x200 = 0x1F600.
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    uint32_t lo;
                    if (i + 2 >= t.size() - 1 || t[i + 1] != '\\' || t[i + 2] != 'u' ||
                        !hex(i + 3, lo) || lo < 0xDC00 || lo > 0xDFFF)
                        return std::nullopt;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    // Skips the backslash, the u and the four digits of the second escape.
                    i += 6;
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    // A low surrogate with no high one before it stands for no character.
                    return std::nullopt;
                }
                if (cp < 0x80)
                    out += static_cast<char>(cp);
                else if (cp < 0x800) {
                    // UTF-8 puts the high bits in the lead byte and six bits in each byte after
                    // it: 0xE9 becomes 0xC3 0xA9.
                    out += static_cast<char>(0xC0 | (cp >> 6));
                    out += static_cast<char>(0x80 | (cp & 0x3F));
                } else if (cp < 0x10000) {
                    out += static_cast<char>(0xE0 | (cp >> 12));
                    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (cp & 0x3F));
                } else {
                    out += static_cast<char>(0xF0 | (cp >> 18));
                    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (cp & 0x3F));
                }
                break;
            }
            default: return std::nullopt;
        }
    }
    return out;
}

}  // namespace

// The text must include its surrounding quotes. A malformed escape fails the whole string; no
// partial result is returned.
std::optional<std::string> DecodeJsonString(std::string_view quoted) {
    return ParseJsonString(quoted);
}
std::string EncodeJsonString(std::string_view text) {
    return Quote(text);
}

namespace detail {

// The Assign functions share one contract: dst points to the type in the function's name, and on a
// mismatch they set error, return false and leave dst as it was.
bool AssignBool(void* dst, const Value& v, std::string& error) {
    if (v.type != Value::Type::Bool) {
        error = std::string("expected true or false, got ") + v.TypeName();
        return false;
    }
    *static_cast<bool*>(dst) = v.b;
    return true;
}

bool AssignInt(void* dst, const Value& v, std::string& error) {
    // A Float value is refused even when it is whole, such as 3.0.
    if (v.type != Value::Type::Int) {
        error = std::string("expected a whole number, got ") + v.TypeName();
        return false;
    }
    // Checked while still 64 bits wide, so 3000000000 gives an error where the cast below would
    // change the number.
    if (v.i < std::numeric_limits<int32_t>::min() || v.i > std::numeric_limits<int32_t>::max()) {
        error = "whole number outside the 32-bit range: " + std::to_string(v.i);
        return false;
    }
    *static_cast<int32_t*>(dst) = static_cast<int32_t>(v.i);
    return true;
}

bool AssignFloat(void* dst, const Value& v, std::string& error) {
    if (!v.IsNumber()) {
        error = std::string("expected a number, got ") + v.TypeName();
        return false;
    }
    *static_cast<float*>(dst) = static_cast<float>(v.Number());
    return true;
}

bool AssignString(void* dst, const Value& v, std::string& error) {
    if (v.type != Value::Type::String) {
        error = std::string("expected a string, got ") + v.TypeName();
        return false;
    }
    *static_cast<std::string*>(dst) = v.s;
    return true;
}

bool AssignOptString(void* dst, const Value& v, std::string& error) {
    auto* o = static_cast<std::optional<std::string>*>(dst);
    // Null clears the optional, while an empty string is stored as a value, so the two stay
    // distinct.
    if (v.type == Value::Type::Null) {
        o->reset();
        return true;
    }
    if (v.type != Value::Type::String) {
        error = std::string("expected a string or null, got ") + v.TypeName();
        return false;
    }
    *o = v.s;
    return true;
}

bool AssignVec2(void* dst, const Value& v, std::string& error) {
    float f[2];
    if (!NumberList(v, 2, f, error)) return false;
    *static_cast<Vec2*>(dst) = Vec2(f[0], f[1]);
    return true;
}

bool AssignVec3(void* dst, const Value& v, std::string& error) {
    float f[3];
    if (!NumberList(v, 3, f, error)) return false;
    *static_cast<Vec3*>(dst) = Vec3(f[0], f[1], f[2]);
    return true;
}

bool AssignVec4(void* dst, const Value& v, std::string& error) {
    float f[4];
    if (!NumberList(v, 4, f, error)) return false;
    *static_cast<Vec4*>(dst) = Vec4(f[0], f[1], f[2], f[3]);
    return true;
}

bool AssignColor(void* dst, const Value& v, std::string& error) {
    auto* c = static_cast<Color*>(dst);
    // Seven characters are #RRGGBB and nine are #RRGGBBAA. A string with other than hex digits
    // falls through the list tests to the common error at the end.
    if (v.type == Value::Type::String && (v.s.size() == 7 || v.s.size() == 9) && v.s[0] == '#') {
        uint32_t bits = 0;
        auto r = std::from_chars(v.s.data() + 1, v.s.data() + v.s.size(), bits, 16);
        if (r.ec == std::errc() && r.ptr == v.s.data() + v.s.size()) {
            // Adds full alpha so that one unpacking serves both lengths: #FF8000 becomes
            // 0xFF8000FF, which gives red 1, green about 0.5, blue 0 and alpha 1.
            if (v.s.size() == 7) bits = (bits << 8) | 0xFF;
            *c = Color{((bits >> 24) & 0xFF) / 255.0f, ((bits >> 16) & 0xFF) / 255.0f,
                       ((bits >> 8) & 0xFF) / 255.0f, (bits & 0xFF) / 255.0f};
            return true;
        }
    }
    float f[4] = {1, 1, 1, 1};
    // Takes NumberList's message, which is dropped because the error below names every accepted
    // form.
    std::string e3;
    if (v.type == Value::Type::List && v.list.size() == 3 && NumberList(v, 3, f, e3)) {
        *c = Color{f[0], f[1], f[2], 1};
        return true;
    }
    if (v.type == Value::Type::List && v.list.size() == 4 && NumberList(v, 4, f, e3)) {
        *c = Color{f[0], f[1], f[2], f[3]};
        return true;
    }
    error = "expected a colour: [r, g, b], [r, g, b, a] (0..1) or \"#RRGGBB\"";
    return false;
}

Value ReadBool(const void* s) {
    return Value::Bool(*static_cast<const bool*>(s));
}
Value ReadInt(const void* s) {
    return Value::Int(*static_cast<const int32_t*>(s));
}
Value ReadFloat(const void* s) {
    return Value::Float(*static_cast<const float*>(s));
}
Value ReadString(const void* s) {
    return Value::String(*static_cast<const std::string*>(s));
}
Value ReadOptString(const void* s) {
    const auto& o = *static_cast<const std::optional<std::string>*>(s);
    return o ? Value::String(*o) : Value::Null();
}
Value ReadVec2(const void* s) {
    const Vec2& v = *static_cast<const Vec2*>(s);
    return Value::List({Value::Float(v.x), Value::Float(v.y)});
}
Value ReadVec3(const void* s) {
    const Vec3& v = *static_cast<const Vec3*>(s);
    return Value::List({Value::Float(v.x), Value::Float(v.y), Value::Float(v.z)});
}
Value ReadVec4(const void* s) {
    const Vec4& v = *static_cast<const Vec4*>(s);
    return Value::List(
        {Value::Float(v.x), Value::Float(v.y), Value::Float(v.z), Value::Float(v.w)});
}
Value ReadColor(const void* s) {
    const Color& c = *static_cast<const Color*>(s);
    // Alpha is written even when it is 1; AssignColor accepts the four-number list back.
    return Value::List(
        {Value::Float(c.r), Value::Float(c.g), Value::Float(c.b), Value::Float(c.a)});
}

bool AssignEnumIndex(const TypeDesc& desc, int32_t& out, const Value& v, std::string& error) {
    if (v.type == Value::Type::String) {
        for (size_t i = 0; i < desc.enumNames.size(); ++i) {
            if (desc.enumNames[i] == v.s) {
                // The position in enumNames is the stored number, so the names have to be listed
                // in value order from zero. The match is case-sensitive.
                out = static_cast<int32_t>(i);
                return true;
            }
        }
        error = "'" + v.s + "' is not a value of " + desc.name;
        return false;
    }
    // A number only has to fit 32 bits; it isn't compared with the list of names.
    if (v.type == Value::Type::Int && v.i >= std::numeric_limits<int32_t>::min() &&
        v.i <= std::numeric_limits<int32_t>::max()) {
        out = static_cast<int32_t>(v.i);
        return true;
    }
    error = "expected a name or number of " + desc.name;
    return false;
}

void* GameObjectRefGet(const void* field) {
    return static_cast<const Ref<GameObject>*>(field)->Get();
}

// The target must have started as a GameObject pointer, since a cast from void* makes no check or
// adjustment.
void GameObjectRefSet(void* field, void* target) {
    *static_cast<Ref<GameObject>*>(field) = static_cast<GameObject*>(target);
}

void RegisterRecordName(const RecordInfo* info) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.all.push_back(info);
    // When two types share a name, emplace keeps the first for lookup by name, while the list
    // above holds both.
    r.byName.emplace(info->name, info);
}

}  // namespace detail

const FieldInfo* RecordInfo::FindField(std::string_view n) const {
    // Goes from the type itself up through its bases, so a derived field hides a base field of the
    // same name. Properties and operations are looked up the same way.
    for (const RecordInfo* r = this; r; r = r->base)
        for (const auto& f : r->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const PropertyInfo* RecordInfo::FindProperty(std::string_view n) const {
    for (const RecordInfo* r = this; r; r = r->base)
        for (const auto& p : r->properties)
            if (p.name == n) return &p;
    return nullptr;
}

const OperationInfo* RecordInfo::FindOperation(std::string_view n) const {
    for (const RecordInfo* r = this; r; r = r->base)
        for (const auto& o : r->operations)
            if (o.name == n) return &o;
    return nullptr;
}

bool RecordInfo::IsA(const RecordInfo* other) const {
    // Compares addresses, not names. A type counts as its own kind, and a null argument gives
    // false.
    for (const RecordInfo* r = this; r; r = r->base)
        if (r == other) return true;
    return false;
}

std::vector<const FieldInfo*> RecordInfo::AllFields() const {
    std::vector<const RecordInfo*> chain;
    for (const RecordInfo* r = this; r; r = r->base) chain.push_back(r);
    std::vector<const FieldInfo*> out;
    // The chain was gathered from derived to base, so walking it backwards lists the base fields
    // first, each type's own in declared order.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

Value ReadValue(const TypeDesc& type, const void* value) {
    return type.read ? type.read(value) : Value::Null();
}

char* WriteNumberText(char* out, double v) {
    // Whole numbers print without a fraction or exponent, and the 1e15 limit keeps the cast to
    // int64 in range. Others are narrowed to float first: a float 0.1 held as a double is
    // 0.10000000149..., but prints as 0.1.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_chars(out, out + kNumberTextMax, static_cast<int64_t>(v)).ptr;
    return std::to_chars(out, out + kNumberTextMax, static_cast<float>(v)).ptr;
}

std::string ValueToText(const TypeDesc& type, const void* value) {
    switch (type.kind) {
        case Kind::Bool:
        case Kind::Int:
        case Kind::Float:
        case Kind::String:
        case Kind::OptString:
        case Kind::Vec2:
        case Kind::Vec3:
        case Kind::Vec4:
        case Kind::Color: return ScalarText(type.read(value));
        case Kind::Enum: {
            Value v = type.read(value);
            // A named value prints bare, without quotes, which is the form ValueFromText looks up
            // in the names.
            return v.type == Value::Type::String ? v.s : ScalarText(v);
        }
        case Kind::Record: {
            std::string s = "{";
            bool first = true;
            for (const FieldInfo* f : type.record->AllFields()) {
                if (!first) s += ", ";
                first = false;
                // The accessor takes a non-const pointer; the field is only read here.
                s += f->name + ": " + ValueToText(*f->type, f->address(const_cast<void*>(value)));
            }
            return s + "}";
        }
        case Kind::Array: {
            std::string s = "[";
            size_t n = type.size(value);
            for (size_t i = 0; i < n; ++i) {
                if (i) s += ", ";
                s += ValueToText(*type.element, type.at(const_cast<void*>(value), i));
            }
            return s + "]";
        }
        case Kind::ObjectRef: {
            auto* go = static_cast<GameObject*>(type.getPtr(value));
            return go ? Quote(go->Path()) : "null";
        }
        case Kind::ComponentRef: {
            auto* c = static_cast<Component*>(type.getPtr(value));
            // A component prints as the path of its object, so two components on one object give
            // the same text.
            return c && c->gameObject() ? Quote(c->gameObject()->Path()) : "null";
        }
        case Kind::AssetRef: {
            void* asset = type.getPtr(value);
            if (!asset) return "null";
            Engine* e = Engine::Current();
            std::string name = e ? e->content().AssetName(asset) : std::string();
            // Without an engine or a known asset name the type's name stands in, so a set
            // reference never prints as null.
            return Quote(name.empty() ? type.name : name);
        }
        case Kind::Event: {
            const auto* ev = static_cast<const Event*>(value);
            return "(" + std::to_string(ev->Bindings().size()) + " bindings, " +
                   std::to_string(ev->ListenerCount()) + " listeners)";
        }
    }
    return "?";
}

std::optional<Value> ValueFromText(const TypeDesc& type, std::string_view text) {
    switch (type.kind) {
        case Kind::Bool:
            if (text == "true" || text == "True") return Value::Bool(true);
            if (text == "false" || text == "False") return Value::Bool(false);
            return std::nullopt;
        case Kind::Int: {
            int64_t i = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), i);
            if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
            // Parsed as 64 bits; AssignInt applies the 32-bit limit later.
            return Value::Int(i);
        }
        case Kind::Enum: {
            int64_t i = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), i);
            // A number is tried before the names, so "2" gives an Int and a name gives a String,
            // both of which AssignEnumIndex accepts.
            if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return Value::Int(i);
            if (std::find(type.enumNames.begin(), type.enumNames.end(), text) !=
                type.enumNames.end())
                return Value::String(std::string(text));
            return std::nullopt;
        }
        case Kind::Float: {
            auto d = ParseNumber(text);
            if (!d) return std::nullopt;
            return Value::Float(*d);
        }
        case Kind::OptString:
            // Only the bare word clears an optional string; with quotes around it, it is parsed
            // below as ordinary text. For a plain string the bare word is text too.
            if (text == "null") return Value::Null();
            [[fallthrough]];
        case Kind::String: {
            // A leading quote commits the text to JSON form, so an unclosed one fails instead of
            // being taken literally.
            if (!text.empty() && text.front() == '"') {
                auto s = ParseJsonString(text);
                if (!s) return std::nullopt;
                return Value::String(*s);
            }
            return Value::String(std::string(text));
        }
        case Kind::Vec2:
        case Kind::Vec3:
        case Kind::Vec4:
        case Kind::Color: {
            std::string t(text);
            // Brackets and commas count as spaces, so "(1, 2, 3)", "[1,2,3]" and "1 2 3" give the
            // same list.
            for (char& c : t)
                if (c == '(' || c == ')' || c == ',' || c == '[' || c == ']') c = ' ';
            std::vector<Value> list;
            size_t pos = 0;
            while (pos < t.size()) {
                while (pos < t.size() && t[pos] == ' ') ++pos;
                size_t end = t.find(' ', pos);
                if (end == std::string::npos) end = t.size();
                if (end > pos) {
                    auto d = ParseNumber(std::string_view(t).substr(pos, end - pos));
                    // Colours are read as numbers too, so the "#RRGGBB" form ends here.
                    if (!d) return std::nullopt;
                    list.push_back(Value::Float(*d));
                }
                pos = end;
            }
            // The count isn't checked here: "1 2" for a Vec3 yields two numbers, which NumberList
            // refuses on assignment. Empty text yields an empty list.
            return Value::List(std::move(list));
        }
        // Records, arrays, references and events can be printed but not read back from text.
        default: return std::nullopt;
    }
}

const RecordInfo* FindRecordType(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

std::vector<const RecordInfo*> AllRecordTypes() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // The copy is made under the lock, so the caller can walk it while other types register.
    return r.all;
}

}  // namespace ph
