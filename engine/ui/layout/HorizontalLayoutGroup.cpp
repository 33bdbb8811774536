/*
 * Sets the shared row-or-column layout to a row.
 */
#include "engine/ui/layout/HorizontalLayoutGroup.h"

namespace engine::ui {

HorizontalLayoutGroup::HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}

}  // namespace engine::ui
