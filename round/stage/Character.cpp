/*
 * Turns note, miss and beat calls into animator triggers, a sprite tint and a bounce speed.
 * Singing calls go through pose(), which maps the direction, looks its slot up in the cached set
 * of declared parameters and fires the matching name. Idle() brings back the normal colour and
 * fits the idle clip to the tempo. Placement works from the foot, while bounds and centre come
 * from the body sprite that awake() finds.
 */
#include "round/stage/Character.h"

#include <algorithm>
#include <array>
#include <string>

#include "framework/motion/AnimatorHandler.h"
#include "state/LevelController.h"
#include "state/config/GameConfig.h"

namespace {

using Type = engine::AnimatorControllerParameterType;

// Rows follow the order of Pose and columns the direction, matching slot(): MissNote3 is row 3,
// column 3, so bit 3 * 8 + 3 = 27. The enum, this table and slot() must change together.
constexpr std::array<std::array<const char*, 8>, 4> kNames{{
    {"Sing0", "Sing1", "Sing2", "Sing3", "Sing4", "Sing5", "Sing6", "Sing7"},
    {"SingLongStart0", "SingLongStart1", "SingLongStart2", "SingLongStart3", "SingLongStart4", "SingLongStart5",
     "SingLongStart6", "SingLongStart7"},
    {"SingLongEnd0", "SingLongEnd1", "SingLongEnd2", "SingLongEnd3", "SingLongEnd4", "SingLongEnd5", "SingLongEnd6",
     "SingLongEnd7"},
    {"MissNote0", "MissNote1", "MissNote2", "MissNote3", "MissNote4", "MissNote5", "MissNote6", "MissNote7"},
}};

bool swapped() {
    LevelController* level = LevelController::ins.get();
    return level && level->isSwapCharacter;
}

// A resting singer's animator is switched off once its idle pose has ended: a pose wakes it.
void fire(engine::Animator* animator, const char* trigger) {
    AnimatorHandler::EnableAnimator(animator, true);
    animator->setTrigger(trigger);
}

}  // namespace

const char* Character::TriggerName(Pose p, int direction) {
    if (direction < 0 || direction > 7) return nullptr;
    return kNames[static_cast<int>(p)][direction];
}

void Character::awake() {
    auto* renderer = gameObject()->getComponent<engine::SpriteRenderer>();
    if (!renderer) renderer = gameObject()->getComponentInChildren<engine::SpriteRenderer>(true);
    bodyRenderer = renderer;
    if (renderer) {
        // Taken before any miss tint is applied, since later poses return to this colour.
        baseColor = renderer->color;
        renderer->setEnabled(GameConfig::isShowCharacters > 0);
    }
    if (!animator) animator = gameObject()->getComponent<engine::Animator>();
}

const std::bitset<34>& Character::declared() {
    engine::Animator* a = animator.get();
    const auto* controller = a ? a->controller().get() : nullptr;
    // The controller can be swapped; a freed one could come back at the same address.
    if (controller == declaredFor_ && !declaredLife_.expired()) return declared_;
    declared_.reset();
    declaredFor_ = controller;
    declaredLife_.reset();
    // Without an animator or controller all bits stay clear, so code that tests a bit first never
    // reaches a null animator.
    if (!controller) return declared_;
    // Held weakly: it tells when the controller has died without keeping it alive.
    declaredLife_ = a->controller();
    for (int p = 0; p < 4; ++p)
        for (int d = 0; d < 8; ++d) declared_[p * 8 + d] = a->hasParameter(kNames[p][d], Type::Trigger);
    declared_[kIdle] = a->hasParameter("Idle", Type::Trigger);
    declared_[kIdleSpeed] = a->hasParameter("IdleSpeed", Type::Float);
    return declared_;
}

void Character::setIfDeclared(int s, const char* triggerName) {
    if (declared()[s]) fire(animator.get(), triggerName);
}

// Only the outer lanes of each set trade places: 0 with 3 and 4 with 7. Other values, out-of-range
// ones included, pass through unchanged.
int Character::MapDirection(int direction) const {
    if (!swapped()) return direction;
    switch (direction) {
        case 0: return 3;
        case 3: return 0;
        case 4: return 7;
        case 7: return 4;
        default: return direction;
    }
}

