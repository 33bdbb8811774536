// Preloaded into the game by bench/window_pacing.sh: stamps every SDL_RenderPresent (and partial present) with the wall
// clock (nanoseconds) and writes the stamps, one a line, to $BALLAD_PRESENT_LOG at exit. Measures
// the window from outside, so the same script times any build. The game looks for events every
// frame, presented or still; $BALLAD_PRESENT_LOG.loop gets the last time it did (a still screen
// presents nothing, so quit is timed from the frame loop's end, not its last present), then each
// long frame, a span over 5 ms without a look, as "start end" (a scene loading, say).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kMaxStamps = 1 << 20 };  // about 4.8 hours of frames at 60 a second
static long long stamps[kMaxStamps];
static int count;

static long long now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static void stamp(void) {
    if (count < kMaxStamps) stamps[count++] = now();
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    stamp();
}

// The game presents a frame redrawn in part by sending only those parts to the window.
int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int n) {
    static int (*real)(void*, const void*, int);
    if (!real) real = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int rc = real(window, rects, n);
    stamp();
    return rc;
}

static long long lastLook;
enum { kMaxLong = 4096 };
static long long longFrames[kMaxLong][2];
static int longCount;

static void looking(void) {
    const long long t = now();
    if (lastLook && t - lastLook > 5000000LL && longCount < kMaxLong) {
        longFrames[longCount][0] = lastLook;
        longFrames[longCount++][1] = t;
    }
}

int SDL_PollEvent(void* event) {
    static int (*real)(void*);
    if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    looking();
    const int rc = real(event);
    lastLook = now();
    return rc;
}

int SDL_WaitEventTimeout(void* event, int timeout) {
    static int (*real)(void*, int);
    if (!real) real = (int (*)(void*, int))dlsym(RTLD_NEXT, "SDL_WaitEventTimeout");
    looking();
    const int rc = real(event, timeout);
    lastLook = now();
    return rc;
}

__attribute__((destructor)) static void writeStamps(void) {
    const char* path = getenv("BALLAD_PRESENT_LOG");
    FILE* f = path ? fopen(path, "w") : NULL;
    if (!f) return;
    for (int i = 0; i < count; ++i) fprintf(f, "%lld\n", stamps[i]);
    fclose(f);
    char loop[4096];
    snprintf(loop, sizeof loop, "%s.loop", path);
    if ((f = fopen(loop, "w"))) {
        fprintf(f, "%lld\n", lastLook);
        for (int i = 0; i < longCount; ++i) fprintf(f, "%lld %lld\n", longFrames[i][0], longFrames[i][1]);
        fclose(f);
    }
}
