#pragma once
// The colours the round's art, the title and the HUD share, as "#rrggbb" so the build's drawings
// and the game's widgets take the same values. Every text is listed with what lies behind it
// (kTextPairs), so a test holds each pair to the legibility bar: a contrast of at least 4.5:1.
#include <array>

namespace palette {

inline constexpr const char* kInk = "#2b1d2e";    // outlines and dark text
inline constexpr const char* kCream = "#fff3d6";  // light text on dark art
inline constexpr const char* kWhite = "#ffffff";

// A button face: its gradient's ends and the colour of its label.
struct Face {
    const char* top;
    const char* bottom;
    const char* ink;
};
inline constexpr Face kResumeFace{"#c9f59a", "#4caf50", kInk};
inline constexpr Face kHomeFace{"#c6ecff", "#5aa6e6", kInk};
inline constexpr Face kReviveFace{"#ffe08a", "#f08a3c", kInk};
inline constexpr Face kSkipFace{"#e6dbee", "#a894bb", kInk};
inline constexpr Face kRetryFace{"#ffc6cf", "#ee7a8c", kInk};
inline constexpr Face kPlayFace{"#c9f59a", "#4caf50", kInk};

// The title's ribbon and its subtitle.
inline constexpr const char* kRibbon = "#c42a3e";
inline constexpr const char* kRibbonInk = kCream;

// The round's panels: the title on its ribbon, the subtitle on the panel's darkest and lightest.
inline constexpr const char* kPanelRibbon = "#f6d37a";
struct PanelInk {
    const char* top;
    const char* bottom;
};
inline constexpr PanelInk kPausePanel{"#5a3f73", "#2a1c3a"};
inline constexpr PanelInk kReplayPanel{"#7a3f63", "#2f1a33"};
inline constexpr PanelInk kGameOverPanel{"#4a3a52", "#1e1626"};

// The HUD's flat buttons (when the panel art has none of its own) carry white labels.
inline constexpr const char* kResumeFill = "#2e7d32";
inline constexpr const char* kExitFill = "#b03a48";
inline constexpr const char* kReviveFill = "#b8561b";
inline constexpr const char* kGiveUpFill = "#5d5566";
inline constexpr const char* kNextFill = "#1e63a8";  // the how-to-play pages' next button

// The score line sits on a plate of its own, so the stage behind it cannot wash it out.
inline constexpr const char* kScorePlate = "#1a1226";
inline constexpr float kScorePlateAlpha = 0.85f;

// The dialogue box.
inline constexpr const char* kDialogPanel = "#fffaf0";
inline constexpr const char* kDialogText = "#3c281e";
inline constexpr const char* kDialogHint = "#6e3e28";
inline constexpr const char* kSpeakerTag = "#4a2c5c";

// The loading overlay's words over the boot backdrop's lightest part.
inline constexpr const char* kLoadingBack = "#5a2f5e";

// The menus. Labels baked into button art are cream with a thick ink outline, so they read
// against the outline whatever the face; the mode cards' small subtitles are plain ink, so the
// cards stay light where those sit.
inline constexpr Face kFreePlayCard{"#b3e9ff", "#5aa6e6", kInk};
inline constexpr Face kStoryCard{"#ffc2cc", "#ee7a8c", kInk};
inline constexpr const char* kMenuPanel = kPausePanel.top;       // the week panel and popups, top
inline constexpr const char* kMenuPanelDeep = kPausePanel.bottom;  // and bottom
inline constexpr const char* kGold = "#f6d37a";                  // scores and hints on the panels
inline constexpr const char* kLockPlate = "#1a1226";             // a locked week's plate
inline constexpr const char* kMenuPlate = "#2b1d2e";             // a caption over the title's street
inline constexpr float kMenuPlateAlpha = 0.8f;
// Blank popup buttons whose labels the game draws in ink.
inline constexpr Face kPopupOk{"#fff0b8", "#f6c453", kInk};
inline constexpr Face kPopupCancel{"#efe6f5", "#c9b6d9", kInk};
inline constexpr const char* kFallbackButton = "#fa8c38";  // a button face when its art is not built
// A toast: white words on a see-through black plate, over whatever screen is below.
inline constexpr const char* kToastPlate = "#000000";
inline constexpr float kToastPlateAlpha = 0.75f;

struct Rgb {
    int r, g, b;
};
constexpr int hexDigit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
}
// "#rrggbb" to its channels (0..255).
constexpr Rgb rgb(const char* hex) {
    return {hexDigit(hex[1]) * 16 + hexDigit(hex[2]), hexDigit(hex[3]) * 16 + hexDigit(hex[4]),
            hexDigit(hex[5]) * 16 + hexDigit(hex[6])};
}

