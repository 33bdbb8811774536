#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/world/Component.h"
#include "engine/core/world/Object.h"
#include "engine/tween/Ease.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace engine::ui {

class ScrollRect;

// A scroll list of many rows that keeps only the rows in view alive: rows leaving the view are
// parked and handed to the indices coming into it, and bindRow fills each row for its index.
// Sits beside (or points at) a ScrollRect whose content it sizes.
// Rows may differ in size (rowSize) and in kind (rowKind): a parked row is reused only for a row
// of its own kind, made by kindFactory. Jumps clamp to the list; an empty list ignores them.
// Once the rows in view exist, scrolling allocates nothing.
class RecyclingList : public Component {
public:
    using RowFactory = std::function<GameObject*()>;
    using BindRow = std::function<void(GameObject* row, int index)>;

    Ref<ScrollRect> scrollRect;
    RowFactory rowFactory;
    BindRow bindRow;
    bool vertical = true;
    float rowHeight = 100.f;  // vertical lists
    float rowWidth = 100.f;   // horizontal lists
    float spacing = 0.f;
    // Optional per-row size and kind; empty: every row is rowHeight (rowWidth) and of kind 0.
    std::function<float(int index)> rowSize;
    std::function<int(int index)> rowKind;
    // Makes a row of a kind; empty: rowFactory for every kind.
    std::function<GameObject*(int kind)> kindFactory;

    int itemCount() const { return count_; }
    void setItemCount(int count);
    // Sizes may have changed and the data behind the indices did: lays out and rebinds the rows
    // in view.
    void reloadData();
    // Scrolls so that the row sits at the start of the view (clamped to the ends), at once or
    // over `duration` seconds of scaled time. A drag stops a running jump.
    void jumpToIndex(int index);
    void jumpToIndex(int index, float duration, Ease ease);
    bool isJumping() const { return jumpDuration_ > 0; }
    // Brings the rows in line with the scroll position now (lateUpdate does it every frame).
    void refresh();

    // First and last index in view (-1, -1 when empty).
    std::pair<int, int> visibleRange() const;
    GameObject* rowAt(int index) const;
    int rowsAlive() const { return static_cast<int>(active_.size()); }
    int rowsCreated() const { return created_; }
    // Scrolled distance from the start of the list.
    float scrollOffset() const;
    // Distance from the list's start to the start of the row.
    float rowOffset(int index) const;

protected:
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    struct Slot {
        int index = 0;
        int kind = 0;
        Ref<GameObject> row;
    };

    ScrollRect* scroller() const;
    RectTransform* contentRect() const;
    float sizeOf(int index) const;
    int kindOf(int index) const { return rowKind ? rowKind(index) : 0; }
    float viewLength() const;
    float totalLength() const;
    void layoutContent();
    void setOffset(float offset);
    float clampedOffsetOf(int index) const;
    void parkAt(size_t slot);
    GameObject* takeRow(int kind);
    void place(GameObject* row, int index);
    int indexAt(float offset) const;
    bool isActive(int index) const;
    void stepJump();

    int count_ = 0;
    int created_ = 0;
    bool factoryFailed_ = false;
    // offsets_[i] is where row i starts; offsets_[count_] is the end (only with rowSize).
    std::vector<float> offsets_;
    std::vector<Slot> active_;
    std::vector<Slot> parked_;
    int token_ = 0;
    Ref<ScrollRect> subscribed_;
    float jumpFrom_ = 0, jumpTo_ = 0, jumpElapsed_ = 0, jumpDuration_ = 0;
    Ease jumpEase_ = Ease::Linear;
};

}  // namespace engine::ui
