#include "tests/menus/panels/PanelsFixture.h"

namespace fs = std::filesystem;

namespace {

// ---- rating prompt ----------------------------------------------------------------------

TEST_F(PanelsTest, RatingStepsSetTextsAndListeners) {
    RatePopup& p = prompt();
    auto labelOf = [](const Ref<ui::Button>& b) { return b->gameObject()->getComponentInChildren<ui::Text>(true)->text; };
    const size_t sceneListeners = p.btnYes->onClick.size();
    struct Step {
        void (RatePopup::*run)();
        const char *yes, *no, *status;
    };
    const Step steps[] = {{&RatePopup::ShowLikeQuestion, "Có chứ <3", "Ghét vãi", RatePopup::enjoy},
                          {&RatePopup::ShowLike, "Ngay và luôn", "Biến !!!", RatePopup::like},
                          {&RatePopup::showUnlike, "Ok, sure", "No, thanks", RatePopup::dont_like}};
    for (const Step& s : steps) {
        (p.*s.run)();
        EXPECT_EQ(labelOf(p.btnYes), s.yes);
        EXPECT_EQ(labelOf(p.btnNo), s.no);
        EXPECT_EQ(p.status->text, s.status);
        EXPECT_EQ(p.btnYes->onClick.size(), sceneListeners) << "one listener of the step, the scene's kept";
    }
    // Yes on the question leads to the review request, shown again after 0.2 s.
    p.ShowLikeQuestion();
    p.showPopup();
    p.btnYes->press();
    EXPECT_FALSE(p.isShow());
    runFor(0.25);
    EXPECT_TRUE(p.isShow());
    EXPECT_EQ(p.status->text, RatePopup::like);
    // Yes again rates: the store page opens and "Rated" is saved at once.
    p.btnYes->press();
    EXPECT_FALSE(p.isShow());
    EXPECT_EQ(prefs().getInt("Rated"), 1);
    EXPECT_EQ(Platform::current().openedUrls.back(), GameConfig::storeLink);
    // No on the question only hides; remind-later in this scene only hides.
    p.ShowLikeQuestion();
    p.showPopup();
    p.btnNo->press();
    EXPECT_FALSE(p.isShow());
    p.RemindLater();
    EXPECT_FALSE(App::get().quitRequested());
}

TEST_F(PanelsTest, RandomShowDrawsOneInThreeUntilRated) {
    RatePopup& p = prompt();
    App::get().random().seed(7);
    std::mt19937 same(7);
    int shown = 0;
    for (int k = 0; k < 30; ++k) {
        p.hidePopup();
        const int draw = std::uniform_int_distribution<int>(0, 2)(same);
        p.RandomShow();
        EXPECT_EQ(p.isShow(), draw == 0) << k;
        shown += p.isShow();
    }
    EXPECT_GT(shown, 3);
    EXPECT_LT(shown, 20);
    EXPECT_TRUE(log.contains(" Is rate False"));
    prefs().setInt("Rated", 1);
    p.hidePopup();
    log.clear();
    for (int k = 0; k < 10; ++k) p.RandomShow();
    EXPECT_FALSE(p.isShow());
    EXPECT_EQ(log.count(" Is rate True"), 10);
}

// The prompt slides: shown it covers the screen, and each answer puts it at its hide anchor, off
// the screen (the object stays active); the review request comes back at the show anchor.
TEST_F(PanelsTest, ThePromptSlidesOffTheScreenToItsHideAnchor) {
    RatePopup& p = prompt();
    auto* self = static_cast<RectTransform*>(p.transform());
    const Rect screen = static_cast<RectTransform*>(p.transform()->parent())->worldRect();
    auto onScreen = [&] {
        const Rect r = self->worldRect();
        return r.x < screen.x + screen.width && screen.x < r.x + r.width && r.y < screen.y + screen.height &&
               screen.y < r.y + r.height;
    };
    p.ShowLikeQuestion();
    p.showPopup();
    step();
    EXPECT_EQ(self->anchoredPosition(), p.showPos->anchoredPosition());
    EXPECT_TRUE(onScreen());
    ASSERT_TRUE(RoundSceneTest::tap("BtnRateYes"));  // to the review request: away, then back
    EXPECT_EQ(self->anchoredPosition(), p.hidePos->anchoredPosition());
    EXPECT_FALSE(onScreen());
    runFor(0.25);
    EXPECT_TRUE(onScreen());
    ASSERT_TRUE(RoundSceneTest::tap("BtnRateNo"));  // remind later: away
    EXPECT_EQ(self->anchoredPosition(), p.hidePos->anchoredPosition());
    EXPECT_FALSE(onScreen());
    EXPECT_TRUE(p.gameObject()->activeSelf());
    runFor(1);
    EXPECT_FALSE(onScreen());
}

TEST_F(PanelsTest, APopupWithoutItsObjectShowsItself) {
    GameObject* go = GameObject::createWith<RectTransform>("BarePopup");
    auto* p = go->addComponent<Popup>();
    go->setActive(false);
    p->showPopup();  // before any start, no anchors: no crash, the own object shows
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(p->isShow());
}

// ---- melody -----------------------------------------------------------------------------

TEST_F(PanelsTest, ClicksStepThroughTheMelodyAndStartOver) {
    auto* melody = GameObject::create("Melody")->addComponent<BGMusic>();
    step();
    ASSERT_GT(melody->groupCount(), 2) << "the generated melody is packaged";
    melody->notes = Json::parse(R"([[{"note_id":60,"length":0.5}],[{"note_id":62,"length":0.25}],[{"note_id":64,"length":1}]])");
    int keys[4];
    for (int& k : keys) k = melody->getNextNotes()[0]["note_id"].get<int>();
    EXPECT_EQ(keys[0], 60);
    EXPECT_EQ(keys[1], 62);
    EXPECT_EQ(keys[2], 64);
    EXPECT_EQ(keys[3], 60);
    auto clip = BGMusic::renderGroup(melody->notes[0]);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.5, 0.01);
    EXPECT_FALSE(BGMusic::renderGroup(Json::parse(R"([{"note_id":300}])")));
    // The scene's clicks reach the scene's melody.
    auto* sceneMelody = dynamic_cast<BGMusic*>(GameSounds::ins->bgMusic.get());
    ASSERT_TRUE(sceneMelody);
    const int before = sceneMelody->cursor;
    tap("BtnStore");
    tap("BtnStoreClose");
    EXPECT_EQ(sceneMelody->cursor, before + 2);
}

