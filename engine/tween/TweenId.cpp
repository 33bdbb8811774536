/*
 * Builds tween keys from text or engine objects and turns them into readable text; a null pointer
 * leaves the key empty, which the manager's matching walks treat as no match.
 */
#include "engine/tween/TweenId.h"

namespace engine {

TweenId::TweenId(const char* text) {
    if (!text) return;
    kind_ = Kind::String;
    text_ = text;
}

TweenId::TweenId(std::string text) : kind_(Kind::String), text_(std::move(text)) {}

TweenId::TweenId(const Object* object) {
    if (!object) return;
    kind_ = Kind::Object;
    number_ = static_cast<int64_t>(object->instanceId());
}

std::string TweenId::toString() const {
    switch (kind_) {
        case Kind::None: return "(none)";
        // The quotes keep the string "5" apart from the int 5.
        case Kind::String: return "\"" + text_ + "\"";
        case Kind::Int: return std::to_string(number_);
        case Kind::Object: return "object #" + std::to_string(number_);
    }
    return "";
}

}  // namespace engine
