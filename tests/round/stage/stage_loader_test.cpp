/*
 * Builds stages from their descriptions and checks the results three ways: the stage of every
 * catalogue song is complete, broken descriptions end in a log message or a null result, and the
 * characters really show up in a rendered picture. The fixture points the services at the
 * generated assets, registers the stages with the current resources and keeps the returned ids.
 * Tests then instantiate "maps/" plus an id, look at the MapData component and its characters,
 * destroy the stage and step a frame before the next pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/io/Resources.h"
#include "engine/ui/FrameRenderer.h"
#include "round/chart/ITick.h"
#include "round/stage/Character.h"
#include "round/stage/MapData.h"
#include "round/stage/StageLoader.h"
#include "tests/support/GameTest.h"

using engine::GameObject;

namespace {

std::vector<std::string> catalogueIds() {
    // Reads the catalogue of the source tree, while the fixture loads from the build folder, so a
    // song whose stage never reached the built assets is noticed.
    std::ifstream in(BALLAD_SOURCE_DIR "/assets/SongData.json");
    // Parses without exceptions: a missing or malformed file gives a value that is not an object,
    // the list stays empty, and the caller's ASSERT_FALSE reports it.
    auto cat = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> ids;
    if (cat.is_object())
        for (const auto& s : cat.value("listSong", nlohmann::json::array())) ids.push_back(s.value("id", ""));
    return ids;
}

class StageLoaderTest : public GameTest {
protected:
    // Set in the constructor, so the folder is in place before GameTest::SetUp runs.
    StageLoaderTest() { services.assetsDir = BALLAD_BUILD_DIR "/assets"; }
    void SetUp() override {
        GameTest::SetUp();
        ids = StageLoader::registerStages(engine::Resources::current());
    }
    std::vector<std::string> ids;
};

TEST_F(StageLoaderTest, EverySongHasAStageThatLoadsWhole) {
    std::vector<std::string> wanted = catalogueIds();
    ASSERT_FALSE(wanted.empty());
    // The tutorial is added by hand; were it in the catalogue too, it would merely be checked
    // twice.
    wanted.push_back("tutorial");
    for (const auto& id : wanted) {
        SCOPED_TRACE(id);
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end());
        // A new capture for each song, so a message about one stage is not held against the next.
        engine::LogCapture log;
        GameObject* stage = engine::Resources::current().instantiate("maps/" + id);
        ASSERT_TRUE(stage);
        EXPECT_FALSE(log.contains(engine::LogLevel::Warning, "StageLoader"));
        EXPECT_FALSE(log.contains(engine::LogLevel::Error, ""));
        auto* map = stage->getComponent<MapData>();
        ASSERT_TRUE(map);
        ASSERT_TRUE(map->myPlayer);
        ASSERT_TRUE(map->opPlayer);
        ASSERT_TRUE(map->companionPlayer);
        for (Character* c : map->BeatCharacters()) {
            SCOPED_TRACE(c->name());
            ASSERT_TRUE(c->animator);
            // Four directions times four poses make 16 triggers that each character's controller
            // must have. The names come from Character::TriggerName, so the test spells none of
            // them itself.
            for (int d = 0; d < 4; ++d)
                for (auto p : {Character::Pose::Sing, Character::Pose::SingLongStart, Character::Pose::SingLongEnd,
                               Character::Pose::MissNote})
                    EXPECT_TRUE(c->animator->hasParameter(Character::TriggerName(p, d))) << Character::TriggerName(p, d);
            EXPECT_TRUE(c->animator->hasParameter("Idle"));
            EXPECT_TRUE(c->animator->hasParameter("IdleSpeed", engine::AnimatorControllerParameterType::Float));
            EXPECT_TRUE(c->idleClip);
            EXPECT_TRUE(c->icon && c->iconDie);
            EXPECT_TRUE(c->bodyRenderer && c->bodyRenderer->sprite);
            EXPECT_TRUE(c->footTranform);
        }
        EXPECT_FALSE(map->listTick.empty());
        for (const auto& t : map->listTick) EXPECT_TRUE(t && t->getComponent<ITick>()) << "a beat receiver";
        for (auto* list : {&map->listStartAnimation, &map->listEndAnimation, &map->listLoseAnimation}) {
            // Without this an empty list would pass, since the loop below would check nothing.
            ASSERT_FALSE(list->empty());
            for (const auto& a : *list) EXPECT_GT(MapData::AnimationSeconds(a.get()), 0.f) << a->name();
        }
        engine::destroy(stage);
        step();
    }
}

TEST_F(StageLoaderTest, BrokenDescriptionsAreLoggedNotFatal) {
    // A case with built set to true still yields a stage: unreadable characters, unknown names or
    // absent mapData cost only the part concerned. Text that is no JSON object yields null.
    struct Case {
        const char* text;
        bool built;
        const char* logged;
    } cases[] = {
        {"not json", false, ""},
        {"[1,2]", false, "not a stage description"},
        {R"({"objects":[{"name":"a","character":"art/nobody/character"}],"mapData":{"myPlayer":"a"}})", true,
         "cannot be read"},
        {R"({"objects":[7,{"name":"b","components":[{"type":"Teleport"}]}],"mapData":{"opPlayer":"zz"}})", true,
         "names no object"},
        {R"({"objects":[{"name":"b","position":"left","components":[{"type":"AnimationTick","animators":["q"]}]}]})",
         true, "has no mapData"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        GameObject* stage = StageLoader::build(std::string(c.text), "test stage");
        EXPECT_EQ(stage != nullptr, c.built);
        EXPECT_TRUE(log.contains(c.logged));
        if (stage) engine::destroy(stage);
        step();
    }
    EXPECT_EQ(StageLoader::load("maps/no-such-song"), nullptr);
}

// Pixels of a stage drawn headless: every character shows inside its bounds.
TEST_F(StageLoaderTest, HeadlessRenderShowsTheCharacters) {
    // The picture is 540x960, half the screen's 1080x1920 each way, which is why the coordinates
    // below are divided by two.
    auto renderer = engine::Renderer::createSoftware(540, 960);
    auto* cam = GameObject::create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->addComponent<engine::Camera>();
    camera->orthographicSize = 9.6f;
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        GameObject* stage = engine::Resources::current().instantiate("maps/" + id);
        ASSERT_TRUE(stage);
        auto* map = stage->getComponent<MapData>();
        step(3);
        auto draw = [&] {
            engine::ui::FrameRenderer::draw(*renderer);
            return renderer->capture();
        };
        const engine::Image with = draw();
        std::vector<Character*> singers = map->BeatCharacters();
        // All characters are hidden together and no frame is stepped between the two draws, so
        // nothing animates and the pixels that differ are those the bodies covered.
        for (Character* c : singers) c->bodyRenderer->setEnabled(false);
        const engine::Image without = draw();
        ASSERT_EQ(with.width, 540);
        for (Character* c : singers) {
            SCOPED_TRACE(c->name());
            const engine::Rect b = c->GetBounds();
            const engine::Vector2 lo = camera->worldToScreenPoint({b.xMin(), b.yMin(), 0});
            const engine::Vector2 hi = camera->worldToScreenPoint({b.xMax(), b.yMax(), 0});
            // Screen units are 1080x1920 with y up; the picture is half that, top row first.
            const int x0 = std::max(0, int(lo.x / 2)), x1 = std::min(540, int(hi.x / 2));
            // Flipping y swaps the corners: with lo.y 400 and hi.y 1000, y0 is (1920 - 1000) / 2 =
            // 460 and y1 is (1920 - 400) / 2 = 760.
            const int y0 = std::max(0, int((1920 - hi.y) / 2)), y1 = std::min(960, int((1920 - lo.y) / 2));
            // A character outside the picture is clamped to an empty or negative box and stops
            // here, before its size is used as a threshold.
            ASSERT_GT(x1 - x0, 20);
            ASSERT_GT(y1 - y0, 20);
            // The limit below is a fifth of the box: at 100 by 200 pixels, more than 4000 of the
            // 20000 must change.
            int changed = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const size_t i = (size_t(y) * 540 + x) * 4;
                    // Compares red, green and blue only; the fourth byte, alpha, is left out.
                    changed += !std::equal(&with.rgba[i], &with.rgba[i] + 3, &without.rgba[i]);
                }
            // The figure covers a good part of its box, not a stray pixel.
            EXPECT_GT(changed, (x1 - x0) * (y1 - y0) / 5);
        }
        engine::destroy(stage);
        step();
    }
}

}  // namespace
