/*
 * Constructs the shared layout base with its flag set to false.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace engine::ui {

HorizontalLayoutGroup::HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}

}  // namespace engine::ui
