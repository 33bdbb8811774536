#pragma once
// Everything game code needs from the engine core.
#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
T* findObjectOfType(bool includeInactive = false) {
    return App::current() ? App::get().world().findObjectOfType<T>(includeInactive) : nullptr;
}

template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    return App::current() ? App::get().world().findObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
