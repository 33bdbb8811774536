/*
 * Asks IphoneXTop on start, so both components share one notch test.
 */
#include "framework/IphoneXBottom.h"

#include "framework/IphoneXTop.h"

void IphoneXBottom::start() {
    if (!IphoneXTop::hasNotch()) return;
}
