/*
 * Keeps the switch as a saved integer: above 0 is on, 0 or less off.
 */
#include "round/debug/SettingController.h"

#include "engine/io/Prefs.h"

bool SettingController::isDisplayOpNote() { return engine::Prefs::current().getInt("isDisplayOpNote", 1) > 0; }

void SettingController::setIsDisplayOpNote(bool on) { engine::Prefs::current().setInt("isDisplayOpNote", on ? 1 : 0); }
