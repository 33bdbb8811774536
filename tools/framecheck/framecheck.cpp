// Draws every trimmed animation frame in a real window twice, from the trimmed picture and from
// the same picture laid back on its canvas, at the places and sizes a round shows them, and
// compares what the window's renderer drew pixel for pixel (read back from the window).
// usage: framecheck ASSETS_DIR [PLACES]   (run under a display, e.g. xvfb-run; exit 1 when any
// pixel differs). Prints the renderer and how many frames, places and pixels were compared.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/SpriteRenderer.h"

namespace fs = std::filesystem;
using namespace engine;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: framecheck ASSETS_DIR [PLACES]\n");
        return 2;
    }
    const int places = argc > 2 ? std::max(1, std::atoi(argv[2])) : 12;
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(argv[1]) / "art"))
        if (e.path().extension() == ".png")
            if (auto header = loadPngHeader(e.path().string()); header && header->trimmed()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "framecheck: no trimmed frames under %s/art\n", argv[1]);
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "framecheck: no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("framecheck", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960, 0);
    std::unique_ptr<Renderer> renderer = window ? Renderer::createForWindow(window) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "framecheck: no window renderer: %s\n", SDL_GetError());
        return 1;
    }
    App app;
    app.setService(std::make_shared<Screen>());
    auto* cam = GameObject::create("Camera")->addComponent<Camera>();
    cam->gameObject()->tag = "MainCamera";
    auto* sr = GameObject::create("Frame")->addComponent<SpriteRenderer>();

    // The stage's singers stand about 1.4 units either side at three quarters of their size
    // (the companion smaller), seen by cameras from 5 to 9.6 units high; the places step through
    // sub-pixel positions from a fixed seed.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    long compared = 0, differing = 0, draws = 0, worstDraw = 0;
    int largestStep = 0;  // the largest difference of one channel
    int badFrames = 0;
    for (const std::string& file : files) {
        auto trimmed = loadPng(file);
        if (!trimmed) return 1;
        auto whole = std::make_shared<Image>();
        whole->width = trimmed->fullWidth();
        whole->height = trimmed->fullHeight();
        whole->rgba = untrimmedPixels(*trimmed, trimmed->rgba.data());
        auto trimmedPicture = std::make_shared<const Image>(*trimmed);
        auto wholeSprite = Sprite::fromImage(whole), trimmedSprite = Sprite::fromImage(trimmedPicture);
        bool frameDiffers = false;
        for (int p = 0; p < places; ++p) {
            cam->orthographicSize = 5.f + 4.6f * next();
            const float scale = (p % 3 == 2 ? 0.615f : 0.75f) * (0.9f + 0.2f * next());
            sr->transform()->setPosition({-2.f + 4.f * next(), -1.f + 3.f * next(), 0});
            sr->transform()->setLocalScale({scale, scale, 1});
            sr->flipX = p % 4 == 3;
            Image shots[2];
            for (int k = 0; k < 2; ++k) {
                sr->sprite = k == 0 ? wholeSprite : trimmedSprite;
                renderer->beginFrame(Color::rgb255(20, 16, 32));
                sr->draw(*renderer, *cam);
                shots[k] = renderer->capture();
                renderer->present();
            }
            ++draws;
            long here = 0;
            for (size_t i = 0; i + 4 <= shots[0].rgba.size(); i += 4) {
                ++compared;
                if (std::memcmp(&shots[0].rgba[i], &shots[1].rgba[i], 4) != 0) {
                    ++here;
                    for (int c = 0; c < 4; ++c)
                        largestStep = std::max(largestStep, std::abs(shots[0].rgba[i + c] - shots[1].rgba[i + c]));
                }
            }
            differing += here;
            worstDraw = std::max(worstDraw, here);
            frameDiffers = frameDiffers || here > 0;
        }
        if (frameDiffers && ++badFrames <= 5) std::printf("differs: %s\n", file.c_str());
        renderer->dropTexture(whole.get());
        renderer->dropTexture(trimmedPicture.get());
    }
    std::printf("framecheck: %zu trimmed frames, %ld draws each way, %ld pixels compared, %ld differ (in %d frames; "
                "at most %ld in one draw, by at most %d in a channel)\n",
                files.size(), draws, compared, differing, badFrames, worstDraw, largestStep);
    renderer.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return differing == 0 ? 0 : 1;
}
