/*
 * Turns strings into tinted quads through two caches. layoutText breaks a text into lines measured
 * at the style's own size; drawText then asks lineTexture for a picture of each line at the
 * output's pixel size and passes it to drawQuad. Both stages take their face from font(), which
 * resizes one open face per weight, so a pointer from it is good for the size last asked.
 * setFontFiles empties both caches, since their contents depend on the faces.
 */
#include "engine/gfx/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/gfx/RendererImpl.h"
#include "engine/io/Files.h"

namespace engine {

namespace {

// Line textures are keyed by font and text; a long session of changing texts is bounded.
constexpr size_t kMaxLineTextures = 768;
// Bytes of one line turned into a texture: several times what the widest label shows at the
// smallest font, so only a line that could never be seen whole is cut.
constexpr size_t kMaxLineBytes = 1024;
// Layouts are kept by text, font, size and width; a session of changing texts is bounded alike.
constexpr size_t kMaxLayouts = 2048;
// A font file read whole into memory; Noto Sans is ~0.6 MB a face.
constexpr size_t kMaxFontBytes = 32u << 20;

int ttfUsers = 0;

// A font file's bytes, read once while any renderer holds them.
std::shared_ptr<const std::string> sharedFontBytes(const std::string& file) {
    // Weak slots let the bytes go when the last renderer drops them; a later call then reads the
    // file again.
    static std::map<std::string, std::weak_ptr<const std::string>> read;
    std::weak_ptr<const std::string>& slot = read[file];
    if (auto held = slot.lock()) return held;
    // A file that cannot be read gives an empty string, which font() takes as no font.
    auto bytes = std::make_shared<const std::string>(files::readText(file, kMaxFontBytes).value_or(std::string()));
    slot = bytes;
    return bytes;
}

}  // namespace

// The first user starts SDL_ttf and later ones are just counted. A failed start leaves the count
// at zero, so the next call tries again.
bool Renderer::Impl::acquireTtf() {
    if (ttfUsers == 0 && TTF_Init() != 0) {
        Log::error(std::string("text: font engine failed to start: ") + TTF_GetError());
        return false;
    }
    ++ttfUsers;
    return true;
}

// The last user out shuts SDL_ttf down, so faces must be closed before that release.
void Renderer::Impl::releaseTtf() {
    if (ttfUsers > 0 && --ttfUsers == 0) TTF_Quit();
}

TTF_Font* Renderer::Impl::font(bool bold, int px) {
    px = std::clamp(px, 1, 1024);
    const int key = bold ? 1 : 0;
    if (auto it = fonts.find(key); it != fonts.end()) {
        auto& [f, size] = it->second;
        if (size != px) {
            // The same sizing as opening at that size; only the face's glyph cache starts again.
            if (TTF_SetFontSize(f, px) != 0) {
                Log::warning(std::string("text: cannot size the font to ") + std::to_string(px) + ": " + TTF_GetError());
                return nullptr;
            }
            size = px;
        }
        return f;
    }
    // With no bold file set, bold opens the regular file, still as a separate face under its own
    // key.
    const std::string& file = fontFiles[bold ? 1 : 0].empty() ? fontFiles[0] : fontFiles[bold ? 1 : 0];
    TTF_Font* f = nullptr;
    if (ttf && !file.empty()) {
        auto bytes = fontBytes.find(file);
        if (bytes == fontBytes.end())
            bytes = fontBytes.emplace(file, sharedFontBytes(file)).first;
        // SDL_ttf goes on reading these bytes while the face is open, so fontBytes must hold them
        // that long. An empty entry is held too, which stops a failed file from being read again
        // for each text.
        if (!bytes->second->empty())
            f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->second->data(), int(bytes->second->size())), 1, px);
    }
    if (!f) {
        if (!fontWarned) {
            Log::warning("text: no usable font (" + (file.empty() ? std::string("none set") : file) +
                         "); texts are not drawn");
            fontWarned = true;
        }
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts[key] = {f, px};
    return f;
}

std::shared_ptr<Texture> Renderer::Impl::lineTexture(bool bold, int px, const std::string& text) {
    LineKey key{bold ? 1 : 0, px, text};
    // Looking here before calling font() means a cached line does not resize the face.
    if (auto it = lines.find(key); it != lines.end()) return it->second;
    TTF_Font* f = font(bold, px);
    if (!f || text.empty()) return nullptr;
    // One unbroken word from outside must not become one huge texture: a line past what the
    // widest label shows is drawn only that far.
    size_t cut = std::min(text.size(), kMaxLineBytes);
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
    // The cut has stepped back to the start of a character: if a three-byte one begins at byte
    // 1023, the limit of 1024 falls inside it and the cut becomes 1023.
    const std::string shown = text.substr(0, cut);
    // Drawn in white because the tint is multiplied in when the quad is drawn; one texture serves
    // all colours, and the key needs none.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, shown.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    if (lines.size() >= kMaxLineTextures) {
        retiredLines = std::move(lines);
        // A moved-from map is valid but its contents are unspecified, so it is emptied before use.
        lines.clear();
    }
    auto tex = makeTexture(t, w, h);
    lines.emplace(std::move(key), tex);
    return tex;
}

