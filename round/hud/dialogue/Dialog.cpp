/*
 * Plays a scripted conversation line by line. Load splits the text into entries, and Skip either
 * finishes the line being typed or parses the next entry into speaker and speech for showLine.
 * That method picks the portrait, starts a tween that reveals the text and a voice loop that
 * repeats beside it; typingDone ends the voice and shows the continue hint. Close stops everything
 * and reports to the caller once. Delayed callbacks check the lifetime token before touching the
 * dialog.
 */
#include "round/hud/dialogue/Dialog.h"

#include <cmath>
#include <exception>
#include <random>

#include "engine/io/Resources.h"
#include "engine/text/Unicode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHelpers.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"
#include "framework/sound/AudioChannel.h"
#include "framework/sound/AudioManager2.h"

#include "round/hud/effects/ImageAnimate.h"

using engine::Log;
namespace unicode = engine::unicode;

namespace {

constexpr char32_t kColon = U':';
const std::string kPlayerSpeaker = "player";

// The spoken text with, for every count of typed characters, how many bytes to show. Rich-text
// tags ("<b>", "</color>", "<size=40>") are never cut in half and take no typing time.
struct TypedText {
    std::string full;
    // Holds one entry more than there are characters, the last being the full length; characters()
    // relies on that.
    std::vector<size_t> cut;  // cut[k]: bytes shown with k characters typed

    int characters() const { return static_cast<int>(cut.size()) - 1; }
    std::string shown(int k) const {
        if (k < 0) k = 0;
        if (k > characters()) k = characters();
        return full.substr(0, cut[static_cast<size_t>(k)]);
    }
};

bool isTagName(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// Length in code points of the tag starting at `at`, or 0 when none starts there.
size_t tagLength(const std::vector<char32_t>& cps, size_t at) {
    // A tag needs a letter after "<" or "</" and a closing ">": "<b>" gives 3 and "</color>" gives
    // 8, while "<3" gives 0 and is typed as ordinary text.
    if (cps[at] != U'<') return 0;
    size_t i = at + 1;
    if (i < cps.size() && cps[i] == U'/') ++i;
    const size_t nameStart = i;
    while (i < cps.size() && isTagName(cps[i])) ++i;
    if (i == nameStart) return 0;
    if (i < cps.size() && cps[i] == U'=') {
        ++i;
        while (i < cps.size() && cps[i] != U'>' && cps[i] != U'<') ++i;
    }
    if (i >= cps.size() || cps[i] != U'>') return 0;
    return i - at + 1;
}

// For "<b>Hi</b>!" the cuts are 3, 4, 9 and 10: one typed character shows "<b>H", two show
// "<b>Hi</b>". Offsets count bytes of the encoded text, so a character of several bytes is never
// split.
TypedText typedText(const std::vector<char32_t>& cps) {
    TypedText t;
    for (size_t i = 0; i < cps.size();) {
        if (size_t n = tagLength(cps, i)) {
            for (size_t j = 0; j < n; ++j) t.full += unicode::encode(cps[i + j]);
            i += n;
            continue;
        }
        t.cut.push_back(t.full.size());
        t.full += unicode::encode(cps[i]);
        ++i;
    }
    // cut[k] is where character k starts, so the tags that close earlier text show with it.
    t.cut.push_back(t.full.size());
    return t;
}

// Yields at least one element: an empty text gives one empty line, and "a\n" gives "a" and an
// empty line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
}

bool usableClip(const Dialog::ClipPtr& clip) {
    return clip && std::isfinite(clip->length()) && clip->length() > 0.0;
}

void playMouth(engine::GameObject* go) {
    if (!go) return;
    if (auto* anim = go->getComponent<ImageAnimate>()) anim->Play();
}
void stopMouth(engine::GameObject* go) {
    if (!go) return;
    if (auto* anim = go->getComponent<ImageAnimate>()) anim->Stop();
}

}  // namespace

void Dialog::Load(const std::string& path, std::function<void()> callback) {
    // A set dialogTextId takes the place of the path argument, which then appears only in the
    // error message.
    const std::string source = dialogTextId.empty() ? path : "maps/" + dialogTextId;
    std::optional<std::string> text;
    if (engine::App::current()) text = engine::Resources::current().loadText(source, {".txt", ""});
    if (!text) text = dialogTextAsset;
    // Stored before any close, so a caller waiting on it hears back even when the text is missing.
    onFinished = std::move(callback);
    if (!text) {
        Log::error("Error load text assets " + path);
        Close();
        return;
    }
    lines = splitLines(*text);
    if (isRandomText && !lines.empty()) {
        std::uniform_int_distribution<size_t> pick(0, lines.size() - 1);
        std::string chosen = lines[engine::App::current() ? pick(engine::App::get().random()) : 0];
        lines = {std::move(chosen)};
    }
    Skip();
    if (gameObject()) gameObject()->setActive(true);
}

