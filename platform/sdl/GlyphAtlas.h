#pragma once
// Glyph bitmaps from SDL_ttf packed into atlas pages (engine textures), so a
// whole text is one batch. Each glyph is rasterised once per pixel size with
// the UI's own font faces and cropped to its ink; the image says where that
// ink sits in the glyph's cell (advance wide, descent to ascent tall), which
// is the quad the text layout gives each glyph.

#include "platform/assets/Texture.h"
#include "platform/core/Math.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine::sdl {

struct GlyphImage {
    std::shared_ptr<const Texture> page;
    Vec2 uvMin;  // top left
    Vec2 uvMax;
    // The ink as fractions of the cell, x from its left, y up from its bottom
    // (outside 0..1 where the ink overhangs the cell).
    Vec2 inkMin;
    Vec2 inkMax;
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 8;  // beyond this every page is dropped and refilled

    GlyphAtlas() = default;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // nullopt for glyphs without ink (spaces) or missing from the font.
    std::optional<GlyphImage> Find(char32_t codepoint, int pixelSize);

    size_t PageCount() const { return pages_.size(); }
    size_t GlyphCount() const { return glyphs_.size(); }

private:
    struct Page {
        std::shared_ptr<Texture> texture;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    std::optional<GlyphImage> Rasterise(char32_t codepoint, int pixelSize);
    // Top-left corner of a free w x h cell, opening pages as needed.
    std::pair<Page*, PixelRect> Allocate(int w, int h);

    std::map<std::pair<char32_t, int>, std::optional<GlyphImage>> glyphs_;
    std::vector<Page> pages_;
};

}  // namespace engine::sdl
