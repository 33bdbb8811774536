#pragma once
#include <cstdint>
#include <string>

#include "engine/core/world/Object.h"

namespace engine {

// What callers name a tween by: a string, an int, or an engine object. Objects are keyed by
// their instance id, never by address, so a freed object's id cannot match a newer object.
class TweenId {
public:
    enum class Kind { None, String, Int, Object };

    TweenId() = default;
    TweenId(std::nullptr_t) {}
    TweenId(const char* text);
    TweenId(std::string text);
    TweenId(int value) : kind_(Kind::Int), number_(value) {}
    TweenId(int64_t value) : kind_(Kind::Int), number_(value) {}
    TweenId(const Object* object);
    template <class T>
    TweenId(const Ref<T>& ref) : TweenId(static_cast<const Object*>(ref.get())) {}

    Kind kind() const { return kind_; }
    bool empty() const { return kind_ == Kind::None; }
    bool isObject() const { return kind_ == Kind::Object; }
    // The instance id for Kind::Object, the number for Kind::Int.
    int64_t number() const { return number_; }
    const std::string& text() const { return text_; }

    bool operator==(const TweenId& o) const {
        return kind_ == o.kind_ && number_ == o.number_ && text_ == o.text_;
    }

    std::string toString() const;

private:
    Kind kind_ = Kind::None;
    int64_t number_ = 0;
    std::string text_;
};

}  // namespace engine
