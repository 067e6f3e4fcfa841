// TypeInfo.h -- reflection by name: fields, properties and operations of components and records.
//
// Content files fill component fields by name, buttons bind to operations by name, delayed and
// repeating calls find operations by name, and the script runner reads and writes fields by
// path. One small registry per type serves all of them. A type describes itself once:
//
//   void GameManager::Describe(TypeBuilder<GameManager>& t) {
//       t.Field("Mode", &GameManager::Mode);
//       t.Operation("ChangeScene", &GameManager::ChangeScene);
//   }
//
// Descriptions are built on first use and never change afterwards, so they may be read from
// any thread once registration is over (the background loader does).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace ph {

class Component;
class GameObject;
class Event;
struct RecordInfo;

enum class Kind : uint8_t {
    Bool,
    Int,        // int32_t
    Float,      // float
    String,     // std::string
    OptString,  // std::optional<std::string>: text that may be absent (null)
    Vec2,
    Vec3,
    Vec4,
    Color,
    Enum,          // 32-bit enumeration; names from EnumNamesOf() when the type provides them
    Record,        // plain struct with a static Describe
    Array,         // std::vector<element>
    ObjectRef,     // Ref<GameObject>
    ComponentRef,  // Ref<T> with T a component type
    AssetRef,      // T* with T a data asset record type
    Event,         // ph::Event: bindings to operations plus run-time listeners
};

// How to handle one C++ type generically.
struct TypeDesc {
    Kind kind = Kind::Int;
    std::string name;
    // Scalars and enums: strict assignment from a Value (false + error on a wrong type or an
    // out-of-range number) and reading back.
    bool (*assign)(void* dst, const Value& v, std::string& error) = nullptr;
    Value (*read)(const void* src) = nullptr;
    std::vector<std::string> enumNames;  // index = enum value
    // Records: the record's description.
    const RecordInfo* record = nullptr;
    // Arrays.
    const TypeDesc* element = nullptr;
    size_t (*size)(const void* array) = nullptr;
    void (*resize)(void* array, size_t n) = nullptr;
    void* (*at)(void* array, size_t index) = nullptr;
    // References. getPtr returns the live target (GameObject*, Component* or the asset) or
    // nullptr; setPtr stores one (of the kind the field holds: GameObject*, Component*, asset).
    const RecordInfo* target = nullptr;
    void* (*getPtr)(const void* field) = nullptr;
    void (*setPtr)(void* field, void* target) = nullptr;
    // Copies a value of this type (used when a scene object is cloned).
    void (*copy)(void* dst, const void* src) = nullptr;
};

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    std::function<void*(void* self)> address;  // self: Component* for components, T* for records
};

// A computed value (a getter and an optional setter), for things that are not plain fields:
// an object's active flag, a sound switch.
struct PropertyInfo {
    std::string name;
    Kind kind = Kind::Int;
    std::function<Value(void* self)> get;
    std::function<bool(void* self, const Value& v, std::string& error)> set;  // may be empty
};

struct OperationInfo {
    std::string name;
    std::vector<const TypeDesc*> params;
    const TypeDesc* result = nullptr;  // nullptr: no result
    // Converts each text argument to its parameter type and calls the operation. On success the
    // result (if any) is written as text to *result.
    std::function<bool(void* self, std::span<const std::string> args, std::string* result,
                       std::string& error)>
        invoke;
    // Fast path for operations without parameters (delayed and repeating calls).
    std::function<void(void* self)> invoke0;
};

struct RecordInfo {
    std::string name;
    const std::type_info* cppType = nullptr;
    const RecordInfo* base = nullptr;
    bool isComponent = false;
    bool ticks = false;             // the component type has a per-frame tick
    std::vector<FieldInfo> fields;  // own fields, in declaration order
    std::vector<PropertyInfo> properties;
    std::vector<OperationInfo> operations;
    std::function<Component*()> createComponent;  // components only
    std::function<void*()> createRecord;          // records only: a value-initialised T
    std::function<void(void*)> destroyRecord;

    // Lookups search this type first, then its bases.
    const FieldInfo* FindField(std::string_view n) const;
    const PropertyInfo* FindProperty(std::string_view n) const;
    const OperationInfo* FindOperation(std::string_view n) const;
    bool IsA(const RecordInfo* other) const;
    // Every field, base fields first, in declaration order.
    std::vector<const FieldInfo*> AllFields() const;
};

