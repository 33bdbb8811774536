/*
 * Checks two parts of a song list row on bare game objects: the disc picture lookup by song id,
 * and a row that has none of its child parts. Expected faults show up as captured log lines, so
 * each capture is opened before the call that should log.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/ui/RectTransform.h"
#include "menus/songlist/SongDiscAvatar.h"
#include "menus/songlist/SongUI.h"
#include "tests/support/GameTest.h"

namespace {

// Builds a new opaque 2x2 sprite per call: 2 * 2 pixels of 4 bytes give the 16 bytes filled in.
// The tests compare pointers, so each picture must be its own object.
std::shared_ptr<engine::Sprite> picture() {
    engine::Image img;
    img.width = img.height = 2;
    img.rgba.assign(16, 255);
    return engine::Sprite::fromImage(std::make_shared<const engine::Image>(std::move(img)));
}

}  // namespace

class SongRowParts : public GameTest {};

TEST_F(SongRowParts, DiscPicksTheFirstMatchingFragmentElseTheFirstPicture) {
    auto* discs = engine::GameObject::create("Discs")->addComponent<SongDiscAvatar>();
    EXPECT_EQ(SongDiscAvatar::ins.get(), discs);
    engine::LogCapture log;
    EXPECT_EQ(discs->getAvatar("gio-som_pho-dem-mua"), nullptr) << "no pictures: the caller keeps its own";
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no disc pictures"));

    auto a = picture(), b = picture(), c = picture();
    // Ids and pictures pair up by index. The fourth id has no partner among the three pictures,
    // which leads to the fallback case below.
    discs->listId = {"gio-som", "be-suong", "meo-mun", "no-picture"};
    discs->listAvatar = {a, b, c};
    struct Case {
        const char* id;
        std::shared_ptr<engine::Sprite> want;
    };
    const Case cases[] = {
        {"be-suong_chiec-la-vang", b},
        {"meo-mun_bai-hat-moi", c},
        {"tutorial", a},             // no fragment: the first picture
        {"no-picture_song", a},      // a fragment without a picture is not read past the end
    };
    for (const Case& k : cases) EXPECT_EQ(discs->getAvatar(k.id), k.want) << k.id;
}

TEST_F(SongRowParts, ARowWithoutItsPartsLogsAndStaysWhole) {
    engine::GameObject* go = engine::GameObject::createWith<engine::RectTransform>("BareRow");
    auto* row = go->addComponent<SongUI>();
    engine::LogCapture log;
    Song song("tutorial", "", "Bài Tập", "Lớp Nhạc", true, false, true, true);
    row->SetInfo("1", song, 2, 0, true, true, 0);
    row->setUnlockState(false, 3);
    row->updateInfo(song);
    EXPECT_EQ(row->songID, "tutorial");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no name text"));
    // Without a song a row refuses to start.
    auto* empty = engine::GameObject::createWith<engine::RectTransform>("EmptyRow")->addComponent<SongUI>();
    // Only the id is set and SetInfo is not called, so Play has no song to start.
    empty->songID = "ghost";
    empty->Play();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Song :: ghost undefined!!!"));
}
