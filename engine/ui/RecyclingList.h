#pragma once
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace engine::ui {

class ScrollRect;

// A scroll list of many rows of one size that keeps only the rows in view alive: rows leaving
// the view are parked and handed to the indices coming into it, and bindRow fills each row for
// its index. Sits beside (or points at) a ScrollRect whose content it sizes.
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

    int itemCount() const { return count_; }
    void setItemCount(int count);
    // Rebinds every row in view (the data behind the indices changed).
    void reloadData();
    // Scrolls so that the row sits at the start of the view (clamped to the ends).
    void jumpToIndex(int index);
    // Brings the rows in line with the scroll position now (lateUpdate does it every frame).
    void refresh();

    // First and last index in view (-1, -1 when empty).
    std::pair<int, int> visibleRange() const;
    GameObject* rowAt(int index) const;
    int rowsAlive() const { return static_cast<int>(active_.size()); }
    int rowsCreated() const { return created_; }
    // Scrolled distance from the start of the list.
    float scrollOffset() const;

protected:
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    ScrollRect* scroller() const;
    RectTransform* contentRect() const;
    float stride() const { return (vertical ? rowHeight : rowWidth) + spacing; }
    float viewLength() const;
    float totalLength() const;
    void layoutContent();
    void park(int index);
    GameObject* takeRow();
    void place(GameObject* row, int index);

    int count_ = 0;
    int created_ = 0;
    bool factoryFailed_ = false;
    std::map<int, Ref<GameObject>> active_;
    std::vector<Ref<GameObject>> parked_;
    int token_ = 0;
    Ref<ScrollRect> subscribed_;
};

}  // namespace engine::ui
