/*
 * Lays children out in equal cells by first turning the child count into columns and rows, then
 * placing the whole block by the group's alignment. The width pass collects the children and gives
 * them the cell size. The height pass relies on that list and on the rect's final width, and it
 * alone moves the children, because a position needs both counts.
 */
#include "engine/ui/layout/GridLayoutGroup.h"

#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

int GridLayoutGroup::safeConstraintCount() const {
    if (constraintCount >= 1) return constraintCount;
    // The flag is shared by all grids, so the warning appears once per run, while each bad count
    // is still read as 1.
    static bool warned = false;
    if (!warned) Log::warning("GridLayoutGroup: constraintCount below 1 taken as 1");
    warned = true;
    return 1;
}

void GridLayoutGroup::calculateLayoutInput(int axis) {
    if (axis == 0) collectChildren();
    int n = static_cast<int>(rectChildren().size());
    if (axis == 0) {
        int minColumns = 0, preferredColumns = 0;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = safeConstraintCount();
        } else if (constraint == Constraint::FixedRowCount) {
            // Rounds up to whole columns: 7 children in 3 rows give ceil(2.332) = 3. The small
            // subtraction keeps an exact quotient such as 6 / 3 from becoming an extra column
            // through float error.
            minColumns = preferredColumns = static_cast<int>(std::ceil(n / static_cast<float>(safeConstraintCount()) - 0.001f));
        } else {
            minColumns = 1;
            // A flexible grid prefers a roughly square shape: 10 children give ceil(3.16) = 4
            // columns, though it can shrink to one.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
        float w = cellSize.x + spacing.x;
        // Each column brings one spacing, but the last has no gap after it, so one is taken off: 3
        // columns of 100 with spacing 10 need 330 - 10 = 320 plus padding.
        setTotals(0, padding.horizontal() + w * minColumns - spacing.x,
                  padding.horizontal() + w * preferredColumns - spacing.x, -1);
        return;
    }
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(safeConstraintCount()) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = safeConstraintCount();
    } else {
        // The height of a flexible grid depends on its width, which the rebuild has already
        // applied when axis 1 is measured. A width of 320 without padding, cells of 100 and
        // spacing 10 give floor(330.001 / 110) = 3 columns, so 7 children need 3 rows.
        RectTransform* rt = rectTransform();
        float width = rt ? rt->rect().width : 0.f;
        int cellCountX = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(cellCountX)));
    }
    float h = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    setTotals(1, h, h, -1);
}

Vector2 GridLayoutGroup::cellCounts() const {
    RectTransform* rt = rectTransform();
    float width = rt ? rt->rect().width : 0.f, height = rt ? rt->rect().height : 0.f;
    int n = static_cast<int>(rectChildren().size());
    int x = 1, y = 1;
    if (constraint == Constraint::FixedColumnCount) {
        x = safeConstraintCount();
        // Integer division rounded up: 7 children in 3 columns make 2 + 1 = 3 rows.
        if (n > x) y = n / x + (n % x > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        y = safeConstraintCount();
        if (n > y) x = n / y + (n % y > 0 ? 1 : 0);
    } else {
        // A step of zero or less would never use up the width, so the count is left practically
        // unlimited instead of dividing by it; setLayout later cuts it to the number of children.
        x = cellSize.x + spacing.x <= 0 ? INT_MAX
            : std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        y = cellSize.y + spacing.y <= 0 ? INT_MAX
            : std::max(1, static_cast<int>(std::floor((height - padding.vertical() + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

void GridLayoutGroup::setLayout(int axis) {
    const auto& kids = rectChildren();
    int n = static_cast<int>(kids.size());
    // Widths and heights both go in the first pass; positions need both counts, so the second.
    if (axis == 0) {
        for (RectTransform* c : kids) {
            c->setAnchors({0, 1}, {0, 1});
            c->setSizeDelta(cellSize);
        }
        return;
    }
    // The clamps below use n as their upper bound, and std::clamp is undefined when that falls
    // under 1.
    if (n == 0) return;
    Vector2 counts = cellCounts();
    long cellCountX = static_cast<long>(counts.x), cellCountY = static_cast<long>(counts.y);
    // Relies on the order of the Corner values: the remainder marks the right side and the
    // quotient the lower side, so LowerRight (3) yields 1 and 1.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    long perMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMainAxis = cellCountX;
        // Only the cells in use count towards the aligned block. With 5 children and room for 3
        // columns and 10 rows, the block is 3 by (5 + 2) / 3 = 2.
        actualX = std::clamp<long>(cellCountX, 1, n);
        actualY = constraint == Constraint::FixedRowCount
                      ? std::min<long>(cellCountY, n)
                      : std::clamp<long>(cellCountY, 1, (n + perMainAxis - 1) / perMainAxis);
    } else {
        perMainAxis = cellCountY;
        actualY = std::clamp<long>(cellCountY, 1, n);
        actualX = constraint == Constraint::FixedColumnCount
                      ? std::min<long>(cellCountX, n)
                      : std::clamp<long>(cellCountX, 1, (n + perMainAxis - 1) / perMainAxis);
    }
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{startOffset(0, required.x), startOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        long px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % perMainAxis;
            py = i / perMainAxis;
        } else {
            px = i / perMainAxis;
            py = i % perMainAxis;
        }
        // Corners on the right or bottom mirror the index inside the block: child 5 in rows of 3
        // is at column 2, row 1, and UpperRight turns column 2 into 0.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        setChildAlongAxis(kids[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        setChildAlongAxis(kids[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

}  // namespace engine::ui
