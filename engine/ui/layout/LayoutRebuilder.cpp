/*
 * Gathers the active groups and fitters of a subtree once, then measures and applies the widths
 * before it does the same for the heights. That order lets wrapped text and flexible grids measure
 * their height against a final width.
 */
#include "engine/ui/layout/LayoutRebuilder.h"

#include <vector>

#include "engine/core/world/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine::ui {

namespace {
struct Node {
    LayoutGroup* group;
    ContentSizeFitter* fitter;
};

void gather(Transform* t, std::vector<Node>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    auto* g = go->getComponent<LayoutGroup>();
    auto* f = go->getComponent<ContentSizeFitter>();
    // A disabled component is left out, but the walk still goes on to the children.
    if (g && !g->enabled()) g = nullptr;
    if (f && !f->enabled()) f = nullptr;
    if (g || f) out.push_back({g, f});
    for (Transform* c : t->children()) gather(c, out);
}
}  // namespace

void LayoutRebuilder::forceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    std::vector<Node> nodes;  // pre-order: parents before children
    gather(root, nodes);
    for (int axis = 0; axis < 2; ++axis) {
        // Reversed pre-order visits children before parents, so a parent's sums read fresh child
        // totals.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            if (it->group) it->group->calculateLayoutInput(axis);
        for (auto& n : nodes) {
            // A fitter sizes the rect its own group then fills.
            if (n.fitter) n.fitter->setLayout(axis);
            if (n.group) n.group->setLayout(axis);
        }
    }
}

bool LayoutRebuilder::hasLayoutAbove(RectTransform* rect) {
    // Starts at the parent, so the rect's own layout does not count, and passes over plain objects
    // in between, as gather does on the way down.
    for (Transform* t = rect ? rect->parent() : nullptr; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (auto* g = go->getComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) return true;
        if (auto* f = go->getComponent<ContentSizeFitter>(); f && f->isActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace engine::ui
