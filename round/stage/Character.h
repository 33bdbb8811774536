#pragma once
#include <bitset>
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/SpriteRenderer.h"
#include "round/chart/ITick.h"
#include "round/stage/ISinger.h"

// A singer on the stage: an animated sprite that sings in eight directions, shows a miss pose in
// a tint and bounces to the beat. Every trigger and value is set only when its animator declares it.
class Character : public engine::Component, public ISinger, public ITick {
public:
    engine::Ref<engine::Animator> animator;
    std::shared_ptr<const engine::AnimationClip> idleClip;
    float idleSpeedScale = 1.f;
    std::shared_ptr<engine::Sprite> icon;
    std::shared_ptr<engine::Sprite> iconDie;
    float offsetShowCam = 1.f;
    engine::Ref<engine::Transform> footTranform;
    engine::Color colorChangeWhenMiss = engine::Color::rgb255(85, 40, 193);
    float idleSpeed = 1.f;
    engine::Ref<engine::SpriteRenderer> bodyRenderer;
    engine::Color baseColor = engine::Color::white();

    void Sing(int direction) override;
    void SingLongStart(int direction) override;
    void SingLongEnd(int direction) override;
    void MissNote(int direction) override;
    void Tick(int bpm) override;

    void Idle(int bpm);
    void ResetLongTriggers();
    // Left and right trade places while the run plays the opponent's part.
    int MapDirection(int direction) const;

    engine::Vector3 GetFootPosition() const;
    void SetPosition(engine::Vector3 point);
    engine::Vector3 GetCenterPosition() const;
    engine::Vector3 GetLeftPosition() const;
    engine::Vector3 GetRightPosition() const;
    engine::Vector3 GetBottomPosition() const;
    int GetSortingOrder() const;
    void SetSortingOrder(int order);
    // World bounds of the body; empty without a renderer or sprite.
    engine::Rect GetBounds() const;

    // The 33 trigger names in the order of their slots, then "IdleSpeed".
    enum class Pose { Sing, SingLongStart, SingLongEnd, MissNote };
    static const char* TriggerName(Pose pose, int direction);

protected:
    void awake() override;

private:
    static constexpr int kIdle = 32;
    static constexpr int kIdleSpeed = 33;
    static int slot(Pose pose, int direction) { return static_cast<int>(pose) * 8 + direction; }
    // Declared parameters, read once per controller.
    const std::bitset<34>& declared();
    void setIfDeclared(int slot, const char* name);
    // Sets the pose for the mapped direction, falling back to direction & 3 when asked.
    void pose(Pose pose, int direction, bool fallback);
    void setColor(engine::Color c);

    std::bitset<34> declared_;
    const engine::AnimatorController* declaredFor_ = nullptr;
    std::weak_ptr<const engine::AnimatorController> declaredLife_;
};
