/*
 * Switches a tab between two objects and two label colours, the active colour coming from a source
 * shared by all tabs.
 */
#include "framework/widgets/TabHeader.h"

#include "engine/ui/graphics/Text.h"

using namespace engine;

namespace {
std::function<Color()>& source() {
    static std::function<Color()> s;
    return s;
}
}  // namespace

Color TabHeader::mainColor() { return source() ? source()() : Color::rgb255(160, 221, 255); }

void TabHeader::setMainColorSource(std::function<Color()> s) { source() = std::move(s); }

void TabHeader::start() { setActive(active); }

// The colour is read at the time of the call, so a source set later shows at the next setActive.
void TabHeader::setActive(bool isActive) {
    active = isActive;
    if (objActive) objActive->setActive(isActive);
    if (objInActive) objInActive->setActive(!isActive);
    if (auto* label = text.get()) label->color = isActive ? mainColor() : Color::white();
}
