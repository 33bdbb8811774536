/*
 * Checks the shipped story dialogues in two ways: as raw text files, and as played through the
 * real dialogue box. For the text check, two JSON files give the song that opens each week and its
 * opponent, and that song's dialogue is then parsed line by line. The play check loads every
 * dialogue in the maps folder and taps until the box hides itself. A text can thus fail for its
 * content without the box being involved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/text/Unicode.h"
#include "engine/ui/graphics/Text.h"
#include "round/hud/dialogue/Dialog.h"
#include "round/hud/dialogue/DialogBuilder.h"
#include "tests/support/GameTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path kAssets = BALLAD_SOURCE_DIR "/assets";

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Song id -> the character of its singer, for the songs the story opens each week with.
std::map<std::string, std::string> storyOpeners() {
    const auto roster = nlohmann::json::parse(readFile(kAssets / "art/roster.json"));
    std::map<std::string, std::string> characterOfSinger;
    // Songs name a singer, so the map is keyed by "singer", or by the display name where that is
    // absent. The display name is an argument and is read either way, so every character needs
    // one.
    for (const auto& c : roster["characters"])
        characterOfSinger[c.value("singer", c["displayName"].get<std::string>())] = c["name"].get<std::string>();
    const auto songs = nlohmann::json::parse(readFile(kAssets / "SongData.json"));
    std::map<std::string, std::string> out;
    std::set<int> seen;
    for (const auto& s : songs["listSong"]) {
        const int week = s["week"].get<int>();
        // insert reports false for a week already seen, so the first song listed for a week is its
        // opener and list order matters.
        if (!seen.insert(week).second) continue;
        // An unknown singer makes at() throw, which fails the test instead of storing an empty
        // name.
        out[s["id"].get<std::string>()] = characterOfSinger.at(s["singer"].get<std::string>());
    }
    return out;
}

TEST(DialogueContent, EveryStoryWeekOpensWithAConversationOfItsOwnCharacters) {
    const auto openers = storyOpeners();
    ASSERT_GE(openers.size(), 8u);
    ASSERT_TRUE(openers.count("tutorial"));
    for (const auto& [id, opponent] : openers) {
        SCOPED_TRACE(id);
        const fs::path file = kAssets / "maps" / (id + "Dialogue.txt");
        ASSERT_TRUE(fs::exists(file));
        const std::string text = readFile(file);
        ASSERT_TRUE(unicode::isValidUtf8(text));
        EXPECT_EQ(unicode::nfc(text), text);  // typed per code point: no loose combining marks
        const std::set<std::string> speakers = {"player", unicode::toLower(opponent)};
        std::set<std::string> heard;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const auto cps = unicode::decode(line);
            if (static_cast<int>(cps.size()) < Dialog::kMinEntryLength) continue;
            // Drops the first code point, then splits at the next colon: ":player:Hi" becomes
            // "player:Hi", giving the speaker "player" and the text "Hi".
            const std::string rest = unicode::encode(std::vector<char32_t>(cps.begin() + 1, cps.end()));
            const size_t colon = rest.find(':');
            ASSERT_NE(colon, std::string::npos) << line;
            const std::string speaker = rest.substr(0, colon);
            EXPECT_TRUE(speakers.count(speaker)) << speaker;
            heard.insert(speaker);
            EXPECT_LE(unicode::codePointCount(rest.substr(colon + 1)), 90u) << "too long for the box: " << line;
        }
        // Equality also demands that both sides speak at least once.
        EXPECT_EQ(heard, speakers);
        // The speaker "player" has its icon under "hero", while the opponent's folder keeps the
        // roster's own casing.
        for (const std::string& who : {std::string("hero"), opponent})
            EXPECT_TRUE(fs::exists(fs::path(BALLAD_BUILD_DIR) / "assets/art" / who / "icon.png")) << who;
    }
}

class DialogueContentPlay : public GameTest {};

TEST_F(DialogueContentPlay, EveryShippedConversationTapsThroughToTheEnd) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kAssets / "maps")) {
        const std::string name = entry.path().filename().string();
        const std::string suffix = "Dialogue.txt";
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix)) continue;
        SCOPED_TRACE(name);
        ++files;
        LogCapture log;
        GameObject* root = buildDialogBox(nullptr);
        auto* box = root->getComponent<Dialog>();
        // Cuts the four characters of ".txt", since Load takes the name without its extension.
        box->Load("maps/" + name.substr(0, name.size() - 4));
        ui::PointerEventData tap;
        int shownLines = 0;
        // The cap of 100 turns a box that never closes into a failure instead of an endless loop.
        for (int taps = 0; root->activeSelf() && taps < 100; ++taps) {
            step(5);
            EXPECT_FALSE(box->dialogText->text.empty());
            ++shownLines;
            box->onPointerClick(tap);  // completes the line
            // The second tap moves past the completed line, unless the first already closed the
            // box.
            if (root->activeSelf()) box->onPointerClick(tap);
        }
        EXPECT_FALSE(root->activeSelf());
        EXPECT_GE(shownLines, 4);
        EXPECT_FALSE(log.contains("no colon"));
        EXPECT_FALSE(log.contains("Error load text assets"));
        destroy(root);
        step();
    }
    EXPECT_GE(files, 8);
}

}  // namespace
