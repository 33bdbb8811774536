#include "state/RoundPort.h"

RoundPort::~RoundPort() = default;
void RoundPort::ReloadScene() {}
void RoundPort::initGame(const Song&, const std::string&, bool) {}
void RoundPort::loadOldGame() {}
