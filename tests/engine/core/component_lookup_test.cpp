/*
 * Compares lookups that remember earlier answers with plain recomputation or fixed expectations,
 * to catch an answer that outlives a change. The three tables share one pattern: build a small
 * world, ask once so there is something to remember, apply the row's change, step the App, and ask
 * again. Component lookups are held against dynamic_cast, the main camera against a scan of the
 * world, and the UI walk against expected alpha, clipping and item counts. Each row builds its own
 * App, so no world carries over to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FrameRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RectMask2D.h"

using namespace engine;

namespace {

// Shapes a remembered cast must get right: a base, a second base (its pointer shifted), a class
// two steps down, and one that is none of them.
struct Listener {
    // The virtual destructor makes Listener polymorphic, which the dynamic_cast from Listener back
    // to Heard needs.
    virtual ~Listener() = default;
    int heard = 0;
};
struct Plain : Component {};
// Component comes first and Listener second, so a Listener pointer to this object differs from its
// Component pointer. A lookup that reused the address unshifted would return a wrong pointer.
struct Heard : Component, Listener {
    double pad = 0;
};
struct HeardLoud : Heard {};
struct Other : Component {};

// The reference answer: each component is cast afresh, in the object's own order, leaving out
// those already marked for destruction. The object's active state plays no part, so a switched-off
// object still yields its components.
template <class T>
std::vector<T*> byDynamicCast(const GameObject* go) {
    std::vector<T*> out;
    for (auto& c : go->components())
        if (!c->isDestroyRequested())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void expectSameAsDynamicCast(const GameObject* go, const std::string& row) {
    // Vectors of pointers are compared, so order and exact addresses count as well as the number
    // found.
    EXPECT_EQ(go->getComponents<T>(), byDynamicCast<T>(go)) << row;
    const auto all = byDynamicCast<T>(go);
    EXPECT_EQ(go->getComponent<T>(), all.empty() ? nullptr : all.front()) << row;
}

TEST(ComponentLookup, RememberedCastsAnswerAsDynamicCast) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> change;
    };
    const Case cases[] = {
        {"as made", [](GameObject*) {}},
        {"one added", [](GameObject* go) { go->addComponent<HeardLoud>(); }},
        {"the first listener destroyed", [](GameObject* go) { destroy(go->getComponent<Heard>()); }},
        {"all listeners destroyed",
         [](GameObject* go) {
             // HeardLoud derives from Heard, so this destroys both listeners, not just the plain
             // one.
             for (auto* h : go->getComponents<Heard>()) destroy(h);
         }},
        {"object switched off", [](GameObject* go) { go->setActive(false); }},
    };
    for (const Case& row : cases) {
        App app;
        // Two objects of the same classes: a shift learnt on one is applied to the other.
        GameObject* objects[2];
        for (auto*& go : objects) {
            go = GameObject::create("o");
            go->addComponent<Plain>();
            go->addComponent<Heard>();
            go->addComponent<Other>();
            go->addComponent<HeardLoud>();
        }
        // Asked before the change, so that the lookups after it meet casts already learnt on these
        // classes.
        for (auto* go : objects) {
            expectSameAsDynamicCast<Listener>(go, row.name);
            expectSameAsDynamicCast<Heard>(go, row.name);
        }
        // Only the second object changes; the first keeps its four components and shows that a
        // change does not leak across.
        row.change(objects[1]);
        app.step();
        for (auto* go : objects) {
            expectSameAsDynamicCast<Listener>(go, row.name);
            expectSameAsDynamicCast<Heard>(go, row.name);
            expectSameAsDynamicCast<HeardLoud>(go, row.name);
            expectSameAsDynamicCast<Other>(go, row.name);
            expectSameAsDynamicCast<Camera>(go, row.name);
            expectSameAsDynamicCast<Component>(go, row.name);
        }
        // The second base's pointer is shifted, and the fields read through it are the object's.
        if (auto* l = objects[0]->getComponent<Listener>()) {
            l->heard = 7;
            EXPECT_EQ(dynamic_cast<Heard*>(l)->heard, 7) << row.name;
        }
    }
}

// What the main camera was before it was remembered: every camera of the world looked at.
Camera* mainByScan() {
    // Holds the fallback: the first enabled camera without the tag. A tagged one returns at once,
    // wherever it comes in the scan, and with neither the answer is null.
    Camera* first = nullptr;
    for (Camera* c : findObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

TEST(ComponentLookup, MainCameraFollowsEveryChangeOfTheWorld) {
    struct Scene {
        GameObject* early;   // made first, its camera added last
        Camera* plain;
        Camera* tagged;
        GameObject* holder;  // the tagged camera's
    };
    struct Case {
        const char* name;
        std::function<Camera*(Scene&)> change;  // the camera main() must answer after it
    };
    const Case cases[] = {
        {"the tagged one", [](Scene& s) { return s.tagged; }},
        {"tag taken off", [](Scene& s) { s.holder->tag.clear(); return s.plain; }},
        {"tagged object off", [](Scene& s) { s.holder->setActive(false); return s.plain; }},
        {"tagged camera disabled", [](Scene& s) { s.tagged->setEnabled(false); return s.plain; }},
        {"tagged camera destroyed", [](Scene& s) { destroy(s.tagged); return s.plain; }},
        {"tagged object destroyed", [](Scene& s) { destroy(s.holder); return s.plain; }},
        {"a camera added to the first object",
         [](Scene& s) {
             s.holder->tag.clear();
             // The early object was made first, so its camera wins over the plain one although it
             // was added later: the order follows the objects, not the time a camera was added.
             return s.early->addComponent<Camera>();
         }},
        {"every camera gone",
         [](Scene& s) {
             destroy(s.holder);
             destroy(s.plain);
             return static_cast<Camera*>(nullptr);
         }},
    };
    for (const Case& row : cases) {
        App app;
        Scene s;
        s.early = GameObject::create("early");
        s.plain = GameObject::create("plain")->addComponent<Camera>();
        s.holder = GameObject::create("Main Camera");
        s.holder->tag = "MainCamera";
        s.tagged = s.holder->addComponent<Camera>();
        app.step();
        EXPECT_EQ(Camera::main(), s.tagged) << row.name;  // remembered before the change
        Camera* want = row.change(s);
        app.step();
        EXPECT_EQ(Camera::main(), want) << row.name;
        EXPECT_EQ(Camera::main(), mainByScan()) << row.name;
        {
            // Another world in front: its cameras only.
            App inner;
            // The new App becomes the current world and has no cameras yet, so the outer world's
            // remembered camera must not show through. Once inner is gone, the outer answer has to
            // return.
            EXPECT_EQ(Camera::main(), nullptr) << row.name;
            Camera* own = GameObject::create("inner")->addComponent<Camera>();
            EXPECT_EQ(Camera::main(), own) << row.name;
        }
        EXPECT_EQ(Camera::main(), want) << row.name;
    }
}

// The UI walk takes groups, masks and nested canvases from each object as it is in that frame.
TEST(ComponentLookup, UiWalkSeesComponentsAddedAndRemovedBetweenFrames) {
    struct Case {
        const char* name;
        std::function<void(GameObject* panel, GameObject* leaf)> change;
        // Group alphas multiply down the tree: 0.5 on the panel and 0.5 from a second group give
        // 0.25. A leaf group that ignores its parents gives its own 0.8, not 0.4.
        float alpha;   // of the leaf's image
        // The mask sits on the panel, so the leaf stays clipped even as a canvas of its own, and
        // loses its clip when the mask is destroyed.
        bool clipped;  // the leaf's image
        // Counts the panel's image and the leaf's. In rows with 1 the leaf's image is not
        // collected, so their alpha and clipped values are never compared.
        size_t items;
    };
    const Case cases[] = {
        {"as made", [](GameObject*, GameObject*) {}, 0.5f, true, 2},
        {"group switched off", [](GameObject* p, GameObject*) { p->getComponent<ui::CanvasGroup>()->setEnabled(false); },
         1.f, true, 2},
        {"group destroyed", [](GameObject* p, GameObject*) { destroy(p->getComponent<ui::CanvasGroup>()); }, 1.f, true, 2},
        {"a second group added",
         [](GameObject* p, GameObject*) { p->addComponent<ui::CanvasGroup>()->alpha = 0.5f; }, 0.25f, true, 2},
        {"a group on the leaf that ignores those above",
         [](GameObject*, GameObject* l) {
             auto* g = l->addComponent<ui::CanvasGroup>();
             g->alpha = 0.8f;
             g->ignoreParentGroups = true;
         },
         0.8f, true, 2},
        {"mask destroyed", [](GameObject* p, GameObject*) { destroy(p->getComponent<ui::RectMask2D>()); }, 0.5f, false, 2},
        {"leaf switched off", [](GameObject*, GameObject* l) { l->setActive(false); }, 0.f, false, 1},
        {"leaf's image destroyed", [](GameObject*, GameObject* l) { destroy(l->getComponent<ui::Image>()); }, 0.f, false,
         1},
        {"leaf made a canvas of its own order",
         [](GameObject*, GameObject* l) { l->addComponent<ui::Canvas>()->overrideSorting = true; }, 0.5f, true, 2},
    };
    for (const Case& row : cases) {
        App app;
        auto* root = GameObject::createWith<RectTransform>("Canvas");
        root->addComponent<ui::Canvas>();
        auto* panel = GameObject::createWith<RectTransform>("Panel");
        panel->transform()->setParent(root->transform(), false);
        panel->addComponent<ui::Image>();
        panel->addComponent<ui::CanvasGroup>()->alpha = 0.5f;
        panel->addComponent<ui::RectMask2D>();
        auto* leaf = GameObject::createWith<RectTransform>("Leaf");
        leaf->transform()->setParent(panel->transform(), false);
        auto* image = leaf->addComponent<ui::Image>();
        app.step();
        // Collecting once before the change gives the walk a chance to remember components that
        // the row then alters.
        ASSERT_EQ(ui::FrameRenderer::collect().size(), 2u) << row.name;
        row.change(panel, leaf);
        app.step();
        const auto items = ui::FrameRenderer::collect();
        EXPECT_EQ(items.size(), row.items) << row.name;
        for (const auto& item : items) {
            if (item.graphic != image) continue;
            EXPECT_FLOAT_EQ(item.alpha, row.alpha) << row.name;
            EXPECT_EQ(item.clip.has_value(), row.clipped) << row.name;
        }
    }
}

}  // namespace