void Character::pose(Pose p, int direction, bool fallback) {
    const int d = MapDirection(direction);
    if (d >= 0 && d <= 7 && declared()[slot(p, d)]) {
        fire(animator.get(), kNames[static_cast<int>(p)][d]);
        return;
    }
    if (fallback && direction >= 4) {
        // The second set falls back to the first: 7 gives 7 & 3 = 3, or 0 when swapped. The lane
        // comes from the unmapped direction, so it is mapped once and not twice.
        const int lane = MapDirection(direction & 3);
        if (declared()[slot(p, lane)]) fire(animator.get(), kNames[static_cast<int>(p)][lane]);
        return;
    }
    // A pose in range that the animator does not declare ends silently; only a bad number is
    // reported.
    if (direction < 0 || direction > 7)
        engine::Log::warning("Character " + name() + ": no direction " + std::to_string(direction));
}

void Character::setColor(engine::Color c) {
    if (engine::SpriteRenderer* r = bodyRenderer.get()) r->color = c;
}

void Character::Sing(int direction) {
    pose(Pose::Sing, direction, true);
    setColor(baseColor);
}

void Character::SingLongStart(int direction) {
    // A long start or end still waiting to be taken would otherwise compete with the new one.
    ResetLongTriggers();
    pose(Pose::SingLongStart, direction, true);
    setColor(baseColor);
}

void Character::SingLongEnd(int direction) {
    ResetLongTriggers();
    pose(Pose::SingLongEnd, direction, true);
}

void Character::MissNote(int direction) {
    // No fallback here: a second-set miss without its own pose shows only the tint, which stays
    // until Sing, SingLongStart or Idle sets the base colour again.
    pose(Pose::MissNote, direction, false);
    setColor(colorChangeWhenMiss);
}

void Character::ResetLongTriggers() {
    const auto& has = declared();
    for (int d = 0; d < 8; ++d) {
        if (has[slot(Pose::SingLongStart, d)]) animator->resetTrigger(kNames[1][d]);
        if (has[slot(Pose::SingLongEnd, d)]) animator->resetTrigger(kNames[2][d]);
    }
}

void Character::Idle(int bpm) {
    setIfDeclared(kIdle, "Idle");
    // Without a tempo or a clip there is no beat to fit: keep the last speed rather than 0 or inf.
    const float length = idleClip ? idleClip->length() : 0.f;
    if (bpm > 0 && length > 0.f) {
        // Clip length over beat length: at 120 bpm a beat lasts 0.5 s, so a 1 s clip with scale 1
        // plays at speed 2 and fits one beat.
        idleSpeed = static_cast<float>(static_cast<double>(length) * idleSpeedScale / (60.0 / bpm));
        if (declared()[kIdleSpeed]) animator->setFloat("IdleSpeed", idleSpeed);
    }
    setColor(baseColor);
}

void Character::Tick(int bpm) { Idle(bpm); }

engine::Vector3 Character::GetFootPosition() const {
    if (engine::Transform* foot = footTranform.get()) return foot->position();
    return transform()->position();
}

void Character::SetPosition(engine::Vector3 point) {
    // Shifts the object by the foot's distance to the point: with the object at y 2, its foot at y
    // 0 and the point at y 1, the object ends at y 3.
    transform()->setPosition(transform()->position() + (point - GetFootPosition()));
}

engine::Rect Character::GetBounds() const {
    engine::SpriteRenderer* r = bodyRenderer.get();
    if (!r || !r->sprite) return {};
    const auto corners = r->worldCorners();
    // Takes the extremes of the corners, since mirroring or rotation changes which corner is
    // leftmost or lowest.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

engine::Vector3 Character::GetCenterPosition() const {
    // Without a sprite the bounds are an empty rect, whose centre says nothing about where the
    // singer stands.
    if (!bodyRenderer || !bodyRenderer->sprite) return transform()->position();
    const engine::Rect b = GetBounds();
    return {b.center().x, b.center().y, transform()->position().z};
}

engine::Vector3 Character::GetLeftPosition() const { return GetCenterPosition() - engine::Vector3{offsetShowCam, 0, 0}; }

engine::Vector3 Character::GetRightPosition() const {
    return GetCenterPosition() + engine::Vector3{offsetShowCam, 0, 0};
}

engine::Vector3 Character::GetBottomPosition() const {
    return GetCenterPosition() - engine::Vector3{0, GetBounds().height / 2, 0};
}

int Character::GetSortingOrder() const { return bodyRenderer ? bodyRenderer->sortingOrder : 0; }

void Character::SetSortingOrder(int order) {
    if (engine::SpriteRenderer* r = bodyRenderer.get()) r->sortingOrder = order;
}
