#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/Image.h"

namespace engine {

class Font;

// The window's way to turn a decoded picture into a texture now (its pixels are freed then), so
// a loader that decodes many pictures never holds them all at once. Headless there is none.
struct TextureUploads {
    std::function<void(const std::shared_ptr<const Image>&)> upload;
};

// A picture uploaded to the renderer. Made and cached by Renderer::texture().
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    int width() const { return width_; }
    int height() const { return height_; }
    bool opaque() const { return opaque_; }  // every pixel at full alpha (looked at for blits only)
    // Where the texture's top-left pixel sits on its picture's canvas, and the canvas's size: a
    // trimmed picture's texture covers only its visible part, and nothing outside it shows.
    int originX() const { return originX_; }
    int originY() const { return originY_; }
    int canvasWidth() const { return canvasWidth_ > 0 ? canvasWidth_ : width_; }
    int canvasHeight() const { return canvasHeight_ > 0 ? canvasHeight_ : height_; }
    bool coversCanvas() const {
        return originX_ == 0 && originY_ == 0 && width_ == canvasWidth() && height_ == canvasHeight();
    }
    // The part of a canvas rect (pixels, top-left origin) the texture covers; empty when none.
    Rect covered(const Rect& canvasRect) const;

private:
    friend class Renderer;
    Texture() = default;
    void* handle_ = nullptr;  // SDL_Texture
    std::weak_ptr<int> alive_;  // the renderer that owns it
    uint64_t serial_ = 0;       // unique for the run: still frames compare textures by it
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    int originX_ = 0;
    int originY_ = 0;
    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    float fontSize = 40;  // canvas units
    bool bold = false;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.f;
};

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<float> lineWidths;  // canvas units
    float lineHeight = 0;
    Vector2 size{0, 0};             // the block's width and height in canvas units
};

// Draws in the reference canvas (default 1080x1920; origin bottom-left, y up), scaled to the
// output and letterboxed. The window backend presents it; the headless one draws into a software
// surface only when a picture is asked for, so both give the same pixels.
class Renderer {
public:
    // Software renderer into its own RGBA surface of w x h pixels.
    static std::unique_ptr<Renderer> createSoftware(int w, int h);
    // Accelerated (or software fallback) renderer on an SDL_Window*.
    static std::unique_ptr<Renderer> createForWindow(void* sdlWindow);
    ~Renderer();

    // Fonts from the packaged assets ("fonts/NotoSans-Regular.ttf", "fonts/NotoSans-Bold.ttf").
    // Without a font, text draws nothing and measures as empty (logged once).
    void setFontFiles(std::string regular, std::string bold);

    // Upright textured rectangles drawn as scaled blits instead of triangles. On by itself for a
    // window on SDL's software renderer (many times faster there); headless pictures keep triangles
    // so screenshots stay as they were.
    void setBlitRects(bool on);
    // Blits cut to the output before SDL scales them (on by default; off only to compare with).
    void setClipToOutput(bool on);

    void setReferenceSize(Vector2 size);
    Vector2 referenceSize() const { return reference_; }
    Vector2 outputSize() const;
    // The canvas area in output pixels (letterboxed; top-left origin).
    Rect viewport() const;
    // Output pixel (top-left origin) to canvas point, and back.
    Vector2 screenToCanvas(Vector2 pixel) const;
    Vector2 canvasToScreen(Vector2 point) const;

    void beginFrame(Color clear = Color::black());
    // Window only (software output keeps the pixels for capture()); false when nothing was
    // presented: a still frame, when those are skipped.
    bool present();
    // The window's still frames: draws are recorded from beginFrame and sent to SDL, with the
    // present, only when they differ from the frame on screen (textures compared by identity, so a
    // new picture always draws). capture() then reads the frame on screen.
    void setSkipStillFrames(bool on);
    // Draws and presents the next frame even when still (the window was exposed or resized).
    void redrawNextFrame();
    // The share of the output the last present redrew (1 for a whole frame): the window's software
    // frame is redrawn only in the tiles where its draws differ from the frame on screen.
    float redrawnShare() const;
    // Whether present waits for the display's refresh.
    bool vsync() const;
    // Called by present with the frame drawn, just before it goes to the window (the window's
    // loop holds it there, so frames are shown a steady period apart).
    void setBeforeShow(std::function<void()> beforeShow);

    // Corners in canvas units, in order bottom-left, bottom-right, top-right, top-left.
    // uv of the same corners in 0..1 of the texture (top-left origin). Null texture: flat colour.
    void drawQuad(const Vector2 corners[4], const Texture* texture, const Vector2 uv[4], Color tint);
    // Whether a quad with these corners (canvas units) could touch the output this frame: one that
    // cannot draws nothing, so its picture need not even be decoded.
    bool shows(const Vector2 corners[4]) const;
    void fillRect(const Rect& r, Color color);
    void drawTexture(const Texture* texture, const Rect& dst, Rect uv, Color tint);
    // Limits drawing to a canvas rect until cleared with none (beginFrame clears it too).
    void setClip(const std::optional<Rect>& canvasRect);

    // Kept until the text, its font, size, spacing or the width change (the reference stays good
    // until the next layoutText or setFontFiles).
    const TextLayout& layoutText(std::string_view text, const TextStyle& style, float boxWidth);
    // Text inside a box (canvas units), aligned and wrapped by the style; `rotation` in radians
    // around the box centre; `scale` multiplies the glyph size (object scale).
    void drawText(std::string_view text, const TextStyle& style, const Rect& box, float rotation = 0,
                  Vector2 scale = {1, 1});

    // The texture of a picture (cached by the picture; a new picture uploads once). A trimmed
    // picture uploads as it is, except on the headless software surface, which gets it laid back
    // on its canvas: that renderer samples a rectangle by its size, so only the whole canvas
    // gives the untrimmed picture's exact pixels in screenshots.
    std::shared_ptr<Texture> texture(const std::shared_ptr<const Image>& image);
    // Makes a software renderer upload trimmed pictures as they are, as the window's does (for
    // tests of that way of drawing; the pixels match only where nothing is scaled).
    void keepTrimmed(bool keep) { keepTrimmed_ = keep; }
    void dropTexture(const Image* image);

    // The last drawn frame.
    Image capture() const;

    size_t cachedTextures() const;

private:
    Renderer();
    TextLayout layoutUncached(std::string_view text, const TextStyle& style, float boxWidth);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Vector2 reference_{1080, 1920};
    bool keepTrimmed_ = false;
};

}  // namespace engine