// Text form of a value for scripts and logs: numbers in shortest form, strings as JSON strings,
// references as object paths, records as JSON objects.
std::string ValueToText(const TypeDesc& type, const void* value);
// A number as ValueToText writes it ("5", "2.25"), into `out`, which holds at least
// kNumberTextMax characters; returns the end of the text. Allocates nothing (per-frame log lines).
inline constexpr int kNumberTextMax = 32;
char* WriteNumberText(char* out, double v);
// Converts script text to a Value fitting the type (numbers, true/false, a JSON string or bare
// text for strings, "null" for absent); nullopt when the text does not fit.
std::optional<Value> ValueFromText(const TypeDesc& type, std::string_view text);
// Reads any scalar of a described type as a Value.
Value ReadValue(const TypeDesc& type, const void* value);
// JSON string syntax: decodes "..." (nullopt when malformed) and encodes text as "...".
std::optional<std::string> DecodeJsonString(std::string_view quoted);
std::string EncodeJsonString(std::string_view text);

template <class T>
const TypeDesc& TypeOf();

// A type with a text form of its own (a reference to a shared resource by name, say)
// specialises this with:
//   static constexpr const char* kName;                        // type name in messages
//   static bool Assign(T& out, const Value& v, std::string& error);  // from a name or null
//   static Value Read(const T& in);                            // its name, or null
// and is then a field kind like text that may be absent.
template <class T>
struct CustomValue;

