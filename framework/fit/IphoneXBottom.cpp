/*
 * Shares IphoneXTop's notch check, so both components follow one answer.
 */
#include "framework/fit/IphoneXBottom.h"

#include "framework/fit/IphoneXTop.h"

void IphoneXBottom::start() {
    if (!IphoneXTop::hasNotch()) return;
}