void Renderer::setFontFiles(std::string regular, std::string bold) {
    // Faces are closed before fontBytes is cleared, as they read from those bytes.
    for (auto& [k, f] : impl_->fonts) TTF_CloseFont(f.first);
    impl_->fonts.clear();
    impl_->lines.clear();
    impl_->layouts.clear();
    impl_->fontBytes.clear();
    impl_->fontFiles[0] = std::move(regular);
    impl_->fontFiles[1] = std::move(bold);
    impl_->fontWarned = false;
}

namespace {

float measure(TTF_Font* f, const std::string& s) {
    if (s.empty() || !f) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

}  // namespace

const TextLayout& Renderer::layoutText(std::string_view text, const TextStyle& style, float boxWidth) {
    Impl::LayoutKey& key = impl_->layoutScratch;
    key.text.assign(text);
    key.bold = style.bold ? 1 : 0;
    key.px = std::max(1, int(std::lround(style.fontSize)));
    key.lineSpacing = style.lineSpacing;
    key.wrap = style.wrap;
    key.boxWidth = boxWidth;
    if (auto it = impl_->layouts.find(key); it != impl_->layouts.end()) return it->second;
    if (impl_->layouts.size() >= kMaxLayouts) impl_->layouts.clear();
    // The key is copied in, so the scratch key keeps its buffer. The returned reference survives
    // later insertions, but not the clearing of a full cache or setFontFiles.
    return impl_->layouts.emplace(key, layoutUncached(text, style, boxWidth)).first->second;
}

TextLayout Renderer::layoutUncached(std::string_view text, const TextStyle& style, float boxWidth) {
    TextLayout out;
    int px = std::max(1, int(std::lround(style.fontSize)));
    TTF_Font* f = impl_->font(style.bold, px);
    // Without a face the layout has no lines, and drawText stops there.
    if (!f) return out;
    out.lineHeight = float(TTF_FontLineSkip(f)) * style.lineSpacing;

    auto pushLine = [&](std::string line) {
        out.lineWidths.push_back(measure(f, line));
        out.lines.push_back(std::move(line));
    };
    size_t start = 0;
    // The test includes the end of the text, so "a\n" gives two lines, the second empty, and an
    // empty text gives one.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string para(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (!style.wrap || boxWidth <= 0 || measure(f, para) <= boxWidth) {
            pushLine(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string trial = line.empty() ? word : line + " " + word;
                // Greedy wrapping: in a box of 100, if "aa bb" measures 90 and "aa bb cc" 140, "aa
                // bb" is pushed and "cc" starts the next line. A word wider than the box is not
                // split but gets a line to itself.
                if (!line.empty() && measure(f, trial) > boxWidth) {
                    pushLine(line);
                    line = word;
                } else {
                    line = trial;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            pushLine(line);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    float w = 0;
    for (float lw : out.lineWidths) w = std::max(w, lw);
    out.size = {w, out.lineHeight * float(out.lines.size())};
    return out;
}

void Renderer::drawText(std::string_view text, const TextStyle& style, const Rect& box, float rotation, Vector2 scale) {
    if (text.empty() || style.color.a <= 0.f || !impl_->renderer) return;
    // Lines are measured unscaled, so the box is divided by the scale: 200 wide at scale 2 breaks
    // at 100.
    const TextLayout& layout = layoutText(text, style, scale.x != 0 ? box.width / std::abs(scale.x) : box.width);
    if (layout.lines.empty()) return;
    Rect vp = viewport();
    float outScale = vp.width / reference_.x;
    // Glyphs are made at their final pixel size: a viewport twice the reference width, font size
    // 20 and scale 1.5 give 60 px. Texture sizes are divided by outScale below to get back to
    // canvas units.
    int px = std::max(1, int(std::lround(style.fontSize * std::abs(scale.y) * outScale)));
    float sx = scale.x, sy = scale.y;
    int col = int(style.alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = int(style.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    float blockH = layout.size.y * std::abs(sy);
    // Canvas y grows upwards, and lines are stacked down from here. For a box from 100 to 160 and
    // a block 20 high, top is 160, 140 or 120.
    float top = row == 0 ? box.yMax() : row == 1 ? box.center().y + blockH / 2 : box.y + blockH;
    Vector2 c = box.center();
    float cs = std::cos(rotation), sn = std::sin(rotation);
    // Lines are placed upright first, then each corner turns about the box centre, so the block
    // rotates as one.
    auto rot = [&](Vector2 p) {
        Vector2 d = p - c;
        return Vector2{c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
    };
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        auto tex = impl_->lineTexture(style.bold, px, layout.lines[i]);
        if (!tex) continue;
        float w = float(tex->width()) / outScale;
        float h = float(tex->height()) / outScale;
        float lineTop = top - float(i) * layout.lineHeight * std::abs(sy);
        // Each line is aligned by its own texture's width, so centred lines of different lengths
        // each sit on the centre.
        float left = col == 0 ? box.x : col == 1 ? c.x - w / 2 : box.xMax() - w;
        (void)sx;
        Vector2 q[4] = {rot({left, lineTop - h}), rot({left + w, lineTop - h}), rot({left + w, lineTop}),
                        rot({left, lineTop})};
        Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        // The recorded command keeps a bare pointer; the cache's share keeps the texture alive
        // once tex goes out of scope.
        drawQuad(q, tex.get(), uv, style.color);
    }
}

}  // namespace engine
