/*
 * Runs its own notch test once on start and moves nothing.
 */
#include "framework/IphoneXTop.h"

void IphoneXTop::start() {
    if (!hasNotch()) return;
}
