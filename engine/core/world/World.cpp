/*
 * Owns the game objects and drives their lives: starting components, running the update passes,
 * and destroying. New objects enter through adopt, and components wait in pendingStarts_ until
 * runStarts finds them enabled. Destroy requests gather in pendingDestroys_ until flushDestroys
 * hands them to destroyComponentNow or destroyNow. Handlers may add objects, components or
 * requests, so the loops that call them go by index or work on a list taken out of the member
 * first.
 */
#include "engine/core/world/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

World::World() { structureChanged(); }
World::~World() {
    destroyAll();
    structureChanged();
}

GameObject* World::adopt(GameObject* go) {
    World& w = App::get().world();
    go->sceneId_ = w.activeSceneId_;
    w.objects_.emplace_back(go);
    structureChanged();
    return go;
}

void World::queueStart(Component* c) {
    pendingStarts_.emplace_back(c);
    startsDue_ = true;
}

void World::requestDestroy(Object* object, double dueTime) {
    if (!object) return;
    pendingDestroys_.push_back({Ref<Object>(object), dueTime});
}

// Destroys whatever is due at now. Handlers may ask for more destroys, so it repeats for up to 16
// rounds; anything still queued then waits for the next call.
void World::flushDestroys(double now) {
    for (int guard = 0; guard < 16 && !pendingDestroys_.empty(); ++guard) {
        std::vector<Pending> due;
        std::vector<Pending> later;
        for (auto& p : pendingDestroys_) {
            if (!p.target) continue;
            (p.due <= now ? due : later).push_back(p);
        }
        // Replaced before any handler runs, so new requests land in the fresh list and are seen by
        // the next round.
        pendingDestroys_ = std::move(later);
        if (due.empty()) break;
        std::vector<GameObject*> roots;
        for (auto& p : due) {
            Object* o = p.target.get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                go->destroyRequested_ = true;
                roots.push_back(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                destroyComponentNow(c);
            }
        }
        if (!roots.empty()) destroyNow(std::move(roots));
    }
}

// Disables the component, stops its routines, calls onDestroy if it had awoken, then frees it by
// erasing it from its owner; c dangles after that.
void World::destroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (!go || c->destroyed_) return;
    if (c == go->transform()) {
        Log::warning("a transform cannot be destroyed on its own");
        return;
    }
    structureChanged();
    c->destroyRequested_ = true;
    if (c->enabledCalled_) {
        // Cleared before the call, so a handler that leads back here cannot trigger onDisable
        // twice.
        c->enabledCalled_ = false;
        c->onDisable();
    }
    App::get().routines().stopAll(c);
    c->destroyed_ = true;
    if (c->awoken_) c->onDestroy();
    auto& v = go->components_;
    v.erase(std::remove_if(v.begin(), v.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
            v.end());
    structureChanged();
}

// Tears down whole trees in steps: components are disabled, parents first; then onDestroy runs
// with children before parents; then links are cut and memory is freed. Freeing last keeps the
// doomed objects reachable while handlers run.
void World::destroyNow(std::vector<GameObject*> roots) {
    structureChanged();
    // Gather whole subtrees, children after their parents.
    std::vector<GameObject*> all;
    std::unordered_set<GameObject*> seen;
    // Pushed in reverse so they pop in order: roots A, B are stacked as B, A and A comes off
    // first.
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // A root listed twice, or lying under another root, is taken once.
        if (!seen.insert(g).second) continue;
        all.push_back(g);
        auto& kids = g->transform()->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    auto& routines = App::get().routines();
    for (GameObject* g : all) {
        g->destroyRequested_ = true;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->destroyRequested_ = true;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
            routines.stopAll(c);
        }
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* g = *it;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            // The transform's own onDestroy is skipped, since its links are cut below.
            if (c->awoken_ && c != g->transform()) c->onDestroy();
        }
    }
    // Detach the roots from any surviving parent, then free everything.
    for (GameObject* g : all) {
        Transform* t = g->transform();
        // A doomed parent clears its own child list, so just a surviving one needs the erase.
        if (t->parent_ && !seen.count(t->parent_->gameObject())) {
            auto& v = t->parent_->children_;
            v.erase(std::remove(v.begin(), v.end(), t), v.end());
        }
        t->parent_ = nullptr;
        t->children_.clear();
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::unique_ptr<GameObject>& p) { return seen.count(p.get()) > 0; }),
                   objects_.end());
    structureChanged();
}

