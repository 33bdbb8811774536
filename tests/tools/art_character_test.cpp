/*
 * Checks the characters' art in two ways. The first tests read the built assets: each
 * character.json is followed to its animator controller, clips and PNG frames, and these must
 * agree with one another. The later tests run the assetgen program through the shell into
 * temporary folders, compare its output byte for byte, and look at its exit status. Character
 * names come from the roster, so a new roster entry is covered by the roster loops without a
 * change here.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/anim/AnimatorController.h"
#include "engine/gfx/Image.h"
#include "tests/support/TestApp.h"
#include "tests/tools/art_support.h"

using namespace art_test;
using nlohmann::json;
using engine::AnimatorController;
using Type = engine::AnimatorControllerParameterType;
namespace fs = std::filesystem;

namespace {

double alphaCoverage(const engine::Image& img) {
    size_t on = 0;
    // The pixels are RGBA bytes, so alpha starts at index 3 and recurs every fourth byte. Alpha up
    // to 16 of 255 counts as clear, which keeps faint edges out of the share.
    for (size_t i = 3; i < img.rgba.size(); i += 4) on += img.rgba[i] > 16;
    return img.empty() ? 0.0 : double(on) / (img.width * img.height);
}

bool reachesIdle(const AnimatorController& c, int state) {
    int idle = c.findState("Idle");
    for (const auto& t : c.transitions())
        if ((t.from == state || t.from < 0) && t.to == idle) return true;
    return false;
}

}  // namespace

// Compares each controller with what character.json promises: its parameters, its Idle state, one
// state per trigger, and the files its clips name. A failed ASSERT ends the whole test, so later
// characters are then not looked at; a failed EXPECT lets the loop go on.
TEST(ArtCharacter, ControllersDeclareWhatTheCharacterSets) {
    auto names = characterNames();
    ASSERT_GE(names.size(), 5u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        json ch = readJson(assetsDir() / "art" / name / "character.json");
        ASSERT_TRUE(ch.is_object());
        const int dirs = ch["directions"].get<int>();
        auto c = AnimatorController::fromJson(readFile(assetsDir() / (ch["controller"].get<std::string>() + ".json")), name);
        ASSERT_FALSE(c->empty());
        EXPECT_EQ(c->states()[c->defaultState()].name, "Idle");

        std::map<std::string, Type> expected = {{"Idle", Type::Trigger}, {"IdleSpeed", Type::Float}};
        // With 4 directions this gives 16 triggers, "Sing0" to "MissNote3", and 18 parameters with
        // the two above. Whole maps are compared below, so an extra parameter fails just as a
        // missing or wrongly typed one does.
        for (int d = 0; d < dirs; ++d)
            for (const char* op : {"Sing", "SingLongStart", "SingLongEnd", "MissNote"})
                expected[op + std::to_string(d)] = Type::Trigger;
        std::map<std::string, Type> declared;
        for (const auto& p : c->parameters()) declared[p.name] = p.type;
        EXPECT_EQ(declared, expected);
        EXPECT_FLOAT_EQ(c->parameters()[c->findParameter("IdleSpeed")].defaultFloat, 1.f);

        // Idle runs at "IdleSpeed" and holds its rest pose; one pass is the beat the speed scales.
        int idle = c->findState("Idle");
        ASSERT_GE(idle, 0);
        // The state stores an index into the parameters, so it is compared with the index found by
        // name.
        EXPECT_EQ(c->states()[idle].speedParameter, c->findParameter("IdleSpeed"));
        ASSERT_NE(c->clipOf(idle), nullptr);
        EXPECT_GT(c->clipOf(idle)->length(), 0.f);
        EXPECT_FALSE(c->states()[idle].loop);
        EXPECT_EQ(ch["idleClip"], c->clipOf(idle)->name);

        // Each trigger leads to its own state, and every pose but a held long note comes back.
        for (const auto& [param, type] : expected) {
            // Idle was checked above and IdleSpeed is no trigger; what remains are the
            // per-direction poses, whose state must bear the trigger's own name.
            if (type != Type::Trigger || param == "Idle") continue;
            int st = c->findState(param);
            ASSERT_GE(st, 0) << param;
            ASSERT_NE(c->clipOf(st), nullptr) << param;
            bool entered = false;
            for (const auto& t : c->transitions())
                entered |= t.to == st && !t.conditions.empty() && c->parameters()[t.conditions[0].parameter].name == param;
            EXPECT_TRUE(entered) << param;
            // A held note loops in its start state and is therefore not asked to reach Idle; the
            // other poses, SingLongEnd included, must have a transition back.
            if (param.rfind("SingLongStart", 0) == 0) EXPECT_TRUE(c->states()[st].loop) << param;
            else EXPECT_TRUE(reachesIdle(*c, st)) << param;
        }
        for (const auto& clip : c->animationClips())
            for (const auto& f : clip.frames) EXPECT_TRUE(assetExists(f)) << f;
        for (const char* icon : {"icon", "iconDie", "sprite"}) EXPECT_TRUE(assetExists(ch[icon].get<std::string>())) << icon;
    }
}

// Walks the PNG files in each character's folder and treats them by file name: "portrait" is
// checked as a tile and left, names beginning with "icon" must be untrimmed, and the rest are
// animation frames with trim and foot checks.
TEST(ArtCharacter, FramesAreFiguresAndStandOnTheFoot) {
    for (const auto& name : characterNames()) {
        SCOPED_TRACE(name);
        json ch = readJson(assetsDir() / "art" / name / "character.json");
        const float ppu = ch["pixelsPerUnit"].get<float>();
        for (const auto& e : fs::directory_iterator(assetsDir() / "art" / name)) {
            if (e.path().extension() != ".png") continue;
            auto stored = engine::loadPng(e.path().string());
            ASSERT_TRUE(stored) << e.path();
            if (e.path().stem() == "portrait") {
                // The song list's tile: whole, square, the figure drawn on a frame of its own.
                EXPECT_EQ(ch["portrait"], "art/" + name + "/portrait");
                expectDrawnPicture({{"path", ch["portrait"]}, {"width", 120}, {"height", 120}});
                EXPECT_FALSE(stored->trimmed());
                continue;
            }
            const bool icon = e.path().stem().string().rfind("icon", 0) == 0;
            // Frames are stored trimmed to where the figure shows, with a clear pixel around it
            // (but at the frame's own edges); their place is in the file. Icons are whole.
            EXPECT_EQ(stored->trimmed(), !icon) << e.path();
            if (!icon) {
                EXPECT_EQ(stored->fullWidth(), ch["size"][0].get<int>()) << e.path();
                EXPECT_EQ(stored->fullHeight(), ch["size"][1].get<int>()) << e.path();
                // Compares areas, so trimming must have removed at least one row or column.
                EXPECT_LT(stored->width * stored->height, stored->fullWidth() * stored->fullHeight()) << e.path();
                const auto clearRow = [&](int y) {
                    for (int x = 0; x < stored->width; ++x) if (stored->pixel(x, y).a > 0) return false;
                    return true;
                };
                const auto clearColumn = [&](int x) {
                    for (int y = 0; y < stored->height; ++y) if (stored->pixel(x, y).a > 0) return false;
                    return true;
                };
                // A side may have drawn pixels on its border only where the stored part touches
                // the full frame. With offsetY 0 the top row may be drawn; with offsetY 12 it must
                // be clear.
                EXPECT_TRUE(stored->offsetY == 0 || clearRow(0)) << e.path();
                EXPECT_TRUE(stored->offsetY + stored->height == stored->fullHeight() || clearRow(stored->height - 1)) << e.path();
                EXPECT_TRUE(stored->offsetX == 0 || clearColumn(0)) << e.path();
                EXPECT_TRUE(stored->offsetX + stored->width == stored->fullWidth() || clearColumn(stored->width - 1)) << e.path();
                // No more than that one clear pixel on any side.
                const int w = stored->width, h = stored->height;
                // Two clear rows in a row mean the trim left too much. One clear row followed by a
                // drawn one passes, as does a drawn first row at the frame's edge.
                EXPECT_FALSE(clearRow(0) && clearRow(1)) << e.path();
                EXPECT_FALSE(clearRow(h - 1) && clearRow(h - 2)) << e.path();
                EXPECT_FALSE(clearColumn(0) && clearColumn(1)) << e.path();
                EXPECT_FALSE(clearColumn(w - 1) && clearColumn(w - 2)) << e.path();
            }
            engine::Image whole;
            whole.width = stored->fullWidth();
            whole.height = stored->fullHeight();
            // Puts the trimmed pixels back at their place in the full frame, so that the coverage
            // is a share of the whole frame and the foot point can be used as frame coordinates.
            whole.rgba = engine::untrimmedPixels(*stored, stored->rgba.data());
            const engine::Image* img = &whole;
            double cov = alphaCoverage(*img);
            // A figure, not an empty frame nor a filled box.
            EXPECT_GT(cov, 0.08) << e.path();
            EXPECT_LT(cov, 0.75) << e.path();
            if (icon) continue;
            // The foot point sits on drawn feet: opaque pixels just above it near its x.
            int fx = int(img->width / 2.0 + ch["foot"][0].get<float>() * ppu);
            int fy = int(img->height / 2.0 - ch["foot"][1].get<float>() * ppu);
            ASSERT_TRUE(fx >= 0 && fx < img->width && fy >= 0 && fy < img->height);
            int solid = 0;
            // Looks along one row 14 pixels above the foot, up to 40 pixels to either side and
            // clipped to the frame. More than 10 of these at most 80 pixels must be nearly opaque;
            // pixel() gives alpha as a fraction, unlike the bytes in rgba.
            for (int x = std::max(0, fx - 40); x < std::min(img->width, fx + 40); ++x) solid += img->pixel(x, fy - 14).a > 0.9f;
            EXPECT_GT(solid, 10) << e.path();
        }
    }
}

TEST(ArtCharacter, SameCharacterTwiceGivesTheSameBytes) {
    testing_support::TempDir a, b;
    auto run = [](const std::string& out) {
        // The single quotes keep paths with spaces in one piece for the shell.
        std::string cmd = "'" + (assetgen_test::buildDir() / "assetgen").string() + "' art --only meoMun --catalogue '" +
                          BALLAD_SOURCE_DIR + "/assets/SongData.json' --out '" + out + "' >/dev/null 2>&1";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(run(a.str()), 0);
    ASSERT_EQ(run(b.str()), 0);
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(a.path())) {
        if (!e.is_regular_file()) continue;
        ++files;
        fs::path other = b.path() / fs::relative(e.path(), a.path());
        // Comparing inside EXPECT_TRUE reports just the path on failure, where EXPECT_EQ would
        // print the binary contents.
        EXPECT_TRUE(readFile(e.path()) == readFile(other)) << other;
    }
    // Without a minimum, a run that wrote no files would pass the loop unnoticed.
    EXPECT_GT(files, 40u);
}

// Every character, drawn again on its own, gives the bytes the build drew with all the others.
TEST(ArtCharacter, EveryCharacterAloneGivesTheBuildsBytes) {
    for (const auto& name : characterNames()) {
        SCOPED_TRACE(name);
        testing_support::TempDir out;
        std::string cmd = "'" + (assetgen_test::buildDir() / "assetgen").string() + "' art --only " + name +
                          " --catalogue '" + BALLAD_SOURCE_DIR + "/assets/SongData.json' --art '" + BALLAD_SOURCE_DIR +
                          "/assets/art' --out '" + out.str() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        size_t files = 0;
        for (const auto& e : fs::recursive_directory_iterator(out.path())) {
            if (!e.is_regular_file()) continue;
            ++files;
            // The output folder is laid out like the assets folder, so the relative path finds the
            // built counterpart.
            const fs::path built = assetsDir() / fs::relative(e.path(), out.path());
            EXPECT_TRUE(readFile(e.path()) == readFile(built)) << built;
        }
        EXPECT_GT(files, 60u);
    }
}

TEST(ArtCharacter, UnknownCharacterFails) {
    testing_support::TempDir out;
    std::string cmd = "'" + (assetgen_test::buildDir() / "assetgen").string() + "' art --only nobody --catalogue '" +
                      BALLAD_SOURCE_DIR + "/assets/SongData.json' --out '" + out.str() + "' >/dev/null 2>&1";
    // A name that is not in the roster has to end in a non-zero exit status, so that a build step
    // calling the tool would stop.
    EXPECT_NE(std::system(cmd.c_str()), 0);
}
