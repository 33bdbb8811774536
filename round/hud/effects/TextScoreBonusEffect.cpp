/*
 * Shows one judgement picture at a time with a coloured text that pops up, holds and fades.
 * PlayEffectByState picks the picture and colour, and PlayTextEffect runs the sequence; the
 * label's address is the tween id, so a new judgement replaces the running one.
 */
#include "round/hud/effects/TextScoreBonusEffect.h"

#include "engine/tween/TweenHelpers.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/graphics/Text.h"

void TextScoreBonusEffect::PlayEffectByState(int rating, const std::string& text) {
    switch (rating) {
        case 0: PlayTextEffect(gTextPerfect.get(), text, colorEffectPerfect); break;
        case 1: PlayTextEffect(gTextGood.get(), text, colorEffectGood); break;
        case 2: PlayTextEffect(gTextCool.get(), text, colorEffectCool); break;
        case 3: PlayTextEffect(gTextBad.get(), text, colorEffectBad); break;
        // Other values leave the current display as it is.
        default: break;
    }
}

void TextScoreBonusEffect::PlayTextEffect(engine::GameObject* picture, const std::string& text, engine::Color color) {
    for (auto* g : {gTextBad.get(), gTextCool.get(), gTextGood.get(), gTextPerfect.get()})
        if (g) g->setActive(false);
    if (picture) picture->setActive(true);
    auto* label = mainText.get();
    if (!label) return;
    label->text = text;
    // Setting the full colour also brings back the opacity that an earlier fade took away.
    label->color = color;
    const engine::TweenId id(static_cast<const engine::Object*>(label));
    // The judgement before is cut short without its end, so it never hides the new picture.
    engine::doKill(id);
    label->transform()->setLocalScale({0.5f, 0.5f, 0.f});
    // The picture may be destroyed before the sequence ends, so the callback holds a Ref and
    // checks it.
    engine::Ref<engine::GameObject> shown(picture);
    auto seq = engine::makeSequence();
    seq->append(engine::doScale(label->transform(), engine::Vector3{1, 1, 1}, kScaleUp));
    seq->appendInterval(kHold);
    seq->append(engine::ui::doFade(label, 0.f, kFade));
    seq->setId(id);
    seq->onComplete([shown] {
        if (auto* g = shown.get()) g->setActive(false);
    });
}
