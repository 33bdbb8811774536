#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/gfx/SpriteRenderer.h"

// Shows the animator's current frame on a sprite renderer, once the animators have advanced.
class AnimatedSprite : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SpriteRenderer> target;
    float pixelsPerUnit = 100.f;
    engine::Vector2 pivot{0.5f, 0.5f};

    // Puts the current frame on the renderer now.
    void Refresh();
    // Appends the picture of every frame of the controller's clips.
    static void appendFrames(const engine::AnimatorController& controller, std::vector<std::string>& out);

protected:
    // Refreshed by its own step after the animators; the frame loop's behaviour passes skip it.
    bool isBehaviour() const override { return false; }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    engine::App* app_ = nullptr;
    int system_ = 0;
    std::string shown_;
    // The controller whose frames were read in, so the round never decodes a picture mid-play.
    const engine::AnimatorController* loaded_ = nullptr;
};