namespace detail {

template <class T>
concept HasCustomValue = requires {
    CustomValue<T>::kName;
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class E>
concept HasEnumNames = requires(E e) {
    EnumNamesOf(e);
};

template <class T>
concept Describable = requires {
    &T::Describe;
};

bool AssignBool(void* dst, const Value& v, std::string& error);
bool AssignInt(void* dst, const Value& v, std::string& error);
bool AssignFloat(void* dst, const Value& v, std::string& error);
bool AssignString(void* dst, const Value& v, std::string& error);
bool AssignOptString(void* dst, const Value& v, std::string& error);
bool AssignVec2(void* dst, const Value& v, std::string& error);
bool AssignVec3(void* dst, const Value& v, std::string& error);
bool AssignVec4(void* dst, const Value& v, std::string& error);
bool AssignColor(void* dst, const Value& v, std::string& error);
Value ReadBool(const void* src);
Value ReadInt(const void* src);
Value ReadFloat(const void* src);
Value ReadString(const void* src);
Value ReadOptString(const void* src);
Value ReadVec2(const void* src);
Value ReadVec3(const void* src);
Value ReadVec4(const void* src);
Value ReadColor(const void* src);
bool AssignEnumIndex(const TypeDesc& desc, int32_t& out, const Value& v, std::string& error);

void* GameObjectRefGet(const void* field);
void GameObjectRefSet(void* field, void* target);
void* EventTypeMarker();

// Registers a record description so it can be found by name (content "type" keys).
void RegisterRecordName(const RecordInfo* info);

template <class T>
void CopyAs(void* dst, const void* src) {
    if constexpr (std::is_copy_assignable_v<T>) *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

template <class T>
RecordInfo* BuildRecord();

template <class T>
TypeDesc* MakeDesc() {
    auto* d = new TypeDesc;
    d->copy = &CopyAs<T>;
    if constexpr (HasCustomValue<T>) {
        d->kind = Kind::OptString;
        d->name = CustomValue<T>::kName;
        d->assign = [](void* dst, const Value& v, std::string& error) {
            return CustomValue<T>::Assign(*static_cast<T*>(dst), v, error);
        };
        d->read = [](const void* src) { return CustomValue<T>::Read(*static_cast<const T*>(src)); };
    } else if constexpr (std::is_same_v<T, bool>) {
        d->kind = Kind::Bool, d->name = "bool", d->assign = AssignBool, d->read = ReadBool;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        d->kind = Kind::Int, d->name = "int", d->assign = AssignInt, d->read = ReadInt;
    } else if constexpr (std::is_same_v<T, float>) {
        d->kind = Kind::Float, d->name = "float", d->assign = AssignFloat, d->read = ReadFloat;
    } else if constexpr (std::is_same_v<T, std::string>) {
        d->kind = Kind::String, d->name = "string", d->assign = AssignString, d->read = ReadString;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        d->kind = Kind::OptString, d->name = "text", d->assign = AssignOptString;
        d->read = ReadOptString;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        d->kind = Kind::Vec2, d->name = "vec2", d->assign = AssignVec2, d->read = ReadVec2;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        d->kind = Kind::Vec3, d->name = "vec3", d->assign = AssignVec3, d->read = ReadVec3;
    } else if constexpr (std::is_same_v<T, Vec4>) {
        d->kind = Kind::Vec4, d->name = "vec4", d->assign = AssignVec4, d->read = ReadVec4;
    } else if constexpr (std::is_same_v<T, Color>) {
        d->kind = Kind::Color, d->name = "color", d->assign = AssignColor, d->read = ReadColor;
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int32_t), "reflected enums are 32-bit");
        d->kind = Kind::Enum;
        d->name = ShortTypeName(typeid(T));
        if constexpr (HasEnumNames<T>) {
            for (std::string_view n : EnumNamesOf(T{})) d->enumNames.emplace_back(n);
        }
        d->assign = [](void* dst, const Value& v, std::string& error) {
            int32_t index = 0;
            if (!AssignEnumIndex(TypeOf<T>(), index, v, error)) return false;
            *static_cast<T*>(dst) = static_cast<T>(index);
            return true;
        };
        d->read = [](const void* src) -> Value {
            auto index = static_cast<int32_t>(*static_cast<const T*>(src));
            const auto& names = TypeOf<T>().enumNames;
            if (index >= 0 && static_cast<size_t>(index) < names.size())
                return Value::String(names[index]);
            return Value::Int(index);
        };
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        d->kind = Kind::Array;
        d->element = &TypeOf<E>();
        d->name = "list of " + d->element->name;
        d->size = [](const void* a) { return static_cast<const T*>(a)->size(); };
        d->resize = [](void* a, size_t n) { static_cast<T*>(a)->resize(n); };
        d->at = [](void* a, size_t i) -> void* { return &(*static_cast<T*>(a))[i]; };
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if constexpr (std::is_same_v<Target, GameObject>) {
            d->kind = Kind::ObjectRef;
            d->name = "scene object";
            d->getPtr = GameObjectRefGet;
            d->setPtr = GameObjectRefSet;
        } else {
            static_assert(std::is_base_of_v<Component, Target>,
                          "Ref fields hold scene objects or components");
            d->kind = Kind::ComponentRef;
            d->target = BuildRecord<Target>();
            d->name = d->target->name;
            d->getPtr = [](const void* f) -> void* {
                return static_cast<Component*>(static_cast<const T*>(f)->Get());
            };
            d->setPtr = [](void* f, void* target) {
                *static_cast<T*>(f) = dynamic_cast<Target*>(static_cast<Component*>(target));
            };
        }
    } else if constexpr (std::is_pointer_v<T>) {
        using Target = std::remove_pointer_t<T>;
        d->kind = Kind::AssetRef;
        d->target = BuildRecord<Target>();
        d->name = d->target->name;
        d->getPtr = [](const void* f) -> void* { return *static_cast<const T*>(f); };
        d->setPtr = [](void* f, void* target) { *static_cast<T*>(f) = static_cast<T>(target); };
    } else if constexpr (std::is_same_v<T, Event>) {
        d->kind = Kind::Event;
        d->name = "event";
    } else {
        static_assert(Describable<T>, "type has no Describe");
        d->kind = Kind::Record;
        d->record = BuildRecord<T>();
        d->name = d->record->name;
    }
    return d;
}

}  // namespace detail

// The description of a C++ type (built on first use).
template <class T>
const TypeDesc& TypeOf() {
    static const TypeDesc* desc = detail::MakeDesc<T>();
    return *desc;
}