// Takes the scene's roots, and their children go with them. Persistent objects answer
// kPersistentScene instead, so they stay. The roots are collected first because destroyNow edits
// objects_.
void World::destroyScene(int sceneId) {
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (!go->transform()->parent() && go->sceneId() == sceneId) roots.push_back(go.get());
    if (!roots.empty()) destroyNow(std::move(roots));
}

void World::destroyAll() {
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (!go->transform()->parent()) roots.push_back(go.get());
    // destroyNow needs the App for its routines; with none current, the objects are freed without
    // their handlers.
    if (!roots.empty() && App::current()) destroyNow(std::move(roots));
    objects_.clear();
    structureChanged();
    pendingDestroys_.clear();
    pendingStarts_.clear();
}

// Scans in creation order and returns the first match; inactive objects are passed over.
GameObject* World::find(const std::string& name) const {
    for (auto& go : objects_)
        if (!go->isDestroyRequested() && go->activeInHierarchy() && go->name() == name) return go.get();
    return nullptr;
}

void World::runStarts() {
    // The components left waiting are on inactive objects or switched off: nothing to start until
    // one of them is enabled.
    if (pendingStarts_.empty() || !startsDue_) return;
    startsDue_ = false;
    // The scratch list is reused so that components waiting to be enabled cost nothing per frame;
    // a start that runs starts again (a scene load inside start) takes a list of its own.
    std::vector<Ref<Component>> nested;
    std::vector<Ref<Component>>& pending = runningStarts_ ? nested : startScratch_;
    const bool outer = !runningStarts_;
    runningStarts_ = true;
    pending.clear();
    // Swapped out, so components queued by a start() wait in pendingStarts_ for the next run.
    pending.swap(pendingStarts_);
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (!c || c->started_ || c->destroyRequested_) continue;
        if (!c->isActiveAndEnabled()) {
            pendingStarts_.push_back(ref);  // starts when it is first enabled
            continue;
        }
        // Set before the call, so a component queued twice still starts once, even if start() runs
        // starts again.
        c->started_ = true;
        c->start();
    }
    pending.clear();
    if (outer) runningStarts_ = false;
}

// One pass of update or lateUpdate over the started, enabled behaviours.
void World::runBehaviours(void (Component::*phase)()) {
    // objects_ can grow during the pass. New objects are visited too, but components not yet
    // started are skipped.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (!go->activeInHierarchy_ || go->destroyRequested_) continue;
        for (size_t j = 0; j < go->components_.size(); ++j) {
            Component* c = go->components_[j].get();
            if (!c->started_ || !c->enabled_ || c->destroyRequested_ || !c->isBehaviour()) continue;
            (c->*phase)();
            if (!go->activeInHierarchy_) break;
        }
    }
}

void World::updateAll() { runBehaviours(&Component::update); }

void World::lateUpdateAll() { runBehaviours(&Component::lateUpdate); }

void World::applicationPauseAll(bool paused) {
    // By index and by handle: a handler may create objects or destroy its own.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go->isDestroyRequested() || !go->activeInHierarchy()) continue;
        for (size_t j = 0; j < go->components_.size(); ++j) {
            Ref<Component> c(go->components_[j].get());
            if (c && !c->isDestroyRequested() && c->isActiveAndEnabled() && c->isBehaviour())
                c->onApplicationPause(paused);
        }
    }
}

// Unlike the other passes, this reaches inactive objects and disabled components as well.
void World::quitAll() {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        for (size_t j = 0; j < go->components_.size(); ++j) go->components_[j]->onApplicationQuit();
    }
}

}  // namespace engine