// The voice loop counts as typing too. It repeats until killed, so whatever ends a line must also
// kill the loop, or this would stay true.
bool Dialog::isTyping() const {
    return (typing_ && typing_->isActive() && !typing_->isComplete()) ||
           (voiceLoop_ && voiceLoop_->isActive()) || (dialogText && engine::isTweening(dialogText.get()));
}

void Dialog::Skip() {
    if (lineIndex >= static_cast<int>(lines.size()) - 1) {
        Close();
        return;
    }
    if (isTyping()) {
        // The voice goes first so finishing its loop cannot sound once more.
        if (voiceLoop_) voiceLoop_->kill(false);
        if (typing_) typing_->kill(true);
        if (dialogText) engine::doKill(dialogText.get(), true);
        showHint(true);
        return;
    }
    // Looks for the next entry that can be shown, passing over short ones and those without a
    // speaker. When none is left the dialog closes.
    for (;;) {
        if (lineIndex >= static_cast<int>(lines.size()) - 1) {
            Close();
            return;
        }
        ++lineIndex;
        const std::string& line = lines[static_cast<size_t>(lineIndex)];
        std::vector<char32_t> cps = unicode::decode(line);
        if (static_cast<int>(cps.size()) < kMinEntryLength) continue;
        // The entry's first character is a marker, in neither the speaker nor the search. In
        // "-anna:At 5:30" the speaker is "anna" and the speech "At 5:30", since only the first
        // colon found separates them.
        size_t colon = 1;
        while (colon < cps.size() && cps[colon] != kColon) ++colon;
        if (colon >= cps.size()) {
            Log::warning("Dialog: entry " + std::to_string(lineIndex) + " has no speaker (no colon); skipped: " + line);
            continue;
        }
        std::vector<char32_t> spoken(cps.begin() + static_cast<long>(colon) + 1, cps.end());
        showLine(unicode::encode(std::vector<char32_t>(cps.begin() + 1, cps.begin() + static_cast<long>(colon))),
                 unicode::encode(spoken));
        return;
    }
}

void Dialog::showLine(const std::string& speaker, const std::string& spoken) {
    speaker_ = speaker;
    const bool isPlayer = speaker == kPlayerSpeaker;
    // Identifies this line, so a voice clip that finishes loading after the dialog has moved on
    // can be told apart.
    const uint64_t serial = ++lineSerial_;
    if (engine::ui::Text* name = speakerText.get()) {
        auto known = speakerNames.find(speaker);
        name->text = known != speakerNames.end() ? known->second : speaker;
        // A band's long name stays on its one-line tag: smaller first, then shortened.
        name->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
        textfit::fit(*name);
    }
    showHint(false);

    if (isUseCustomCharacter) {
        for (auto& portrait : listCustomPlayer) {
            if (!portrait) continue;
            // Only the portrait's name is lowered, so the speaker in the script has to be in lower
            // case to match. With no match, myPlayer keeps its previous portrait.
            const bool match = unicode::toLower(portrait->name()) == speaker;
            portrait->setActive(match);
            if (match) myPlayer = portrait.get();
        }
    } else {
        if (myPlayer) myPlayer->setActive(isPlayer);
        if (opPlayer) opPlayer->setActive(!isPlayer);
    }

    engine::ui::Text* label = dialogText.get();
    if (label) label->text.clear();

    TypedText typed = typedText(unicode::decode(spoken));
    // The tween runs linearly from 0 to the character count over this time, so its value is the
    // number of characters typed so far. Tags add nothing to it.
    const float seconds = static_cast<float>(typed.characters()) * kSecondsPerCharacter;
    if (typed.characters() > 0) {
        engine::Ref<engine::ui::Text> target = label;
        // Starts at -1 so that the first update, at count 0, still writes the text.
        auto shownCount = std::make_shared<int>(-1);
        auto t = std::make_shared<engine::ValueTween<float>>(
            [] { return 0.f; },
            [target, typed, shownCount](const float& v) {
                // The small addition keeps float error from holding back a character: 4.99995
                // counts as 5.
                const int k = static_cast<int>(std::floor(v + 1e-4f));
                if (k == *shownCount || !target) return;
                *shownCount = k;
                target->text = typed.shown(k);
            },
            static_cast<float>(typed.characters()), seconds);
        t->setEase(engine::Ease::Linear);
        if (label) t->setTarget(label);
        std::weak_ptr<void> life = lifetime();
        t->onComplete([this, life] {
            if (!life.expired()) typingDone();
        });
        typing_ = t;
        if (auto* tweens = engine::Tweens::current()) {
            tweens->add(t);
        } else {
            // With no tween manager nothing would advance the typing, so the whole line appears at
            // once.
            t->kill();
            if (label) label->text = typed.full;
        }
    } else {
        // A line that is empty or holds only tags has no tween to complete, so the hint is shown
        // here.
        typing_.reset();
        if (label) label->text = typed.full;
        showHint(true);
    }

    ClipPtr voice = isPlayer ? myPlayerSound : opPlayerSound;
    if (voice) {
        startVoice(voice);
    } else if (isTyping()) {
        AudioManager2* audio = engine::App::current() ? AudioManager2::Instance() : nullptr;
        if (audio) {
            std::weak_ptr<void> life = lifetime();
            audio->LoadClip(AudioChannel::SFX, kDefaultVoice, "", [this, life, serial](ClipPtr clip) {
                // The clip may arrive late: the dialog may be gone, another line showing, or this
                // one fully typed. The lifetime test comes first because the others read members.
                if (life.expired() || serial != lineSerial_ || !isTyping()) return;
                startVoice(std::move(clip));
            });
        }
    }

    // Comes after the portrait choice and the start of typing, as it depends on both. With custom
    // characters, myPlayer is the matched portrait whoever speaks.
    if (isTyping()) playMouth(isPlayer || isUseCustomCharacter ? myPlayer.get() : opPlayer.get());
}

