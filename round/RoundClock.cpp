/*
 * Passes on the music controller's play time, or 0 without a controller.
 */
#include "round/RoundClock.h"

#include "round/chart/MusicController.h"

float RoundClock::GetCurrentTimePlay() {
    MusicController* m = music.get();
    return m ? m->GetCurrentTimePlay() : 0.f;
}
