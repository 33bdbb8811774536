// Preloaded into the game by bench/window_pacing.sh: stamps every SDL_RenderPresent with the wall
// clock (nanoseconds) and writes the stamps, one a line, to $BALLAD_PRESENT_LOG at exit. Measures
// the window from outside, so the same script times any build.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kMaxStamps = 1 << 20 };  // about 4.8 hours of frames at 60 a second
static long long stamps[kMaxStamps];
static int count;

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    if (count < kMaxStamps) stamps[count++] = (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

__attribute__((destructor)) static void writeStamps(void) {
    const char* path = getenv("BALLAD_PRESENT_LOG");
    FILE* f = path ? fopen(path, "w") : NULL;
    if (!f) return;
    for (int i = 0; i < count; ++i) fprintf(f, "%lld\n", stamps[i]);
    fclose(f);
}
