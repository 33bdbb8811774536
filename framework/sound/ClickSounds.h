#pragma once
#include <string>

#include "engine/core/Engine.h"

// What a button's click sounds like, by what the button does.
enum class ClickRole {
    Other,    // "se_bt"
    Forward,  // confirms or goes on: "se_bt_ok"
    Back,     // goes back or closes: "se_bt_cancel"
    Text,     // a button of words only (tabs, list entries, toggles): "clickText"
    Own,      // plays its own confirmation ("confirmMenu"); a second one would sound over it
};

// The role a button's object name gives it. A row's id suffix ("BtnPlay_tutorial") and an index
// ("BtnTab2") are left out; a name not in the table is `Other`.
ClickRole clickRoleOf(const std::string& objectName);

// Puts the component that plays the role's sound on the button's object (`ButtonSound` or
// `ButtonController`); nothing for `Own`, nor when the object already has one.
void addClickSound(engine::GameObject* button, ClickRole role);
// The same, with the role its name gives it. The scene kits call this for every button they make.
void addClickSound(engine::GameObject* button);
