/*
 * Supplies the do-nothing defaults behind the menu interface.
 */
#include "state/MenuPort.h"

MenuPort::~MenuPort() = default;
void MenuPort::setUnlockSongID(const std::string&) {}
void MenuPort::checkAndShowUnlockSong() {}
void MenuPort::reloadSongList() {}
