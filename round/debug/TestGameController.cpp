/*
 * Bounces a test object: its scale is reset to 1, then tweened to 3 and back, a tenth of a second
 * each way.
 */
#include "round/debug/TestGameController.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHelpers.h"

void TestGameController::ShowObj() {
    engine::GameObject* obj = testObj.get();
    if (!obj) return;
    engine::Transform* t = obj->transform();
    t->setLocalScale({1, 1, 1});
    engine::SequencePtr seq = engine::makeSequence();
    seq->append(engine::doScale(t, 3.f, 0.1f));
    seq->append(engine::doScale(t, 1.f, 0.1f));
}
