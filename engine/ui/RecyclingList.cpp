/*
 * Shows a long list with few row objects by moving them between indices as the content scrolls.
 * start() subscribes to the scroller and sizes its content; scroll events, lateUpdate() and
 * changes to the list lead to refresh(), which compares visibleRange() with active_. Rows outside
 * the range are parked, and indices without a row take a parked one or a new one from rowFactory,
 * which is placed and then bound. Spare rows wait inactive in parked_.
 */
#include "engine/ui/RecyclingList.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

ScrollRect* RecyclingList::scroller() const {
    if (ScrollRect* s = scrollRect.get()) return s;
    return getComponent<ScrollRect>();
}

RectTransform* RecyclingList::contentRect() const {
    ScrollRect* s = scroller();
    return s ? s->content.get() : nullptr;
}

float RecyclingList::viewLength() const {
    ScrollRect* s = scroller();
    RectTransform* v = s ? s->viewRect() : nullptr;
    if (!v) return 0;
    return vertical ? v->rect().height : v->rect().width;
}

float RecyclingList::totalLength() const {
    if (count_ <= 0) return 0;
    // No gap follows the last row: 5 rows of 100 with spacing 10 give 5 * 110 - 10 = 540.
    return count_ * stride() - spacing;
}

float RecyclingList::scrollOffset() const {
    RectTransform* c = contentRect();
    if (!c) return 0;
    return vertical ? c->anchoredPosition().y : -c->anchoredPosition().x;
}

void RecyclingList::start() {
    if (ScrollRect* s = scroller()) {
        // Remembers who issued the token, so onDestroy() unsubscribes there even if scrollRect is
        // pointed elsewhere later.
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

void RecyclingList::lateUpdate() { refresh(); }

void RecyclingList::layoutContent() {
    RectTransform* c = contentRect();
    if (!c) return;
    Vector2 pos = c->anchoredPosition();
    if (vertical) {
        c->setAnchors({0, 1}, {1, 1});
        // A pivot on the starting edge makes offset 0 the list's start and lets the content grow
        // away from it.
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

void RecyclingList::setItemCount(int count) {
    if (count < 0) {
        Log::warning("RecyclingList '" + name() + "': negative item count taken as 0");
        count = 0;
    }
    count_ = count;
    layoutContent();
    // Keep the scroll inside the new length.
    if (RectTransform* c = contentRect()) {
        // With 540 of rows in a view of 300 the offset may reach 240; a list shorter than its view
        // stays at 0.
        float maxOffset = std::max(0.f, totalLength() - viewLength());
        float off = std::clamp(scrollOffset(), 0.f, maxOffset);
        Vector2 p = c->anchoredPosition();
        if (vertical) p.y = off;
        else p.x = -off;
        c->setAnchoredPosition(p);
    }
    reloadData();
}

void RecyclingList::reloadData() {
    // Indices are copied first because park() erases from active_, which would break a loop over
    // it.
    std::vector<int> indices;
    for (auto& [i, row] : active_) indices.push_back(i);
    for (int i : indices) park(i);
    refresh();
}

void RecyclingList::jumpToIndex(int index) {
    RectTransform* c = contentRect();
    if (!c || count_ == 0) return;
    index = std::clamp(index, 0, count_ - 1);
    float maxOffset = std::max(0.f, totalLength() - viewLength());
    float off = std::clamp(index * stride(), 0.f, maxOffset);
    Vector2 p = c->anchoredPosition();
    if (vertical) p.y = off;
    else p.x = -off;
    c->setAnchoredPosition(p);
    if (ScrollRect* s = scroller()) s->stopMovement();
    refresh();
}

std::pair<int, int> RecyclingList::visibleRange() const {
    float st = stride();
    if (count_ <= 0 || st <= 0 || !contentRect()) return {-1, -1};
    float off = scrollOffset();
    float len = viewLength();
    // Stride 110, offset 150 and view 300 give floor(1.36) = 1 here and ceil(4.09) - 1 = 4 for the
    // last.
    int first = static_cast<int>(std::floor(off / st));
    // The row that ends exactly at the view's edge is out of view.
    int last = static_cast<int>(std::ceil((off + len) / st)) - 1;
    first = std::clamp(first, 0, count_ - 1);
    last = std::clamp(last, 0, count_ - 1);
    // A view of zero length on a row boundary would give last < first; one row is kept.
    if (last < first) last = first;
    return {first, last};
}

GameObject* RecyclingList::rowAt(int index) const {
    auto it = active_.find(index);
    return it == active_.end() ? nullptr : it->second.get();
}

void RecyclingList::park(int index) {
    auto it = active_.find(index);
    if (it == active_.end()) return;
    if (GameObject* row = it->second.get()) {
        row->setActive(false);
        parked_.push_back(row);
    }
    active_.erase(it);
}

GameObject* RecyclingList::takeRow() {
    while (!parked_.empty()) {
        Ref<GameObject> r = parked_.back();
        parked_.pop_back();
        // Parked rows may have been destroyed meanwhile; those are discarded and the next one
        // tried.
        if (GameObject* row = r.get(); row && !row->isDestroyRequested()) return row;
    }
    if (!rowFactory || factoryFailed_) return nullptr;
    GameObject* row = rowFactory();
    // place() casts the transform without a check, so other objects are refused here.
    if (!row || !dynamic_cast<RectTransform*>(row->transform())) {
        Log::error("RecyclingList '" + name() + "': the row template made no UI row; list left empty");
        // Stays set, so refresh() does not call the factory and log again every frame.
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
    float pos = index * stride();
    if (vertical) {
        rt->setAnchors({0, 1}, {1, 1});
        rt->setPivot({0.5f, 1});
        rt->setSizeDelta({0, rowHeight});
        rt->setAnchoredPosition({0, -pos});
    } else {
        rt->setAnchors({0, 0}, {0, 1});
        rt->setPivot({0, 0.5f});
        rt->setSizeDelta({rowWidth, 0});
        rt->setAnchoredPosition({pos, 0});
    }
}

void RecyclingList::refresh() {
    if (!contentRect()) return;
    // Rows whose objects went away (scene unload) are forgotten.
    for (auto it = active_.begin(); it != active_.end();)
        it = it->second ? std::next(it) : active_.erase(it);
    // An empty range is (-1, -1): each index is above last, so the rows are all parked before the
    // return below.
    auto [first, last] = visibleRange();
    std::vector<int> leaving;
    for (auto& [i, row] : active_)
        if (i < first || i > last) leaving.push_back(i);
    // Parking comes before filling, so rows that just left serve the indices coming in.
    for (int i : leaving) park(i);
    if (first < 0) return;
    for (int i = first; i <= last; ++i) {
        if (active_.count(i)) continue;
        GameObject* row = takeRow();
        if (!row) return;
        place(row, i);
        row->setActive(true);
        // Recorded before binding, so rowAt() already finds the row from inside bindRow.
        active_[i] = row;
        if (bindRow) bindRow(row, i);
    }
}

}  // namespace engine::ui
