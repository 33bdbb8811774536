/*
 * Flattens the canvases into a list of draw items, back to front, and draws them over the world.
 * collect() refreshes each canvas and walks its objects, carrying the group state and clip down to
 * every graphic; the event system reads the same list backwards to find what a touch hits.
 * drawUi() then draws the items, fitting the over-UI part of the world in at its place among the
 * canvases.
 */
#include "engine/ui/FrameRenderer.h"

#include "engine/core/ScratchList.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/world/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/WorldRenderer.h"
#include "engine/io/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/RectMask2D.h"

namespace engine::ui {

namespace {

// No value means unclipped, while rects that do not meet give an empty rect, which hides
// everything. Spans 0 to 10 and 20 to 30 give a start of 20 and a width of max(0, 10 - 20) = 0.
std::optional<Rect> intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

struct Walker {
    std::vector<DrawItem>& out;
    Canvas* canvas;

    // State and clip are passed by value, so what one child folds in does not reach its siblings.
    // An object is added before its children, which puts the children in front.
    void visit(GameObject* go, CanvasGroup::State state, std::optional<Rect> clip, bool top) {
        if (!go->activeInHierarchy()) return;
        // Two passes over the components, no lists made: the groups fold in before any graphic
        // is taken, and the masks clip the children only.
        const auto& comps = go->components();
        for (const auto& comp : comps) {
            Component* c = comp.get();
            if (c->isDestroyRequested() || !c->enabled()) continue;
            // The canvas that starts the walk is exempt through top; otherwise its own pass would
            // end at once.
            if (auto* nested = componentCast<Canvas>(c); nested && !top && nested->overrideSorting)
                return;  // drawn in its own pass
            if (auto* g = componentCast<CanvasGroup>(c)) state = g->apply(state);
        }
        std::optional<Rect> inner = clip;
        for (const auto& comp : comps) {
            Component* c = comp.get();
            if (c->isDestroyRequested() || !c->enabled()) continue;
            if (auto* g = componentCast<Graphic>(c))
                out.push_back({g, canvas, state.alpha, state.interactable, state.blocksRaycasts, clip});
            if (auto* m = componentCast<RectMask2D>(c))
                inner = intersect(inner, m->clipRect());
        }
        clip = inner;
        // By index: nothing here runs game code, but a changed list must not crash the walk.
        const auto& children = go->transform()->children();
        for (size_t i = 0; i < children.size(); ++i) visit(children[i]->gameObject(), state, clip, false);
    }
};

std::string findFontDir() {
    namespace fs = std::filesystem;
    // With an error code, a folder that cannot be read counts as not found instead of throwing.
    std::error_code ec;
    for (const std::string& dir : {Paths::defaultAssetsDir() + "/fonts", std::string("assets/fonts"),
                                   std::string("/usr/share/fonts/truetype/noto")})
        if (fs::exists(dir + "/NotoSans-Regular.ttf", ec)) return dir;
    return {};
}

}  // namespace

std::vector<DrawItem> FrameRenderer::collect() {
    std::vector<DrawItem> out;
    collect(out);
    return out;
}

void FrameRenderer::collect(std::vector<DrawItem>& out) {
    out.clear();
    struct CollectCanvases;
    ScratchList<Canvas*, CollectCanvases> scratch;
    std::vector<Canvas*>& canvases = scratch.get();
    Canvas::drawOrder(canvases);
    for (Canvas* c : canvases) {
        // Refreshed before the walk, so that the mask rects and graphics are read with the canvas
        // already fitted to the screen.
        c->refresh();
        CanvasGroup::State above;
        std::optional<Rect> clip;
        // The walk starts at the canvas, so the groups and masks above it have to be gathered
        // separately.
        if (Transform* p = c->transform()->parent()) {
            // A nested canvas with its own order still fades and clips with what holds it.
            above = CanvasGroup::resolve(p->gameObject());
            for (Transform* t = p; t; t = t->parent())
                t->gameObject()->forEachComponent<RectMask2D>([&](RectMask2D* m) {
                    if (m->enabled()) clip = intersect(clip, m->clipRect());
                });
        }
        Walker w{out, c};
        w.visit(c->gameObject(), above, clip, true);
    }
}

void FrameRenderer::drawUi(Renderer& renderer) {
    bool clipped = false;
    bool overUiDrawn = false;
    // Runs at most once per call, either before the first item of a high enough canvas or after
    // all items. It lifts the clip first, or the last item's mask would cut the world drawing.
    const auto drawOverUi = [&] {
        if (overUiDrawn) return;
        overUiDrawn = true;
        if (clipped) renderer.setClip(std::nullopt);
        clipped = false;
        WorldRenderer::draw(renderer, true);
    };
    for (const DrawItem& item : collect()) {
        // Tested before the skips below, so even an invisible item on such a canvas settles the
        // place. A canvas with its own pass uses its own sortingOrder, so this agrees with the
        // draw order.
        if (item.canvas && item.canvas->sortingOrder >= WorldRenderer::kOverUiCanvasOrder) drawOverUi();
        if (item.clip && (item.clip->width <= 0 || item.clip->height <= 0)) continue;
        if (item.alpha <= 0) continue;
        // Also called for an unclipped item after a clipped one, where the empty value removes the
        // old clip.
        if (item.clip || clipped) renderer.setClip(item.clip);
        clipped = item.clip.has_value();
        // A graphic that throws is logged and loses its own drawing; the items after it still
        // draw.
        try {
            item.graphic->draw(renderer, {item.alpha, item.clip});
        } catch (const std::exception& e) {
            Log::error("ui: drawing '" + item.graphic->name() + "' failed: " + e.what());
        } catch (...) {
            Log::error("ui: drawing '" + item.graphic->name() + "' failed");
        }
    }
    if (clipped) renderer.setClip(std::nullopt);
    clipped = false;
    drawOverUi();
}

void FrameRenderer::draw(Renderer& renderer, Color clear) {
    renderer.setReferenceSize(Screen::current().size());
    Camera* cam = Camera::main();
    // The main camera's background colour wins over the given one when that camera clears.
    renderer.beginFrame(cam && cam->clearsBackground ? cam->backgroundColor : clear);
    WorldRenderer::draw(renderer);
    drawUi(renderer);
}

void FrameRenderer::useDefaultFonts(Renderer& renderer) {
    std::string dir = findFontDir();
    if (dir.empty()) {
        Log::warning("ui: NotoSans fonts not found in the assets; texts are not drawn");
        return;
    }
    renderer.setFontFiles(dir + "/NotoSans-Regular.ttf", dir + "/NotoSans-Bold.ttf");
}

Renderer* FrameRenderer::measurer() {
    // Measuring needs fonts but no picture: a one-pixel surface does.
    static std::unique_ptr<Renderer> r = [] {
        auto m = Renderer::createSoftware(1, 1);
        if (m) useDefaultFonts(*m);
        return m;
    }();
    return r.get();
}

}  // namespace engine::ui
