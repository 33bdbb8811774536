/*
 * Declares the judgement display: a picture per rating, a colour per rating and one shared text
 * label that is animated for all of them.
 */
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "round/HitRating.h"

namespace engine::ui {
class Text;
}

// The judgement picture and text shown at each touch. Ratings use the HitRating values
// (PERFECT 0, GOOD 1, COOL 2, BAD 3).
class TextScoreBonusEffect : public engine::Component {
public:
    engine::Color colorEffectBad = engine::Color::white();
    engine::Color colorEffectCool = engine::Color::white();
    engine::Color colorEffectGood = engine::Color::white();
    engine::Color colorEffectPerfect = engine::Color::white();
    engine::Ref<engine::GameObject> gTextBad;
    engine::Ref<engine::GameObject> gTextCool;
    engine::Ref<engine::GameObject> gTextGood;
    engine::Ref<engine::GameObject> gTextPerfect;
    // Its address also identifies the running sequence, so effects sharing this label cut each
    // other short.
    engine::Ref<engine::ui::Text> mainText;

    // Seconds for the three stages, played in order: 0.1 + 0.5 + 0.4 hides the picture 1 second
    // after the touch.
    static constexpr float kScaleUp = 0.1f;
    static constexpr float kHold = 0.5f;
    static constexpr float kFade = 0.4f;

    void PlayEffectByState(int rating, const std::string& text);
    void PlayEffectByState(HitRating rating, const std::string& text) {
        PlayEffectByState(static_cast<int>(rating), text);
    }
    void PlayTextEffect(engine::GameObject* picture, const std::string& text, engine::Color color);
};
