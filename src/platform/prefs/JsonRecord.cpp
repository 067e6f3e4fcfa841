// JsonRecord.cpp -- record <-> JSON text through reflection.
#include "platform/prefs/JsonRecord.h"

#include <charconv>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/JsonDepth.h"

namespace ph {
namespace {

using json = nlohmann::json;

// Turns a record into one compact JSON object and back, driven by the field list in its
// RecordInfo. Writing appends each field's text directly, in AllFields order. Reading limits size
// and nesting, parses, then has Stage check and convert each member into a scratch record; only
// when all members pass are the fields copied to the caller's record. That two-pass order is what
// keeps a failed read from changing it.
constexpr size_t kMaxRecordBytes = 1u << 20;
constexpr int kMaxRecordNesting = 64;

// The replace handler swaps invalid UTF-8 for the replacement character, where the default handler
// would throw. The false argument leaves non-ASCII letters unescaped.
std::string Quote(const std::string& s) {
    return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string FloatText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Checks a member's JSON type against the field and stages it in the scratch record.
bool Stage(const FieldInfo& f, void* scratch, const json& v, std::string& error) {
    void* at = f.address(scratch);
    const std::string& name = f.name;
    // A break leaves the switch for the shared wrong-type message at the end; cases with their own
    // message return directly.
    switch (f.type->kind) {
        case Kind::Bool:
            if (!v.is_boolean()) break;
            *static_cast<bool*>(at) = v.get<bool>();
            return true;
        case Kind::Int:
        case Kind::Enum: {
            // Unsigned must be tested first, because is_number_integer is also true for unsigned
            // values. Read as int64_t, 18446744073709551615 would turn into -1 and pass the range
            // check. The parser stores non-negative integers as unsigned, so the branch below
            // handles negative ones.
            if (v.is_number_unsigned()) {
                uint64_t u = v.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                    error = "\"" + name + "\" is outside the 32-bit integer range";
                    return false;
                }
                *static_cast<int32_t*>(at) = static_cast<int32_t>(u);
                return true;
            }
            if (v.is_number_integer()) {
                int64_t i = v.get<int64_t>();
                if (i < std::numeric_limits<int32_t>::min() ||
                    i > std::numeric_limits<int32_t>::max()) {
                    error = "\"" + name + "\" is outside the 32-bit integer range";
                    return false;
                }
                *static_cast<int32_t*>(at) = static_cast<int32_t>(i);
                return true;
            }
            // Numbers written with a fraction or exponent end here too, even 1.0, since the parser
            // holds them as floating point.
            error = "\"" + name + "\" should be a whole number";
            return false;
        }
        case Kind::Float:
            // Whole numbers are accepted as well, so 3 reads as 3.0f.
            if (!v.is_number()) break;
            *static_cast<float*>(at) = v.get<float>();
            return true;
        case Kind::String:
            if (!v.is_string()) break;
            *static_cast<std::string*>(at) = v.get<std::string>();
            return true;
        case Kind::OptString:
            if (v.is_null()) {
                static_cast<std::optional<std::string>*>(at)->reset();
                return true;
            }
            if (!v.is_string()) break;
            *static_cast<std::optional<std::string>*>(at) = v.get<std::string>();
            return true;
        default: error = "\"" + name + "\" has a type records cannot store"; return false;
    }
    error = "\"" + name + "\" should be " +
            (f.type->kind == Kind::Bool    ? std::string("true or false")
             : f.type->kind == Kind::Float ? std::string("a number")
                                           : std::string("a string"));
    return false;
}

}  // namespace

std::string RecordToJson(const RecordInfo& info, const void* record) {
    std::string out = "{";
    bool first = true;
    for (const FieldInfo* f : info.AllFields()) {
        // The accessor takes a mutable pointer; the const_cast is only for that, as the field is
        // just read here.
        const void* at = f->address(const_cast<void*>(record));
        if (!first) out += ',';
        first = false;
        out += Quote(f->name);
        out += ':';
        switch (f->type->kind) {
            case Kind::Bool: out += *static_cast<const bool*>(at) ? "true" : "false"; break;
            case Kind::Int:
            case Kind::Enum: out += std::to_string(*static_cast<const int32_t*>(at)); break;
            case Kind::Float: out += FloatText(*static_cast<const float*>(at)); break;
            case Kind::String: out += Quote(*static_cast<const std::string*>(at)); break;
            case Kind::OptString: {
                const auto& o = *static_cast<const std::optional<std::string>*>(at);
                out += o ? Quote(*o) : "null";
                break;
            }
            // Keeps the object well formed for kinds without a text form here; Stage refuses the
            // same kinds when reading.
            default: out += "null"; break;
        }
    }
    out += '}';
    return out;
}

RecordReadResult RecordFromJson(const RecordInfo& info, void* record, std::string_view text) {
    using Status = RecordReadResult::Status;
    if (text.empty()) return {Status::NoRecord, ""};
    // The limit is inclusive: exactly 1048576 bytes still pass.
    if (text.size() > kMaxRecordBytes)
        return {Status::Error, "the stored text is larger than 1 MiB"};
    // Measured on the raw text, so that deep nesting is turned down before the parser builds a
    // tree from it.
    if (JsonNestingDepth(text) > kMaxRecordNesting)
        return {Status::Error, "the stored text is nested too deeply"};
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        return {Status::Error, e.what()};
    }
    if (root.is_null()) return {Status::NoRecord, ""};
    if (!root.is_object()) return {Status::Error, "expected a JSON object"};
    if (!info.createRecord) return {Status::Error, info.name + " cannot be read from JSON"};
    // The record's type is known only at run time, so its own destroy function is the deleter.
    // Each early return below frees the scratch record through it.
    std::unique_ptr<void, std::function<void(void*)>> scratch(info.createRecord(),
                                                              info.destroyRecord);
    auto fields = info.AllFields();
    for (const FieldInfo* f : fields) {
        auto it = root.find(f->name);
        if (it == root.end()) continue;  // stays at zero, false or absent
        std::string error;
        if (!Stage(*f, scratch.get(), *it, error)) return {Status::Error, error};
    }
    // Reached only when every member present was staged without error. Fields missing from the
    // text are copied too, so old values do not survive in the record.
    for (const FieldInfo* f : fields) f->type->copy(f->address(record), f->address(scratch.get()));
    return {Status::Loaded, ""};
}

}  // namespace ph
