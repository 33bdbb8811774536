/*
 * Maps the scroll position to a range of indices and keeps one row object for each index in that
 * range. layoutContent() sizes the content and builds the offsets the other methods read, so it
 * must run after a change of count or sizes. refresh() then parks rows outside the range and
 * takes, places and binds rows for the indices that lack one. It runs on the scroll rect's signal,
 * every lateUpdate and after jumps and reloads, and leaves rows already in view alone. Timed jumps
 * move the content a step per frame just before that refresh.
 */
#include "engine/ui/controls/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/world/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"

namespace engine::ui {

ScrollRect* RecyclingList::scroller() const {
    if (ScrollRect* s = scrollRect.get()) return s;
    return getComponent<ScrollRect>();
}

RectTransform* RecyclingList::contentRect() const {
    ScrollRect* s = scroller();
    return s ? s->content.get() : nullptr;
}

// With rowSize a negative size counts as 0; without it the index doesn't matter.
float RecyclingList::sizeOf(int index) const {
    if (rowSize) return std::max(0.f, rowSize(index));
    return vertical ? rowHeight : rowWidth;
}

float RecyclingList::viewLength() const {
    ScrollRect* s = scroller();
    RectTransform* v = s ? s->viewRect() : nullptr;
    if (!v) return 0;
    return vertical ? v->rect().height : v->rect().width;
}

// An index equal to the count is allowed and gives the end of the list, trailing spacing included.
// Rows of 100 with spacing 10 put row 3 at 330. The offset table is used only while its length
// matches the count.
float RecyclingList::rowOffset(int index) const {
    if (count_ <= 0) return 0;
    index = std::clamp(index, 0, count_);
    if (rowSize && static_cast<int>(offsets_.size()) == count_ + 1) return offsets_[index];
    return index * (sizeOf(0) + spacing);
}

float RecyclingList::totalLength() const {
    if (count_ <= 0) return 0;
    // Takes off the spacing after the last row: three rows of 100 with spacing 10 give 330 - 10 =
    // 320.
    return rowOffset(count_) - spacing;
}

float RecyclingList::scrollOffset() const {
    RectTransform* c = contentRect();
    if (!c) return 0;
    // Content moves up (positive y) in a vertical list but left (negative x) in a horizontal one,
    // hence the sign. setOffset() is the inverse.
    return vertical ? c->anchoredPosition().y : -c->anchoredPosition().x;
}

void RecyclingList::start() {
    if (ScrollRect* s = scroller()) {
        // Remembers which scroll rect was subscribed to, as scrollRect may point elsewhere by the
        // time onDestroy() unsubscribes. The handler captures this, so it must not outlive the
        // list.
        subscribed_ = s;
        token_ = s->onValueChanged.subscribe([this](Vector2) { refresh(); });
    } else {
        Log::warning("RecyclingList '" + name() + "': no scroll rect; nothing will show");
    }
    layoutContent();
    refresh();
}

void RecyclingList::onDestroy() {
    if (ScrollRect* s = subscribed_.get()) s->onValueChanged.unsubscribe(token_);
}

void RecyclingList::lateUpdate() {
    // The jump moves first, so the rows match the new position in the same frame.
    stepJump();
    refresh();
}

// With rowSize, sizes 50 and 80 and spacing 10 give offsets 0, 60 and 150, and a total length of
// 140. The content is pinned to the start edge and stretched across the other axis, so offset 0 is
// the start of the list and a longer list grows away from it. The scroll position along the list
// is kept.
void RecyclingList::layoutContent() {
    if (rowSize) {
        // Kept capacity: a reload of the same list allocates nothing.
        offsets_.resize(static_cast<size_t>(count_) + 1);
        float at = 0;
        for (int i = 0; i < count_; ++i) {
            offsets_[i] = at;
            at += sizeOf(i) + spacing;
        }
        offsets_[count_] = at;
    } else {
        offsets_.clear();
    }
    RectTransform* c = contentRect();
    if (!c) return;
    Vector2 pos = c->anchoredPosition();
    if (vertical) {
        c->setAnchors({0, 1}, {1, 1});
        c->setPivot({0.5f, 1});
        c->setSizeDelta({0, totalLength()});
        pos.x = 0;
    } else {
        c->setAnchors({0, 0}, {0, 1});
        c->setPivot({0, 0.5f});
        c->setSizeDelta({totalLength(), 0});
        pos.y = 0;
    }
    c->setAnchoredPosition(pos);
}

void RecyclingList::setOffset(float offset) {
    RectTransform* c = contentRect();
    if (!c) return;
    Vector2 p = c->anchoredPosition();
    if (vertical) p.y = offset;
    else p.x = -offset;
    c->setAnchoredPosition(p);
}

void RecyclingList::setItemCount(int count) {
    if (count < 0) {
        Log::warning("RecyclingList '" + name() + "': negative item count taken as 0");
        count = 0;
    }
    count_ = count;
    // A running jump aims at an offset worked out for the old count, so it is dropped.
    jumpDuration_ = 0;
    reloadData();
}

void RecyclingList::reloadData() {
    layoutContent();
    // Keep the scroll inside the new length.
    if (contentRect()) {
        float maxOffset = std::max(0.f, totalLength() - viewLength());
        setOffset(std::clamp(scrollOffset(), 0.f, maxOffset));
    }
    while (!active_.empty()) parkAt(active_.size() - 1);
    // bindRow runs only for rows newly taken, so all rows were parked above to have each index in
    // view bound again.
    refresh();
}

// Needs at least one row; both callers check that. With 20 rows of 100 and a view of 500, index 18
// starts at 1800 but is held to 1500.
float RecyclingList::clampedOffsetOf(int index) const {
    index = std::clamp(index, 0, count_ - 1);
    float maxOffset = std::max(0.f, totalLength() - viewLength());
    return std::clamp(rowOffset(index), 0.f, maxOffset);
}

void RecyclingList::jumpToIndex(int index) {
    if (!contentRect() || count_ == 0) return;
    jumpDuration_ = 0;
    setOffset(clampedOffsetOf(index));
    // Stops the scroll rect's own glide, which would otherwise carry the content off the row.
    if (ScrollRect* s = scroller()) s->stopMovement();
    refresh();
}

void RecyclingList::jumpToIndex(int index, float duration, Ease ease) {
    if (duration <= 0) return jumpToIndex(index);
    if (!contentRect() || count_ == 0) return;
    jumpFrom_ = scrollOffset();
    jumpTo_ = clampedOffsetOf(index);
    jumpElapsed_ = 0;
    // A duration above 0 also marks the jump as running; stepJump() does the moving from
    // lateUpdate().
    jumpDuration_ = duration;
    jumpEase_ = ease;
    if (ScrollRect* s = scroller()) s->stopMovement();
}

void RecyclingList::stepJump() {
    if (jumpDuration_ <= 0) return;
    ScrollRect* s = scroller();
    // The finger wins: a drag ends the jump where it is.
    if (s && s->isDragging()) {
        jumpDuration_ = 0;
        return;
    }
    jumpElapsed_ += Time::deltaTime();
    const float t = std::min(1.f, jumpElapsed_ / jumpDuration_);
    setOffset(jumpFrom_ + (jumpTo_ - jumpFrom_) * evaluateEase(jumpEase_, t));
    if (s) s->stopMovement();
    if (t >= 1.f) jumpDuration_ = 0;
}

// May return -1 or an index past the end when the content is pulled beyond its ends;
// visibleRange() clamps it. A gap belongs to the row before it: with starts 0 and 60, offset 55
// gives row 0 and 70 gives row 1.
int RecyclingList::indexAt(float offset) const {
    if (rowSize && static_cast<int>(offsets_.size()) == count_ + 1) {
        // The last row whose start is at or before the offset.
        auto it = std::upper_bound(offsets_.begin(), offsets_.begin() + count_, offset);
        return static_cast<int>(it - offsets_.begin()) - 1;
    }
    const float st = sizeOf(0) + spacing;
    return st > 0 ? static_cast<int>(std::floor(offset / st)) : 0;
}

std::pair<int, int> RecyclingList::visibleRange() const {
    if (count_ <= 0 || !contentRect()) return {-1, -1};
    // With no length per row, offsets can't be turned into indices, so nothing is shown.
    if (!rowSize && sizeOf(0) + spacing <= 0) return {-1, -1};
    const float off = scrollOffset();
    const float len = viewLength();
    int first = indexAt(off);
    // The row that starts exactly at the view's far edge is out of view.
    int last = indexAt(std::nextafter(off + len, -1e30f));
    first = std::clamp(first, 0, count_ - 1);
    last = std::clamp(last, 0, count_ - 1);
    if (last < first) last = first;
    return {first, last};
}

GameObject* RecyclingList::rowAt(int index) const {
    for (const Slot& s : active_)
        if (s.index == index) return s.row.get();
    return nullptr;
}

bool RecyclingList::isActive(int index) const {
    for (const Slot& s : active_)
        if (s.index == index) return true;
    return false;
}

// Fills the hole with the last slot, so the order of active_ means nothing. A row whose object is
// gone is dropped, not parked.
void RecyclingList::parkAt(size_t slot) {
    Slot s = active_[slot];
    active_[slot] = active_.back();
    active_.pop_back();
    if (GameObject* row = s.row.get()) {
        row->setActive(false);
        parked_.push_back(s);
    }
}

GameObject* RecyclingList::takeRow(int kind) {
    // A matching parked row that is gone or being destroyed is discarded and the search goes on.
    for (size_t k = parked_.size(); k-- > 0;) {
        if (parked_[k].kind != kind) continue;
        GameObject* row = parked_[k].row.get();
        parked_[k] = parked_.back();
        parked_.pop_back();
        if (row && !row->isDestroyRequested()) return row;
    }
    // Set after one bad row, so refresh() doesn't build and log another failure every frame.
    if (factoryFailed_) return nullptr;
    GameObject* row = nullptr;
    if (kindFactory) row = kindFactory(kind);
    else if (rowFactory) row = rowFactory();
    else return nullptr;
    // place() casts the transform to RectTransform unchecked and relies on this test.
    if (!row || !dynamic_cast<RectTransform*>(row->transform())) {
        Log::error("RecyclingList '" + name() + "': the row template made no UI row; list left empty");
        factoryFailed_ = true;
        if (row) destroy(row);
        return nullptr;
    }
    ++created_;
    return row;
}

void RecyclingList::place(GameObject* row, int index) {
    auto* rt = static_cast<RectTransform*>(row->transform());
    RectTransform* c = contentRect();
    if (rt->parent() != c) rt->setParent(c, false);
    const float pos = rowOffset(index);
    const float size = sizeOf(index);
    if (vertical) {
        rt->setAnchors({0, 1}, {1, 1});
        rt->setPivot({0.5f, 1});
        rt->setSizeDelta({0, size});
        // Rows go down from the content's top edge, so a row at offset 330 sits at y -330.
        rt->setAnchoredPosition({0, -pos});
    } else {
        rt->setAnchors({0, 0}, {0, 1});
        rt->setPivot({0, 0.5f});
        rt->setSizeDelta({size, 0});
        rt->setAnchoredPosition({pos, 0});
    }
}

void RecyclingList::refresh() {
    if (!contentRect()) return;
    auto [first, last] = visibleRange();
    // Rows whose objects went away (scene unload) are forgotten; rows out of view are parked.
    for (size_t k = active_.size(); k-- > 0;) {
        const Slot& s = active_[k];
        if (!s.row) {
            active_[k] = active_.back();
            active_.pop_back();
        } else if (s.index < first || s.index > last) {
            parkAt(k);
        }
    }
    if (first < 0) return;
    for (int i = first; i <= last; ++i) {
        if (isActive(i)) continue;
        const int kind = kindOf(i);
        GameObject* row = takeRow(kind);
        if (!row) return;
        place(row, i);
        row->setActive(true);
        active_.push_back({i, kind, row});
        // The row is placed, active and listed by now, so bindRow can find it through rowAt().
        if (bindRow) bindRow(row, i);
    }
}

}  // namespace engine::ui
