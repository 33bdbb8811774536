#pragma once

namespace engine {
class GameObject;
}

// Where a finished toast object goes back.
class IToastCache {
public:
    virtual ~IToastCache() = default;
    virtual void backToCache(engine::GameObject* toast) = 0;
};
