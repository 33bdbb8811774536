// Draws every trimmed animation frame in a real window twice, from the trimmed picture and from
// the same picture laid back on its canvas, at the places and sizes a round shows them, and
// compares what the window's renderer drew pixel for pixel (read back from the window); then draws
// frames across the window's edges cut to the window and uncut, and compares those.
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

    // The edges: frames across each side of the window (flipped or not), drawn cut to the window
    // and as SDL draws them uncut. Cutting moves a source edge to a whole texel, so a pixel counts
    // as the same when it lies within the colours the uncut drawing has within one pixel of it
    // (give or take 2 in a channel). A scaled-down outline can still land a texel over, which the
    // uncut drawing skipped: a few in a million pixels are let through.
    long edgeDraws = 0, edgeCompared = 0, edgeDiffering = 0;
    const Vector3 edges[] = {{-2.9f, 0, 0}, {2.9f, 0, 0}, {0, 5.2f, 0}, {0, -5.2f, 0}, {-2.9f, 5.2f, 0}, {2.9f, -5.2f, 0}};
    for (size_t f = 0; f < files.size(); f += std::max<size_t>(1, files.size() / 24)) {
        auto picture = loadPng(files[f]);
        if (!picture) return 1;
        auto shared = std::make_shared<const Image>(*picture);
        sr->sprite = Sprite::fromImage(shared);
        for (size_t e = 0; e < std::size(edges) * 2; ++e) {
            cam->orthographicSize = 5.f + 0.7f * float(e % 3);
            sr->transform()->setPosition(edges[e / 2]);
            sr->transform()->setLocalScale({0.75f, 0.75f, 1});
            sr->flipX = e % 2 == 1;
            Image shots[2];
            for (int k = 0; k < 2; ++k) {
                renderer->setClipToOutput(k == 0);
                renderer->beginFrame(Color::rgb255(20, 16, 32));
                sr->draw(*renderer, *cam);
                shots[k] = renderer->capture();
                renderer->present();
            }
            ++edgeDraws;
            const int w = shots[0].width, h = shots[0].height;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    ++edgeCompared;
                    const uint8_t* a = &shots[0].rgba[(size_t(y) * w + x) * 4];
                    int low[4] = {255, 255, 255, 255}, high[4] = {0, 0, 0, 0};
                    for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                        for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx)
                            for (int c = 0; c < 4; ++c) {
                                const int v = shots[1].rgba[(size_t(ny) * w + nx) * 4 + c];
                                low[c] = std::min(low[c], v);
                                high[c] = std::max(high[c], v);
                            }
                    bool near = true;
                    for (int c = 0; c < 4; ++c) near = near && a[c] >= low[c] - 2 && a[c] <= high[c] + 2;
                    edgeDiffering += near ? 0 : 1;
                }
        }
        renderer->dropTexture(shared.get());
    }
    renderer->setClipToOutput(true);
    std::printf("framecheck edges: %ld draws across the window's edges, %ld pixels compared, %ld differ from the "
                "uncut drawing by more than a pixel's shift\n",
                edgeDraws, edgeCompared, edgeDiffering);
    renderer.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    const bool edgesMatch = edgeDiffering * 100000 <= edgeCompared;
    return differing == 0 && edgesMatch ? 0 : 1;
}
