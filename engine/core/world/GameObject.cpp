/*
 * Attaches components, spreads the active state down the transform tree and hands destruction to
 * the World. An object is active in the hierarchy when its own flag and its parent's state both
 * are. A change of that state runs the component callbacks first and then goes on to the children.
 * Those callbacks may change components or the state itself, so it is read again after them.
 */
#include "engine/core/world/GameObject.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
void markStartsDue() {
    if (App* app = App::current()) app->world().markStartsDue();
}
}  // namespace

GameObject* GameObject::create(const std::string& name) { return createWith<Transform>(name); }

GameObject::GameObject(std::string name) { name_ = std::move(name); }

GameObject::~GameObject() = default;

Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before awake(), which may already ask for its object or start routines.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    World::structureChanged();
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        raw->awake();
        // awake() may have disabled the component, requested its destruction, deactivated the
        // object or already caused onEnable(), so each is checked again.
        if (raw->enabled_ && !raw->destroyRequested_ && activeInHierarchy_ && !raw->enabledCalled_) {
            raw->enabledCalled_ = true;
            raw->onEnable();
        }
    }
    if (raw->isBehaviour() && App::current()) App::get().world().queueStart(raw);
    return raw;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->parent();
    // A root counts as having an active parent. Under an inactive parent only the flag changes,
    // and no callback runs until the parent is activated.
    refreshActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Children depend on this result, so when it is unchanged the whole subtree can be left alone.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Walked by index with the size read each time, because a callback may attach components
        // and so move the vector's storage.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyRequested_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->awake();
            }
            if (!activeInHierarchy_) return;  // awake deactivated us again
            if (c->enabled_ && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                if (!c->started_) markStartsDue();
                c->onEnable();
            }
        }
    } else {
        auto* app = App::current();
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
            // Done for disabled components too, since their routines keep running while the object
            // is active; setEnabled() has no such step.
            if (app) app->routines().stopAll(c);
        }
    }
    // Passes the field instead of the value computed above, as a callback may have switched the
    // object back.
    for (size_t i = 0; i < transform_->children_.size(); ++i)
        transform_->children_[i]->gameObject()->refreshActiveInHierarchy(activeInHierarchy_);
}

int GameObject::sceneId() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    // The root's id counts for the whole tree; ids stored on children are not consulted.
    return t->gameObject()->sceneId_;
}

std::string GameObject::toString() const { return name_ + " (GameObject)"; }

void destroy(Object* object, float delay) {
    if (!object || !App::current()) return;
    auto& app = App::get();
    // The deadline is in scaled game time: at time 10 a delay of 2 gives 12.
    app.world().requestDestroy(object, app.time().time + delay);
}

void dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform();
    while (root->parent()) root = root->parent();
    if (root != object->transform()) Log::warning("dontDestroyOnLoad only works for root objects; keeping its root");
    // Marking the root keeps the entire tree, because sceneId() reads the id there.
    root->gameObject()->sceneId_ = World::kPersistentScene;
}

int GameObject::childObjectCount() const { return transform_ ? transform_->childCount() : 0; }

GameObject* GameObject::childObject(int index) const { return transform_->getChild(index)->gameObject(); }

GameObject* GameObject::parentObject() const {
    Transform* p = transform_ ? transform_->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

}  // namespace engine
