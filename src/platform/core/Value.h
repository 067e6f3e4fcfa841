// Value.h -- a dynamically typed value as content files and scripts hand it to reflected fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ph {

// A JSON-like value. Content files and script arguments are turned into Values, and reflected
// fields are set from and read into Values.
struct Value {
    enum class Type : uint8_t { Null, Bool, Int, Float, String, List };

    Type type = Type::Null;
    bool b = false;
    int64_t i = 0;
    double f = 0;
    std::string s;
    std::vector<Value> list;

    static Value Null() { return {}; }
    static Value Bool(bool v) {
        Value r;
        r.type = Type::Bool;
        r.b = v;
        return r;
    }
    static Value Int(int64_t v) {
        Value r;
        r.type = Type::Int;
        r.i = v;
        return r;
    }
    static Value Float(double v) {
        Value r;
        r.type = Type::Float;
        r.f = v;
        return r;
    }
    static Value String(std::string v) {
        Value r;
        r.type = Type::String;
        r.s = std::move(v);
        return r;
    }
    static Value List(std::vector<Value> v) {
        Value r;
        r.type = Type::List;
        r.list = std::move(v);
        return r;
    }

    bool IsNumber() const { return type == Type::Int || type == Type::Float; }
    double Number() const { return type == Type::Int ? static_cast<double>(i) : f; }
    // Short description of the value's type for error messages ("a string", "a number").
    const char* TypeName() const;
};

}  // namespace ph
