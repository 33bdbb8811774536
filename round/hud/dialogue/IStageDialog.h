#pragma once
#include <functional>
#include <string>

// A stage object that plays a story dialogue instead of an animation; the round waits until the
// object goes inactive.
class IStageDialog {
public:
    virtual ~IStageDialog() = default;
    virtual void Load(const std::string& path, std::function<void()> onFinished) = 0;
};
