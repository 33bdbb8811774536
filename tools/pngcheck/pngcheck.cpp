// Checks that a file is a PNG of the expected size showing more than one colour.
// usage: pngcheck FILE WIDTH HEIGHT   (exit 0 when it is, 1 with a reason when not)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/gfx/Image.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pngcheck FILE WIDTH HEIGHT\n");
        return 2;
    }
    int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    auto image = engine::loadPng(argv[1]);
    if (!image) {
        std::fprintf(stderr, "pngcheck: %s is not a readable PNG\n", argv[1]);
        return 1;
    }
    if (image->width != w || image->height != h) {
        std::fprintf(stderr, "pngcheck: %s is %dx%d, not %dx%d\n", argv[1], image->width, image->height, w, h);
        return 1;
    }
    const auto& px = image->rgba;
    for (size_t i = 4; i + 4 <= px.size(); i += 4)
        if (std::memcmp(&px[i], &px[0], 4) != 0) {
            std::printf("pngcheck: %s is a %dx%d picture\n", argv[1], w, h);
            return 0;
        }
    std::fprintf(stderr, "pngcheck: %s is a single colour\n", argv[1]);
    return 1;
}