TEST_F(PanelsTest, AMissingMelodyIsEmptyAndSilent) {
    Resources& resources = Resources::current();
    const Resources packaged = resources;
    resources = Resources(dataDir().str());  // no "bg_music_data" there
    auto* melody = GameObject::create("Melody")->addComponent<BGMusic>();
    log.clear();
    step();
    resources = packaged;
    EXPECT_EQ(melody->groupCount(), 0);
    EXPECT_EQ(log.count("bg_music_data"), 1);
    melody->playNextNote();
    EXPECT_TRUE(melody->getNextNotes().empty());
    EXPECT_EQ(melody->cursor, 0);
}

// A broken "bg_music_data" reads as an empty melody with one error line (or, for a broken group
// among good ones, a rest in its place): the clicks stay silent and nothing fails.
TEST_F(PanelsTest, ABrokenMelodyIsEmptyOrRestsAndSilent) {
    struct Case {
        const char* what;
        const char* text;
        int groups;
        bool error;
    };
    const Case cases[] = {
        {"not JSON", "{\"notes\": [[{\"note_id\": 60", 0, true},
        {"no notes", "{\"melody\": []}", 0, true},
        {"notes not a list", "{\"notes\": 5}", 0, true},
        {"notes an object", "{\"notes\": {\"note_id\": 60}}", 0, true},
        {"a group not a list", "{\"notes\": [[{\"note_id\": 60, \"length\": 0.5}], 7]}", 2, false},
    };
    Resources& resources = Resources::current();
    const Resources packaged = resources;
    const fs::path dir = dataDir().path() / "melody";
    fs::create_directories(dir);
    resources = Resources(dir.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir / "bg_music_data.json", std::ios::trunc) << c.text;
        auto* melody = GameObject::create("Melody")->addComponent<BGMusic>();
        log.clear();
        step();
        EXPECT_EQ(melody->groupCount(), c.groups);
        EXPECT_EQ(log.contains(LogLevel::Error, "bg_music_data"), c.error);
        for (int k = 0; k < 3; ++k) melody->playNextNote();  // every click
        EXPECT_EQ(melody->cursor, c.groups == 0 ? 0 : 3 % c.groups);
        destroy(melody->gameObject());
    }
    resources = packaged;
}

// ---- nickname ---------------------------------------------------------------------------

TEST_F(PanelsTest, NicknameLengthsCountLettersNotBytes) {
    struct Case {
        const char* name;
        bool toast;
    };
    const Case cases[] = {
        {"Ngọc", true},                   // 4 letters, 7 bytes
        {"Đường", false},                 // 5 letters, 10 bytes
        {"Nguyễn Thị Ánh Tuyết", false},  // 20 letters, 26 bytes
        {"Nguyễn Thị Ánh Tuyếtt", true},  // 21
    };
    for (const Case& c : cases) {
        log.clear();
        nickname().Show();
        nickname().inputText->setText(c.name);
        nickname().UpdateUserName();
        // A name that passes the rule closes the popup and is told as taken, not as refused.
        ASSERT_EQ(toasts().size(), 1u) << c.name;
        EXPECT_EQ(toasts().front() == UserUpdateController::kRule, c.toast) << c.name;
        EXPECT_EQ(nickname().container->activeSelf(), c.toast) << c.name;
        if (!c.toast) {
            EXPECT_EQ(nickname().acceptedName, c.name);
            EXPECT_EQ(toasts().front(), std::string(UserUpdateController::kAcceptedToast) + c.name);
        }
    }
    EXPECT_EQ(UserUpdateController::proposedName("ABCDEFGHIJKLMN"), "PlayerABCDEFGHIJ");
    EXPECT_EQ(UserUpdateController::proposedName("ĐặngVănLâmXYZ"), "PlayerĐặngVănLâm");
    EXPECT_EQ(UserUpdateController::proposedName("abc123"), "Playerabc123") << "a short id stays whole";
    nickname().Show("ABCDEFGHIJKLMN");
    EXPECT_EQ(nickname().inputText->text(), "PlayerABCDEFGHIJ");
    nickname().Hide();
    EXPECT_FALSE(nickname().container->activeSelf());
}

}  // namespace
