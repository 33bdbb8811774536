/*
 * Supplies the default generator; the static fallback continues its sequence across calls.
 */
#include "framework/base/CollectionUtils.h"

std::mt19937& CollectionUtils::sharedRandom() {
    if (engine::App* app = engine::App::current()) return app->random();
    static std::mt19937 fallback(12345u);
    return fallback;
}
