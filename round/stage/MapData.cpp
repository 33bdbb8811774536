/*
 * Handles the swap of the two main singers, the stage's beat subscriptions and the playing time of
 * its animations. ConnectBeats ties each character's idle to a beat signal and hands the tick
 * objects to the clock; onDestroy cancels the subscriptions. These follow the character objects
 * rather than their roles, so SwapCharacter need not renew them.
 */
#include "round/stage/MapData.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"

namespace {

std::shared_ptr<engine::Sprite> iconOf(const engine::Ref<Character>& c, bool losing) {
    Character* character = c.get();
    if (!character) return nullptr;
    return losing ? character->iconDie : character->icon;
}

void mirror(engine::Transform* t) {
    const engine::Vector3 s = t->localScale();
    t->setLocalScale({-s.x, s.y, 0.f});
}

}  // namespace

void MapData::SwapCharacter() {
    Character* me = myPlayer.get();
    Character* op = opPlayer.get();
    if (!me || !op) {
        engine::Log::warning("MapData " + name() + ": a stage without both singers cannot swap them");
        return;
    }
    // Both feet and orders are read before anything moves; read later, the first singer's foot
    // would already be on the second one's spot.
    const engine::Vector3 myFoot = me->GetFootPosition();
    const engine::Vector3 opFoot = op->GetFootPosition();
    const int myOrder = me->GetSortingOrder();
    const int opOrder = op->GetSortingOrder();
    // Mirror before placing: an off-centre foot moves with the mirror, and placing afterwards
    // puts it exactly on the spot, so a second swap restores both.
    mirror(me->transform());
    me->SetPosition(opFoot);
    me->SetSortingOrder(opOrder);
    mirror(op->transform());
    op->SetPosition(myFoot);
    op->SetSortingOrder(myOrder);
    myPlayer = op;
    opPlayer = me;
}

// The companion may repeat the opponent; a second entry would idle that character twice a beat.
std::vector<Character*> MapData::BeatCharacters() const {
    std::vector<Character*> out;
    for (Character* c : {myPlayer.get(), opPlayer.get(), companionPlayer.get()})
        if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return out;
}

void MapData::ConnectBeats(engine::Signal<int>& beats, BPMTick& clock) {
    // A repeated call first drops the subscriptions made by the one before.
    if (clock_ && beats_)
        for (auto token : beatTokens_) beats_->unsubscribe(token);
    beatTokens_.clear();
    clock_ = &clock;
    beats_ = &beats;
    for (Character* c : BeatCharacters()) {
        engine::Ref<Character> ref(c);
        beatTokens_.push_back(beats.subscribe([ref](int bpm) {
            if (Character* alive = ref.get()) alive->Idle(bpm);
        }));
    }
    clock.listTick.emplace_back(gameObject());
    for (const auto& object : listTick)
        if (object) clock.listTick.push_back(object);
}

void MapData::onDestroy() {
    if (clock_ && beats_)
        for (auto token : beatTokens_) beats_->unsubscribe(token);
    beatTokens_.clear();
}

// A null object or one without an animator gives 0 silently; only a missing clip or an unusable
// speed is logged.
float MapData::AnimationSeconds(engine::GameObject* object) {
    if (!object) return 0.f;
    auto* animator = object->getComponent<engine::Animator>();
    if (!animator) return 0.f;
    const engine::AnimatorController* controller = animator->controller().get();
    const engine::AnimationClip* first =
        controller && !controller->animationClips().empty() ? &controller->animationClips().front() : nullptr;
    const float speed = animator->currentStateInfo().speed;
    if (!first || !(first->length() > 0.f)) {
        engine::Log::warning("MapData: animation " + object->name() + " has no clip; not waited for");
        return 0.f;
    }
    if (!(std::fabs(speed) > 0.f) || !std::isfinite(speed)) {
        engine::Log::warning("MapData: animation " + object->name() + " plays at speed 0; not waited for");
        return 0.f;
    }
    // The sign of the speed does not matter to the duration: a 2 s clip at speed -0.5 takes 4 s.
    return first->length() / std::fabs(speed);
}

// Reads the current reference, so after a swap the icons follow the new roles.
std::shared_ptr<engine::Sprite> MapData::myPlayerIcon(bool losing) const { return iconOf(myPlayer, losing); }
std::shared_ptr<engine::Sprite> MapData::opPlayerIcon(bool losing) const { return iconOf(opPlayer, losing); }
