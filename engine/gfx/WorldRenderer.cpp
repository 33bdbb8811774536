#include "engine/gfx/WorldRenderer.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/world/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"

namespace engine {

namespace {
void walk(GameObject* go, std::vector<SpriteRenderer*>& out) {
    if (!go->activeInHierarchy() || go->isDestroyRequested()) return;
    for (auto* s : go->getComponents<SpriteRenderer>())
        if (s->enabled() && s->sprite) out.push_back(s);
    for (Transform* t : go->transform()->children()) walk(t->gameObject(), out);
}
}  // namespace

std::vector<SpriteRenderer*> WorldRenderer::drawOrder() {
    std::vector<SpriteRenderer*> out;
    App* app = App::current();
    if (!app) return out;
    for (auto& go : app->world().objects())
        if (go->transform() && !go->transform()->parent()) walk(go.get(), out);
    // Stable: equal layer and order keep hierarchy order.
    std::stable_sort(out.begin(), out.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
        int la = a->sortingLayerIndex(), lb = b->sortingLayerIndex();
        if (la != lb) return la < lb;
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

namespace {
// The over-UI sprites the frame's first pass found, drawn by its second (no game code runs
// between the two, so none is destroyed in between).
std::vector<SpriteRenderer*>& overUiSprites() {
    static std::vector<SpriteRenderer*> kept;
    return kept;
}
}  // namespace

void WorldRenderer::draw(Renderer& renderer, bool overUi) {
    std::vector<SpriteRenderer*>& later = overUiSprites();
    Camera* cam = Camera::main();
    if (overUi) {
        if (cam)
            for (SpriteRenderer* s : later) s->draw(renderer, *cam);
        later.clear();
        return;
    }
    later.clear();
    if (!cam) return;  // a UI-only scene
    for (SpriteRenderer* s : drawOrder()) {
        if (s->sortingLayerName == kOverUiLayer) later.push_back(s);
        else s->draw(renderer, *cam);
    }
}

}  // namespace engine
