/*
 * Runs the nickname popup: it can open with a proposed name in the field, and UpdateUserName reads
 * the field back, checks the length, and either shows the rule and stays open or closes and passes
 * the name on. References to scene objects are tested at each use, so an unset one skips its step.
 */
#include "menus/panels/UserUpdateController.h"

#include "engine/ui/controls/InputField.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"
#include "menus/MenuToast.h"
#include "menus/panels/PlayerRankBoard.h"

using namespace engine;

namespace {
// The first `n` code points of UTF-8 text (all of it when shorter).
std::string firstCodePoints(const std::string& s, int n) {
    size_t at = 0;
    for (int k = 0; k < n && at < s.size(); ++k) {
        // Steps over one lead byte, then its continuation bytes (10xxxxxx): a letter stored as E1
        // BA BF moves `at` from 0 to 3.
        ++at;
        while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    }
    return s.substr(0, at);
}
}  // namespace

std::string UserUpdateController::proposedName(const std::string& id) {
    return "Player" + firstCodePoints(id, kIdCharacters);
}

bool UserUpdateController::isValidLength(const std::string& name) {
    const int n = ui::InputField::codePointCount(name);
    return n >= kShortest && n <= kLongest;
}

void UserUpdateController::Show() {
    if (GameObject* c = container.get()) c->setActive(true);
}

void UserUpdateController::Show(const std::string& id) {
    Show();
    if (ui::InputField* field = inputText.get()) field->setText(proposedName(id));
}

void UserUpdateController::Hide() {
    if (GameObject* c = container.get()) c->setActive(false);
}

void UserUpdateController::UpdateUserName() {
    // A missing field counts as an empty name, which has 0 code points and so fails the rule.
    const std::string name = inputText ? inputText->text() : std::string();
    if (!isValidLength(name)) {
        MenuToast::show(kRule);
        return;
    }
    // Kept for the rank board only: nothing is stored or sent.
    acceptedName = name;
    Hide();
    MenuToast::show(kAcceptedToast + name);
    if (onNameAccepted) onNameAccepted(name);
}

void UserUpdateController::fitTypedName() {
    ui::InputField* field = inputText.get();
    ui::Text* shown = field ? field->textComponent.get() : nullptr;
    if (shown) textfit::fitOneLine(*shown, PlayerRankBoard::kSmallestName);
}
