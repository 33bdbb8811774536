/*
 * Gathers the engine core's headers for game code and adds two free lookups by type, which forward
 * to the current App's world.
 */
#pragma once
// Everything game code needs from the engine core.
#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"
#include "engine/core/world/Component.h"
#include "engine/core/world/GameObject.h"
#include "engine/core/world/SceneManager.h"
#include "engine/core/world/Transform.h"
#include "engine/core/world/TypeName.h"
#include "engine/core/world/World.h"

namespace engine {

template <class T>
T* findObjectOfType(bool includeInactive = false) {
    // Tests current() first because App::get() aborts without an App; here the answer is null
    // instead.
    return App::current() ? App::get().world().findObjectOfType<T>(includeInactive) : nullptr;
}

template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    // An empty list without an App, so callers can loop over the result unchecked.
    return App::current() ? App::get().world().findObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
