#include "engine/ui/CanvasGroup.h"

#include "engine/core/ScratchList.h"
#include "engine/core/world/GameObject.h"
#include "engine/core/world/Transform.h"

namespace engine::ui {

CanvasGroup::State CanvasGroup::apply(const State& above) const {
    State base = ignoreParentGroups ? State{} : above;
    return {base.alpha * clamp01(alpha), base.interactable && interactable, base.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::State CanvasGroup::resolve(const GameObject* object) {
    // Collect from the object up, then fold from the top down.
    // Every selectable asks this every frame: the list is kept, and no lists are made per object.
    struct ResolveChain;
    ScratchList<const CanvasGroup*, ResolveChain> scratch;
    std::vector<const CanvasGroup*>& chain = scratch.get();
    chain.clear();
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        t->gameObject()->forEachComponent<CanvasGroup>([&](const CanvasGroup* g) {
            if (!g->enabled()) return;
            chain.push_back(g);
            stop = stop || g->ignoreParentGroups;
        });
        if (stop) break;
    }
    State s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = (*it)->apply(s);
    return s;
}

}  // namespace engine::ui
