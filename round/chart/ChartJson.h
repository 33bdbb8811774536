#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Json.h"

// The chart's own JSON reader. Charts are read on the main thread when a round starts, so this
// reads the text once into a flat tree (strings stay views into the text unless escaped) and the
// fields are then picked from it. It accepts exactly standard JSON: strict UTF-8, surrogate
// pairs, no trailing text, numbers that overflow a double refused. Keys are expanded from their
// short form as they are read (values never are) and nesting is capped while reading.
namespace chartjson {

using engine::Json;

enum class Kind : uint8_t { Null, Boolean, Unsigned, Integer, Float, String, Array, Object };

struct Value {
    Kind kind = Kind::Null;
    uint32_t size = 0;  // string length, or number of children
    union {
        bool b;
        uint64_t u;
        int64_t i;
        double d;
        const char* s;
        uint32_t first;  // index of the first child in Doc::items
    };
    Value() : u(0) {}

    bool isNull() const { return kind == Kind::Null; }
    bool isNumber() const { return kind == Kind::Unsigned || kind == Kind::Integer || kind == Kind::Float; }
    bool isArray() const { return kind == Kind::Array; }
    bool isObject() const { return kind == Kind::Object; }
    std::string_view text() const { return {s, size}; }
    double number() const {
        switch (kind) {
            case Kind::Unsigned: return static_cast<double>(u);
            case Kind::Integer: return static_cast<double>(i);
            case Kind::Float: return d;
            default: return 0;
        }
    }
};

struct Item {
    std::string_view key;  // empty for array elements
    Value value;
};

const char* typeName(const Value& v);

// The parsed text: the children of every container lie side by side in `items`.
class Doc {
public:
    Value root;
    std::vector<Item> items;
    std::deque<std::string> unescaped;  // strings that had escapes; a deque keeps views valid

    const Item* begin(const Value& v) const { return items.data() + v.first; }
    const Item* end(const Value& v) const { return items.data() + v.first + v.size; }
    const Value& at(const Value& array, size_t k) const { return items[array.first + k].value; }

    // Duplicate keys: the last one wins, as JSON readers commonly do.
    const Value* member(const Value& obj, std::string_view key) const {
        for (const Item* it = end(obj); it != begin(obj);) {
            --it;
            if (it->key == key) return &it->value;
        }
        return nullptr;
    }

    // Keys in `v` and everything below it.
    size_t keysIn(const Value& v) const {
        if (v.kind != Kind::Array && v.kind != Kind::Object) return 0;
        size_t n = v.kind == Kind::Object ? v.size : 0;
        for (const Item* it = begin(v); it != end(v); ++it) n += keysIn(it->value);
        return n;
    }

    // Each key put into the ordered type searches its object first, so the keys copied out of
    // one chart are budgeted: a forged chart cannot make the copy quadratic.
    mutable size_t jsonKeysLeft = engine::json::kMaxOrderedKeys;

    Json toJson(const Value& v) const {
        switch (v.kind) {
            case Kind::Null: return nullptr;
            case Kind::Boolean: return v.b;
            case Kind::Unsigned: return v.u;
            case Kind::Integer: return v.i;
            case Kind::Float: return v.d;
            case Kind::String: return std::string(v.text());
            case Kind::Array: {
                Json out = Json::array();
                for (const Item* it = begin(v); it != end(v); ++it) out.push_back(toJson(it->value));
                return out;
            }
            case Kind::Object: {
                Json out = Json::object();
                for (const Item* it = begin(v); it != end(v); ++it) out[std::string(it->key)] = toJson(it->value);
                return out;
            }
        }
        return nullptr;
    }
};

// Reads the whole of `text` into `doc`; false with the cause in `error`.
bool read(std::string_view text, Doc& doc, std::string& error);

}  // namespace chartjson
