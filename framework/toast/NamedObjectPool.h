#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

// Reusable objects kept inactive in lists keyed by name. Objects that died meanwhile (with the
// scene they were parented to) are dropped, never handed out.
class NamedObjectPool {
public:
    using Factory = std::function<engine::GameObject*()>;

    void preallocate(const std::string& name, int count, const Factory& factory);
    // A pooled live object, else a new one from the factory (null when it makes none).
    engine::GameObject* use(const std::string& name, const Factory& factory);
    void recycle(engine::GameObject* object, const std::string& name);

    // Live objects waiting under a name.
    int available(const std::string& name);

private:
    void prune(std::vector<engine::Ref<engine::GameObject>>& list);
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> pools_;
};
