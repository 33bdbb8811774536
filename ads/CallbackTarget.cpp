/*
 * Records a scene id or a weak reference to an object's lifetime, so that alive() can later tell
 * whether a callback may still run.
 */
#include "ads/CallbackTarget.h"

#include "engine/core/App.h"
#include "engine/core/world/Object.h"

CallbackTarget CallbackTarget::activeScene() {
    CallbackTarget t;
    if (engine::App* app = engine::App::current()) t.sceneId_ = app->world().activeSceneId();
    return t;
}

CallbackTarget CallbackTarget::object(const engine::Object* owner) {
    if (!owner) return activeScene();
    CallbackTarget t;
    t.owned_ = true;
    t.owner_ = owner->lifetime();
    return t;
}

bool CallbackTarget::alive() const {
    if (owned_) return !owner_.expired();
    engine::App* app = engine::App::current();
    // Scene-bound callbacks also count as dead while the application quits, even if their scene is
    // still active.
    return app && !app->isQuitting() && app->world().activeSceneId() == sceneId_;
}

std::string CallbackTarget::describe() const {
    return owned_ ? std::string("its object") : "scene #" + std::to_string(sceneId_);
}
