#include "round/RoundClock.h"

#include "round/MusicController.h"

float RoundClock::GetCurrentTimePlay() {
    MusicController* m = music.get();
    return m ? m->GetCurrentTimePlay() : 0.f;
}
