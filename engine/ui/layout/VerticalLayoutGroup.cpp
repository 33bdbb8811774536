/*
 * Sets the shared row-or-column layout to a column.
 */
#include "engine/ui/layout/VerticalLayoutGroup.h"

namespace engine::ui {

VerticalLayoutGroup::VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}

}  // namespace engine::ui
