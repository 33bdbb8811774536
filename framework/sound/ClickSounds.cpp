#include "framework/sound/ClickSounds.h"

#include <cctype>
#include <string_view>

#include "framework/sound/ButtonController.h"
#include "framework/sound/ButtonSound.h"

namespace {

struct Named {
    std::string_view name;
    ClickRole role;
};

// Every named button of the game whose sound is not the plain click.
constexpr Named kRoles[] = {
    // Starting a song or a mode already rings "confirmMenu".
    {"Background", ClickRole::Own},  // the title: a tap anywhere enters, as its play button does
    {"PlayButton", ClickRole::Own},
    {"BtnFreePlay", ClickRole::Own},
    {"BtnStoryMode", ClickRole::Own},
    {"BtnStartWeek", ClickRole::Own},
    {"BtnPlay", ClickRole::Own},
    {"BtnUnlockPlay", ClickRole::Own},
    // Yes, OK, go on, buy, revive.
    {"BtnOk", ClickRole::Forward},
    {"BtnYes", ClickRole::Forward},
    {"BtnNicknameOk", ClickRole::Forward},
    {"BtnRateYes", ClickRole::Forward},
    {"BtnTryWeek", ClickRole::Forward},
    {"BtnUnlockAds", ClickRole::Forward},
    {"BtnDownload", ClickRole::Forward},
    {"BtnResultClose", ClickRole::Forward},  // "Tiếp tục": on to the list
    {"BtnRevive", ClickRole::Forward},
    {"BtnRevivalAd", ClickRole::Forward},
    {"BtnResume", ClickRole::Forward},
    {"BtnGameOverReplay", ClickRole::Forward},
    {"BallCell", ClickRole::Forward},  // the store's ball: bought or chosen
    {"NextButton", ClickRole::Forward},
    // Back, close, no, cancel, give up, exit; a tap on a popup's dim outside closes it.
    {"Mask", ClickRole::Back},
    {"BtnBack", ClickRole::Back},
    {"BtnClose", ClickRole::Back},
    {"BtnClosePromo", ClickRole::Back},
    {"BtnStoreClose", ClickRole::Back},
    {"BtnMoreClose", ClickRole::Back},
    {"BtnNicknameClose", ClickRole::Back},
    {"BtnUnlockClose", ClickRole::Back},
    {"BtnRevivalSkip", ClickRole::Back},
    {"BtnRateNo", ClickRole::Back},
    {"BtnNo", ClickRole::Back},
    {"BtnCancel", ClickRole::Back},
    {"BtnExit", ClickRole::Back},
    {"BtnGiveUp", ClickRole::Back},
    {"BtnGameOverHome", ClickRole::Back},
    // Words only: the song list's tabs and search toggles, the more panel's entries.
    {"BtnTab", ClickRole::Text},
    {"ToggleSearchSong", ClickRole::Text},
    {"ToggleSearchSinger", ClickRole::Text},
    {"BtnRateStore", ClickRole::Text},
    {"BtnSupport", ClickRole::Text},
    {"BtnDevSite", ClickRole::Text},
    {"BtnLeaderboard", ClickRole::Text},
    {"BtnTutorial", ClickRole::Text},
    {"BtnQuit", ClickRole::Text},
};

std::string_view baseName(std::string_view name) {
    if (auto cut = name.find('_'); cut != std::string_view::npos) name = name.substr(0, cut);
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
    return name;
}

}  // namespace

ClickRole clickRoleOf(const std::string& objectName) {
    const std::string_view base = baseName(objectName);
    for (const Named& n : kRoles)
        if (n.name == base) return n.role;
    return ClickRole::Other;
}

void addClickSound(engine::GameObject* button, ClickRole role) {
    if (!button || role == ClickRole::Own) return;
    if (button->getComponent<ButtonSound>() || button->getComponent<ButtonController>()) return;
    if (role == ClickRole::Text) {
        button->addComponent<ButtonController>();
        return;
    }
    auto* sound = button->addComponent<ButtonSound>();
    sound->buttonType = role == ClickRole::Forward ? ButtonSoundType::se_bt_ok
                        : role == ClickRole::Back  ? ButtonSoundType::se_bt_cancel
                                                   : ButtonSoundType::se_bt;
}

void addClickSound(engine::GameObject* button) {
    if (button) addClickSound(button, clickRoleOf(button->name()));
}