// Fills a RecordInfo from a type's static Describe.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(RecordInfo& info) : m_info(info) {}

    // The registered name (defaults to the C++ class name without namespaces).
    TypeBuilder& Name(std::string name) {
        m_info.name = std::move(name);
        return *this;
    }

    // Inherits the fields, properties and operations of base type B.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        m_info.base = detail::BuildRecord<B>();
        return *this;
    }

    template <class V, class C>
    TypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.type = &TypeOf<V>();
        f.address = [member](void* self) -> void* { return &(Self(self)->*member); };
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    // A computed value: getter returns V; setter (may be null) takes V.
    template <class V>
    TypeBuilder& Property(std::string name, std::function<V(T&)> get,
                          std::function<void(T&, V)> set = nullptr) {
        PropertyInfo p;
        p.name = std::move(name);
        p.kind = TypeOf<V>().kind;
        p.get = [get](void* self) {
            V v = get(*Self(self));
            return TypeOf<V>().read(&v);
        };
        if (set) {
            p.set = [set](void* self, const Value& value, std::string& error) {
                V v{};
                if (!TypeOf<V>().assign(&v, value, error)) return false;
                set(*Self(self), v);
                return true;
            };
        }
        m_info.properties.push_back(std::move(p));
        return *this;
    }

    template <class R, class C, class... A>
    TypeBuilder& Operation(std::string name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        OperationInfo op;
        op.name = std::move(name);
        (op.params.push_back(&TypeOf<std::decay_t<A>>()), ...);
        if constexpr (!std::is_void_v<R>) op.result = &TypeOf<std::decay_t<R>>();
        op.invoke = [fn](void* self, std::span<const std::string> args, std::string* result,
                         std::string& error) {
            return Invoke<R, C, A...>(Self(self), fn, args, result, error,
                                      std::index_sequence_for<A...>{});
        };
        if constexpr (sizeof...(A) == 0) {
            op.invoke0 = [fn](void* self) { (Self(self)->*fn)(); };
        }
        m_info.operations.push_back(std::move(op));
        return *this;
    }

private:
    static T* Self(void* self) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(self));
        else
            return static_cast<T*>(self);
    }

    template <class R, class C, class... A, size_t... I>
    static bool Invoke(T* self, R (C::*fn)(A...), std::span<const std::string> args,
                       std::string* result, std::string& error, std::index_sequence<I...>) {
        if (args.size() != sizeof...(A)) {
            error = "expects " + std::to_string(sizeof...(A)) + " argument(s), got " +
                    std::to_string(args.size());
            return false;
        }
        std::tuple<std::decay_t<A>...> values{};
        bool ok = true;
        ((ok = ok && ConvertArg(args[I], std::get<I>(values), error, I)), ...);
        if (!ok) return false;
        if constexpr (std::is_void_v<R>) {
            (self->*fn)(std::get<I>(values)...);
        } else {
            auto r = (self->*fn)(std::get<I>(values)...);
            if (result) *result = ValueToText(TypeOf<std::decay_t<R>>(), &r);
        }
        return true;
    }

    template <class V>
    static bool ConvertArg(const std::string& text, V& out, std::string& error, size_t index) {
        const TypeDesc& d = TypeOf<V>();
        if (!d.assign) {
            error = "argument " + std::to_string(index + 1) + " cannot be given as text";
            return false;
        }
        auto v = ValueFromText(d, text);
        if (!v) {
            error = "argument " + std::to_string(index + 1) + " is not a " + d.name + ": " + text;
            return false;
        }
        return d.assign(&out, *v, error);
    }

    RecordInfo& m_info;
};

namespace detail {

template <class T>
RecordInfo* BuildRecord() {
    static RecordInfo* info = [] {
        auto* r = new RecordInfo;
        r->name = ShortTypeName(typeid(T));
        r->cppType = &typeid(T);
        if constexpr (std::is_base_of_v<Component, T>) {
            r->isComponent = true;
            if constexpr (!std::is_abstract_v<T>) {
                r->createComponent = []() -> Component* { return new T(); };
            }
            r->ticks = !std::is_same_v<decltype(&T::Update), void (Component::*)(float)>;
        } else if constexpr (std::is_default_constructible_v<T>) {
            r->createRecord = []() -> void* { return new T(); };
            r->destroyRecord = [](void* p) { delete static_cast<T*>(p); };
        }
        TypeBuilder<T> builder(*r);
        if constexpr (Describable<T>) T::Describe(builder);
        RegisterRecordName(r);
        return r;
    }();
    return info;
}

}  // namespace detail

// The description of a component or record type (registers its name on first use).
template <class T>
const RecordInfo& RecordOf() {
    return *detail::BuildRecord<T>();
}

// Looks up a component or record type by its registered name; nullptr when unknown.
const RecordInfo* FindRecordType(std::string_view name);
// Every registered type, in registration order.
std::vector<const RecordInfo*> AllRecordTypes();

}  // namespace ph
