/*
 * Walks the player through a rating prompt by giving the same two buttons new labels and new
 * actions at each step. RandomShow() opens it on the first question; "yes" leads to ShowLike(),
 * whose "yes" is RateNow(). Only RateNow() stores an answer, so after the others a later
 * RandomShow() may ask again.
 */
#include "menus/panels/RatePopup.h"

#include <random>

#include "engine/io/Prefs.h"
#include "engine/services/Platform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Text.h"
#include "state/config/GameConfig.h"

using namespace engine;

void RatePopup::start() {
    init();
    takeDefaults();
    // Prepares the first question without showing the panel.
    ShowLikeQuestion();
}

bool RatePopup::isRated() { return Prefs::current().getInt(kRatedKey, 0) == 1; }

void RatePopup::RandomShow() {
    const bool rated = isRated();
    Log::info(std::string(" Is rate ") + (rated ? "True" : "False"));
    if (rated) return;
    std::uniform_int_distribution<int> draw(0, showChance - 1);
    // A draw of 0, 1 or 2, so the prompt comes about once in three calls.
    if (draw(App::get().random()) != 0) return;
    // Set again each time, since the last prompt may have been closed on its second step.
    ShowLikeQuestion();
    showPopup();
}

void RatePopup::ShowLikeQuestion() {
    setStep("Có chứ <3", "Ghét vãi", enjoy, &RatePopup::ShowLike, &RatePopup::NotRate);
}

void RatePopup::ShowLike() {
    setStep("Ngay và luôn", "Biến !!!", like, &RatePopup::RateNow, &RatePopup::RemindLater);
    // Hides and shows the panel again, so the new question arrives as a fresh popup.
    ReShow();
}

void RatePopup::showUnlike() {
    setStep("Ok, sure", "No, thanks", dont_like, &RatePopup::RateNow, &RatePopup::RemindLater);
    ReShow();
}

void RatePopup::RateNow() {
    hidePopup();
    Platform::current().openUrl(GameConfig::storeLink);
    // Saved at once: an abrupt end right after the store page opens keeps the answer.
    Prefs::current().setInt(kRatedKey, 1);
    Prefs::current().save();
}

void RatePopup::NotRate() { hidePopup(); }

void RatePopup::RemindLater() {
    hidePopup();
    if (App::get().scenes().activeSceneName() == kQuitSceneName && kRunsOnAndroid) Platform::current().quit();
}

void RatePopup::setStep(const char* yesText, const char* noText, const char* question, Step onYes, Step onNo) {
    setLabel(btnYes.get(), yesText);
    setLabel(btnNo.get(), noText);
    if (ui::Text* t = status.get()) t->text = question;
    listen(btnYes.get(), yesToken_, onYes);
    listen(btnNo.get(), noToken_, onNo);
}

void RatePopup::listen(ui::Button* button, int& token, Step step) {
    if (!button) {
        Log::warning("RatePopup: a button is missing; its answer cannot be given");
        return;
    }
    // Without this, "yes" on the second step would run ShowLike() as well as RateNow(). The token
    // is the caller's field, so each button keeps track of its own listener.
    button->onClick.unsubscribe(token);
    Ref<RatePopup> self = this;
    token = button->onClick.subscribe([self, step] {
        if (RatePopup* p = self.get()) (p->*step)();
    });
}

void RatePopup::setLabel(ui::Button* button, const char* text) {
    if (!button) return;
    if (ui::Text* t = button->gameObject()->getComponentInChildren<ui::Text>(true)) t->text = text;
}