struct TextPair {
    const char* what;
    const char* text;
    const char* back;
};
inline constexpr std::array kTextPairs{
    TextPair{"resume button, light end", kResumeFace.ink, kResumeFace.top},
    TextPair{"resume button, dark end", kResumeFace.ink, kResumeFace.bottom},
    TextPair{"home button, light end", kHomeFace.ink, kHomeFace.top},
    TextPair{"home button, dark end", kHomeFace.ink, kHomeFace.bottom},
    TextPair{"revive button, light end", kReviveFace.ink, kReviveFace.top},
    TextPair{"revive button, dark end", kReviveFace.ink, kReviveFace.bottom},
    TextPair{"skip button, light end", kSkipFace.ink, kSkipFace.top},
    TextPair{"skip button, dark end", kSkipFace.ink, kSkipFace.bottom},
    TextPair{"retry button, light end", kRetryFace.ink, kRetryFace.top},
    TextPair{"retry button, dark end", kRetryFace.ink, kRetryFace.bottom},
    TextPair{"play button, light end", kPlayFace.ink, kPlayFace.top},
    TextPair{"play button, dark end", kPlayFace.ink, kPlayFace.bottom},
    TextPair{"title subtitle on its ribbon", kRibbonInk, kRibbon},
    TextPair{"panel title on its ribbon", kInk, kPanelRibbon},
    TextPair{"pause subtitle, light end", kCream, kPausePanel.top},
    TextPair{"pause subtitle, dark end", kCream, kPausePanel.bottom},
    TextPair{"replay subtitle, light end", kCream, kReplayPanel.top},
    TextPair{"replay subtitle, dark end", kCream, kReplayPanel.bottom},
    TextPair{"game-over subtitle, light end", kCream, kGameOverPanel.top},
    TextPair{"game-over subtitle, dark end", kCream, kGameOverPanel.bottom},
    TextPair{"resume label", kWhite, kResumeFill},
    TextPair{"exit label", kWhite, kExitFill},
    TextPair{"revive label", kWhite, kReviveFill},
    TextPair{"give-up label", kWhite, kGiveUpFill},
    TextPair{"how-to-play next label", kWhite, kNextFill},
    TextPair{"score line", kWhite, kScorePlate},
    TextPair{"dialogue text", kDialogText, kDialogPanel},
    TextPair{"dialogue hint", kDialogHint, kDialogPanel},
    TextPair{"dialogue speaker", kWhite, kSpeakerTag},
    TextPair{"loading words", kWhite, kLoadingBack},
    TextPair{"outlined label on its outline", kCream, kInk},
    TextPair{"free-play card subtitle, light end", kFreePlayCard.ink, kFreePlayCard.top},
    TextPair{"free-play card subtitle, dark end", kFreePlayCard.ink, kFreePlayCard.bottom},
    TextPair{"story card subtitle, light end", kStoryCard.ink, kStoryCard.top},
    TextPair{"story card subtitle, dark end", kStoryCard.ink, kStoryCard.bottom},
    TextPair{"menu caption on its plate", kCream, kMenuPlate},
    TextPair{"week tracks and popup message, light end", kCream, kMenuPanel},
    TextPair{"week tracks and popup message, dark end", kCream, kMenuPanelDeep},
    TextPair{"week high score, light end", kGold, kMenuPanel},
    TextPair{"week and popup title on its ribbon", kInk, kGold},
    TextPair{"locked week words", kCream, kLockPlate},
    TextPair{"locked week hint", kGold, kLockPlate},
    TextPair{"popup ok label, light end", kPopupOk.ink, kPopupOk.top},
    TextPair{"popup ok label, dark end", kPopupOk.ink, kPopupOk.bottom},
    TextPair{"popup cancel label, light end", kPopupCancel.ink, kPopupCancel.top},
    TextPair{"popup cancel label, dark end", kPopupCancel.ink, kPopupCancel.bottom},
    TextPair{"menu button label without art", kInk, kFallbackButton},
};

}  // namespace palette
