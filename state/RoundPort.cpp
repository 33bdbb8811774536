#include "state/RoundPort.h"

RoundPort::~RoundPort() = default;
void RoundPort::ReloadScene() {}
