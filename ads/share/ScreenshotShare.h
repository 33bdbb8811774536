#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Image.h"

namespace engine {
class RectTransform;
}

// Captures the screen through the backend's FrameCapture (in the window, the window's own frame),
// writes it as a PNG in the data folder and hands it with a text to the share sheet. A share goes
// out only when this share's own capture and write succeeded: the file left by an earlier share
// is removed first, so a failed capture never sends an old picture.
class ScreenshotShare {
public:
    static inline std::string saveFolder;  // empty: the data folder
    static constexpr const char* SHARE_IMAGE_NAME = "KeyCascade.png";

    // Capture, save as SHARE_IMAGE_NAME, share. `succeeded`, when given, learns whether the share
    // went out.
    static engine::Routine CaptureAndShare(std::string text, std::optional<engine::Rect> rect = std::nullopt,
                                           std::function<void(bool)> succeeded = nullptr);
    // The screen (or a rect of it, in captured pixels from the bottom left) as an opaque picture.
    static std::optional<engine::Image> CaptureScreen(std::optional<engine::Rect> rect = std::nullopt);
    // Writes the picture as PNG to GetSaveFolder() + "/" + name ("image" when empty); false when
    // it could not be written.
    static bool SaveTexturePng(const engine::Image& texture, const std::string& name);
    static bool CaptureAndSave(std::optional<engine::Rect> rect, const std::string& name);
    static std::string GetSaveFolder();
    // Hands the text (and the picture, when a path is given) to the share sheet.
    static void ShareText(const std::string& text, const std::string& imagePath);

    // A UI element's rect on the captured screen, from the 1080x1920 reference layout; empty
    // without a capture.
    static engine::Rect GetScreenRect(const engine::RectTransform* ui);
    static engine::Routine ShareTexture(engine::Image texture, std::string text);
    static engine::Routine ShareUIObject(const engine::RectTransform* ui, std::string text);

    // Tests: where the pictures come from (default: the frame being shown).
    static void setCaptureSource(std::function<std::optional<engine::Image>()> source);
};
