#pragma once

namespace engine {
class App;
}

// "Stage": a song's stage idling on its beat, without a round. Shows "tutorial", or the song
// whose id the environment variable BALLAD_STAGE names.
void registerStageScene(engine::App& app);
