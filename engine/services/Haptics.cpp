/*
 * Counts and logs impacts by strength; current() installs a Haptics in the App when it has none.
 */
#include "engine/services/Haptics.h"

#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

const char* impactName(Haptics::Impact strength) {
    switch (strength) {
        case Haptics::Impact::Light: return "light";
        case Haptics::Impact::Medium: return "medium";
        case Haptics::Impact::Heavy: return "heavy";
    }
    return "light";
}

void Haptics::impact(Impact strength) {
    // The enum value is the index, so a new strength needs a larger counts_.
    ++counts_[static_cast<int>(strength)];
    Log::debug(std::string("haptics: ") + impactName(strength) + " impact");
}

Haptics& Haptics::current() {
    if (App* app = App::current()) {
        if (auto* h = app->service<Haptics>()) return *h;
        auto h = std::make_shared<Haptics>();
        app->setService(h);
        return *h;
    }
    // Used without an App; its counts stay separate from those of an App's instance.
    static Haptics fallback;
    return fallback;
}

}  // namespace engine