void Dialog::startVoice(ClipPtr clip) {
    if (voiceLoop_) voiceLoop_->kill(false);
    voiceLoop_.reset();
    // A missing or empty clip would make a loop of no length: the line types silently instead.
    if (!usableClip(clip)) {
        Log::warning("Dialog: no usable voice clip; the line types silently");
        return;
    }
    auto* tweens = engine::Tweens::current();
    // typingDone is what ends the loop in the normal course, so no loop starts without a running
    // typing tween.
    if (!tweens || !typing_ || !typing_->isActive()) return;
    auto loop = std::make_shared<engine::Sequence>();
    std::weak_ptr<void> life = lifetime();
    // The wait comes before the sound, so a 0.4 second clip is first heard 0.4 seconds after the
    // loop starts, then again every 0.4 seconds.
    loop->appendInterval(static_cast<float>(clip->length()));
    loop->appendCallback([this, life, clip] {
        if (!life.expired()) playVoice(clip);
    });
    loop->setLoops(-1);
    if (dialogText) loop->setId(engine::TweenId(dialogText.get()));
    voiceLoop_ = loop;
    tweens->add(loop);
}

void Dialog::typingDone() {
    if (voiceLoop_) voiceLoop_->kill(false);
    voiceLoop_.reset();
    stopMouths();
    showHint(true);
}

void Dialog::showHint(bool shown) {
    if (engine::GameObject* hint = continueHint.get()) hint->setActive(shown);
}

void Dialog::stopMouths() {
    stopMouth(myPlayer.get());
    stopMouth(opPlayer.get());
}

// Stops the tweens without completing them, so a line cut off here does not go through typingDone.
// The caller's callback runs last, when the dialog's own state is already cleared and it may load
// another text.
void Dialog::Close() {
    engine::GameObject* go = gameObject();
    if (go && !go->isDestroyRequested()) go->setActive(false);
    if (voiceLoop_) voiceLoop_->kill(false);
    if (typing_) typing_->kill(false);
    voiceLoop_.reset();
    typing_.reset();
    if (dialogText) engine::doKill(dialogText.get(), false);
    // One close, one call: later closes (an empty text closes twice, the destroy closes again)
    // must not reach a caller that has moved on.
    auto finished = std::move(onFinished);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    onFinished = nullptr;
    if (!finished) return;
    // Close also runs from onDestroy, so a standard exception from the callback is logged here
    // instead of escaping into the teardown.
    try {
        finished();
    } catch (const std::exception& e) {
        Log::error(std::string("Dialog: onFinished failed: ") + e.what());
    }
}

void Dialog::onPointerClick(engine::ui::PointerEventData&) {
    Skip();
    playClick();
}

// Destroying the dialog midway still reports to a waiting caller; after an earlier Close the
// callback is empty and nothing is called twice.
void Dialog::onDestroy() { Close(); }

void Dialog::playVoice(const ClipPtr& clip) {
    if (auto* audio = AudioManager2::Instance()) audio->PlaySFX(clip, "");
}

void Dialog::playClick() {
    if (auto* audio = AudioManager2::Instance()) audio->PlaySFX(kClickSound, "");
}
