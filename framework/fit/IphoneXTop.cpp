/*
 * Start consults the static notch check that IphoneXBottom also uses.
 */
#include "framework/fit/IphoneXTop.h"

void IphoneXTop::start() {
    if (!hasNotch()) return;
}
