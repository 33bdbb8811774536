// Animation frames are stored trimmed to where they show, with their place on the whole picture in
// the file. The screen must not change for it: the same instants drawn from the packaged frames
// and from untrimmed copies of them give the same pixels.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameRunner.h"
#include "engine/gfx/Image.h"
#include "engine/io/Paths.h"
#include "tests/support/TestApp.h"

namespace fs = std::filesystem;

namespace {

// A copy of the packaged assets whose trimmed pictures are laid back on their whole canvas; every
// other file is hard-linked (a symbolic link out of the assets folder is refused). Answers the
// pictures it untrimmed, none when one could not be written.
int untrimmedCopy(const fs::path& from, const fs::path& to) {
    std::vector<std::pair<fs::path, fs::path>> pictures;
    fs::create_directories(to);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(e.path(), from);
        if (e.is_directory()) {
            fs::create_directories(target);
            continue;
        }
        if (e.path().extension() == ".png")
            if (auto header = engine::loadPngHeader(e.path().string()); header && header->trimmed()) {
                pictures.emplace_back(e.path(), target);
                continue;
            }
        std::error_code ec;
        fs::create_hard_link(e.path(), target, ec);
        if (ec) fs::copy_file(e.path(), target);
    }
    // Decoding and encoding some 400 frames: a few threads make it quick.
    std::atomic<size_t> next{0};
    std::atomic<bool> good{true};
    const auto work = [&] {
        for (size_t i; (i = next++) < pictures.size();) {
            auto picture = engine::loadPng(pictures[i].first.string());
            // Laid out here pixel by pixel, not by the engine's own code that draws them.
            engine::Image whole;
            if (picture) {
                whole.width = picture->fullWidth();
                whole.height = picture->fullHeight();
                whole.rgba.assign(static_cast<size_t>(whole.width) * whole.height * 4, 0);
                for (int y = 0; y < picture->height; ++y)
                    for (int x = 0; x < picture->width; ++x)
                        for (int c = 0; c < 4; ++c)
                            whole.rgba[(static_cast<size_t>(y + picture->offsetY) * whole.width + x + picture->offsetX) * 4 + c] =
                                picture->rgba[(static_cast<size_t>(y) * picture->width + x) * 4 + c];
            }
            if (!picture || !engine::savePng(whole, pictures[i].second.string())) good = false;
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < 6; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    return good ? static_cast<int>(pictures.size()) : 0;
}

// The screenshot of a headless run, decoded.
engine::Image shot(const std::vector<std::string>& run, const std::string& file, const char* assets) {
    if (assets)
        setenv("BALLAD_ASSETS", assets, 1);
    else
        unsetenv("BALLAD_ASSETS");
    std::vector<std::string> args = run;
    args.insert(args.end(), {"--screenshot", file});
    std::ostringstream out, err;
    EXPECT_EQ(runGame(args, out, err), 0) << err.str();
    unsetenv("BALLAD_ASSETS");
    auto picture = engine::loadPng(file);
    EXPECT_TRUE(picture) << file;
    return picture ? std::move(*picture) : engine::Image{};
}

}  // namespace

TEST(TrimmedFrames, TheScreenIsTheSameAsWithUntrimmedFrames) {
    const fs::path packaged = engine::Paths::defaultAssetsDir();
    if (!fs::exists(packaged / "art/hero/Idle_0.png")) GTEST_SKIP() << "no generated art in " << packaged;
    testing_support::TempDir dir;
    const fs::path copy = dir.path() / "untrimmed";
    // Every character's frames are trimmed (a figure never fills its box).
    EXPECT_GT(untrimmedCopy(packaged, copy), 300);

    struct Instant {
        const char* name;
        std::vector<std::string> run;
    };
    const auto round = [](const char* seconds) {
        return std::vector<std::string>{"--headless", "--song", "gio-som_pho-dem-mua", "--difficulty", "hard",
                                        "--autoplay", "--seconds", seconds};
    };
    // The curtain opening, the singers idle, singing, holding long notes and after a miss.
    const Instant instants[] = {
        {"curtain", round("0.6")},   {"round 5 s", round("5")},         {"round 12 s", round("12")},
        {"round 21.3 s", round("21.3")}, {"round 33.7 s", round("33.7")},
        {"stage", {"--headless", "--scene", "Stage", "--seconds", "2.4"}},
    };
    std::vector<engine::Image> seen;
    for (const Instant& at : instants) {
        SCOPED_TRACE(at.name);
        std::vector<std::string> run = at.run;
        // The house ads take turns through the process: none is shown, so both runs show the same.
        run.insert(run.end(), {"--ads", "nofill", "--data-dir", (dir.path() / "trimmed-data").string()});
        fs::remove_all(dir.path() / "trimmed-data");
        const engine::Image trimmed = shot(run, (dir.path() / "trimmed.png").string(), nullptr);
        run.back() = (dir.path() / "untrimmed-data").string();
        fs::remove_all(dir.path() / "untrimmed-data");
        const engine::Image untrimmed = shot(run, (dir.path() / "untrimmed.png").string(), copy.c_str());
        ASSERT_FALSE(trimmed.empty());
        EXPECT_EQ(trimmed.width, untrimmed.width);
        EXPECT_EQ(trimmed.height, untrimmed.height);
        EXPECT_TRUE(trimmed.rgba == untrimmed.rgba) << "the screen changed with trimmed frames";
        seen.push_back(trimmed);
    }
    // The instants show different pictures: the frames did move between them.
    for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(seen[i].rgba == seen[i - 1].rgba) << i;
}
