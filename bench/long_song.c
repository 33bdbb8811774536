// Writes TIMES copies of a song's track back to back as one MP3 (a song N times as long), for
// bench/song_memory.sh. Usage: long_song IN.mp3 OUT.mp3 TIMES
#include <sndfile.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 4) return fprintf(stderr, "usage: long_song IN.mp3 OUT.mp3 TIMES\n"), 2;
    SF_INFO in = {0};
    SNDFILE* src = sf_open(argv[1], SFM_READ, &in);
    if (!src) return fprintf(stderr, "long_song: %s: %s\n", argv[1], sf_strerror(NULL)), 1;
    float* pcm = malloc(sizeof(float) * (size_t)in.frames * (size_t)in.channels);
    const sf_count_t frames = sf_readf_float(src, pcm, in.frames);
    sf_close(src);
    SF_INFO out = {.samplerate = in.samplerate, .channels = in.channels,
                   .format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III};
    SNDFILE* dst = sf_open(argv[2], SFM_WRITE, &out);
    if (!dst) return fprintf(stderr, "long_song: %s: %s\n", argv[2], sf_strerror(NULL)), 1;
    for (int i = 0; i < atoi(argv[3]); ++i)
        if (sf_writef_float(dst, pcm, frames) != frames) return fprintf(stderr, "long_song: short write\n"), 1;
    sf_close(dst);
    free(pcm);
    return 0;
}
