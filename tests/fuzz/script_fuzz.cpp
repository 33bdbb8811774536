// libFuzzer entry for the input-script reader: any bytes give a script the player can replay or
// a refusal naming a line, never a crash, and a read script keeps the rules the player relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = InputScript::parse(text, error);
    if (!script) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (text.find('\0') != std::string_view::npos) std::abort();
    double last = 0;
    for (const auto& e : script->events) {
        if (!std::isfinite(e.time) || e.time < 0 || e.time < last) std::abort();
        last = e.time;
        if (e.kind == InputScript::Kind::Key) {
            if (e.key.empty()) std::abort();
            for (char c : e.key)
                if (c >= 'A' && c <= 'Z') std::abort();
        } else if (e.kind == InputScript::Kind::Tap) {
            if (e.name.empty()) std::abort();
        } else {
            if (e.finger < 0 || e.finger > InputScript::kMaxFinger) std::abort();
            if (!std::isfinite(e.x) || !std::isfinite(e.y)) std::abort();
        }
    }
    return 0;
}
