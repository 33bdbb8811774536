#pragma once

namespace engine {
class App;
}

// "TestCard": colour bars and a Vietnamese label, drawn only through the UI pass. Checks that
// a window, the software screenshot and the fonts work before any game screen exists.
void registerTestCard(engine::App& app);
