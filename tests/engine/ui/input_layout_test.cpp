/*
 * Builds a 1000 by 600 group for each table row, lets a layout component arrange its children, and
 * compares their world rectangles with hand-worked places. A row supplies a function that adds and
 * sets up the group, the children's sizes and the expected result, so a new arrangement needs just
 * another row. A second test leaves the layout to the frame step and checks that a fitted
 * container follows the number of visible rows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "input_scene.h"

using namespace engine;
using namespace engine::ui;
using input_test::rt;

namespace {

// A value of -1 means unset. With all three unset the child gets no LayoutElement and brings just
// its own size.
struct Kid {
    float prefW = -1, prefH = -1, flexW = -1;
    Vector2 size{100, 100};
};
// Where a child ended up: its left and top edges measured from the group's left and top edges.
struct Place {
    float left, top, width, height;
};

}  // namespace

TEST(InputLayout, GroupsPlaceTheirChildren) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> group;
        std::vector<Kid> kids;
        std::vector<Place> want;
    };
    auto vertical = [](TextAnchor align, bool expandH) {
        return [=](GameObject* go) {
            auto* g = go->addComponent<VerticalLayoutGroup>();
            // The order is left, right, top, bottom: rows are 1000 - 10 - 20 = 970 wide and start
            // 30 down. Of the 600 - 30 - 40 = 530 available, 100 + 5 + 50 are used and 375 are
            // spare. Centring puts half of that above the rows, 30 + 187.5 = 217.5; expanding adds
            // 187.5 to the height of both.
            g->padding = {10, 20, 30, 40};
            g->spacing = 5;
            g->childAlignment = align;
            g->childForceExpandHeight = expandH;
        };
    };
    const std::vector<Kid> twoRows{{-1, 100}, {-1, 50}};
    const Case cases[] = {
        {"vertical, top left", vertical(TextAnchor::UpperLeft, false), twoRows,
         {{10, 30, 970, 100}, {10, 135, 970, 50}}},
        {"vertical, centred", vertical(TextAnchor::MiddleCenter, false), twoRows,
         {{10, 217.5f, 970, 100}, {10, 322.5f, 970, 50}}},
        {"vertical, heights expanded", vertical(TextAnchor::UpperLeft, true), twoRows,
         {{10, 30, 970, 287.5f}, {10, 322.5f, 970, 237.5f}}},
        {"horizontal, flexible child takes the rest",
         [](GameObject* go) {
             auto* g = go->addComponent<HorizontalLayoutGroup>();
             g->spacing = 10;
             // With forced expansion off, the spare 1000 - 10 - 400 = 590 goes to the one child
             // with a flexible width, making it 200 + 590 = 790.
             g->childForceExpandWidth = g->childForceExpandHeight = false;
         },
         {{200, 80}, {200, 80, 1}},
         {{0, 0, 200, 80}, {210, 0, 790, 80}}},
        {"horizontal, own sizes, right aligned",
         [](GameObject* go) {
             auto* g = go->addComponent<HorizontalLayoutGroup>();
             g->spacing = 10;
             g->childAlignment = TextAnchor::UpperRight;
             // Children that are not controlled keep their 150 by 100. Together they take 150 + 10
             // + 150 = 310, so right alignment starts them at 690.
             g->childControlWidth = g->childControlHeight = false;
             g->childForceExpandWidth = g->childForceExpandHeight = false;
         },
         {{-1, -1, -1, {150, 100}}, {-1, -1, -1, {150, 100}}},
         {{690, 0, 150, 100}, {850, 0, 150, 100}}},
        {"grid, flexible columns",
         [](GameObject* go) {
             auto* g = go->addComponent<GridLayoutGroup>();
             // The 995 units right of the padding hold four columns, 4 * 200 + 3 * 10 = 830, but
             // not five, which need 1040. The fifth child wraps to 7 + 100 + 20 = 127.
             g->cellSize = {200, 100};
             g->spacing = {10, 20};
             g->padding = {5, 0, 7, 0};
         },
         std::vector<Kid>(5),
         {{5, 7, 200, 100}, {215, 7, 200, 100}, {425, 7, 200, 100}, {635, 7, 200, 100}, {5, 127, 200, 100}}},
        {"grid, two columns",
         [](GameObject* go) {
             auto* g = go->addComponent<GridLayoutGroup>();
             g->cellSize = {200, 100};
             g->spacing = {10, 20};
             g->padding = {5, 0, 7, 0};
             g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
             // Five children in two columns need three rows, the last one at 7 + 2 * 120 = 247.
             g->constraintCount = 2;
         },
         std::vector<Kid>(5),
         {{5, 7, 200, 100}, {215, 7, 200, 100}, {5, 127, 200, 100}, {215, 127, 200, 100}, {5, 247, 200, 100}}},
    };
    for (const Case& c : cases) {
        App app;
        auto* parent = GameObject::createWith<RectTransform>("Group");
        rt(parent)->setSizeDelta({1000, 600});
        rt(parent)->setLocalPosition({500, 300, 0});
        c.group(parent);
        std::vector<RectTransform*> kids;
        for (const Kid& k : c.kids) {
            auto* go = GameObject::createWith<RectTransform>("Kid");
            rt(go)->setParent(parent->transform(), false);
            rt(go)->setSizeDelta(k.size);
            if (k.prefW >= 0 || k.prefH >= 0 || k.flexW >= 0) {
                auto* le = go->addComponent<LayoutElement>();
                le->preferredWidth = k.prefW;
                le->preferredHeight = k.prefH;
                le->flexibleWidth = k.flexW;
            }
            kids.push_back(rt(go));
        }
        // A child that opts out is neither placed nor counted.
        auto* loose = GameObject::createWith<RectTransform>("Loose");
        rt(loose)->setParent(parent->transform(), false);
        loose->addComponent<LayoutElement>()->ignoreLayout = true;
        Vector2 loosePos = rt(loose)->anchoredPosition();

        // Lays the group out at once, so the rectangles can be read without stepping a frame.
        LayoutRebuilder::forceRebuildLayoutImmediate(rt(parent));
        Rect p = rt(parent)->worldRect();
        // This has to stop the test on a mismatch, because the loop below uses the child's index
        // to read c.want.
        ASSERT_EQ(kids.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < kids.size(); ++i) {
            Rect r = kids[i]->worldRect();
            EXPECT_NEAR(r.x - p.x, c.want[i].left, 1e-3) << c.what << " child " << i;
            // World y grows upwards, so the distance from the top is the group's upper edge minus
            // the child's.
            EXPECT_NEAR(p.yMax() - r.yMax(), c.want[i].top, 1e-3) << c.what << " child " << i;
            EXPECT_NEAR(r.width, c.want[i].width, 1e-3) << c.what << " child " << i;
            EXPECT_NEAR(r.height, c.want[i].height, 1e-3) << c.what << " child " << i;
        }
        EXPECT_EQ(rt(loose)->anchoredPosition(), loosePos) << c.what;
    }
}

TEST(InputLayout, FitterGrowsContentToItsRowsEachFrame) {
    App app;
    auto* content = GameObject::createWith<RectTransform>("Content");
    // The height of 10 is just a start; the fitter has to replace it.
    rt(content)->setSizeDelta({800, 10});
    auto* g = content->addComponent<VerticalLayoutGroup>();
    g->padding = {0, 0, 5, 5};
    g->spacing = 10;
    g->childForceExpandHeight = false;
    content->addComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<GameObject*> rows;
    for (int i = 0; i < 3; ++i) {
        auto* row = GameObject::createWith<RectTransform>("Row");
        row->transform()->setParent(content->transform(), false);
        row->addComponent<LayoutElement>()->preferredHeight = 100;
        rows.push_back(row);
    }
    app.step();
    // Three rows, two gaps and the padding: 300 + 20 + 10 = 330.
    EXPECT_NEAR(rt(content)->size().y, 330, 1e-3);
    rows[1]->setActive(false);  // hidden rows take no room
    app.step();
    EXPECT_NEAR(rt(content)->size().y, 220, 1e-3);
    // The gap of the hidden row goes as well: the height is 200 + 10 + 10 = 220, and the last row
    // starts at 5 + 100 + 10 = 115.
    EXPECT_NEAR(rt(content)->worldRect().yMax() - rt(rows[2])->worldRect().yMax(), 115, 1e-3);
}
