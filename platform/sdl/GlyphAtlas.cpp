/*
 * Rasterises glyphs on demand, crops them to their ink and packs them in rows, called shelves, on
 * shared texture pages. Find answers from its cache or calls Rasterise, which measures the ink,
 * gets a cell from Allocate and copies the pixels in. Allocate may empty both the pages and the
 * cache when the page limit is reached, so a new glyph is stored only after Rasterise returns.
 * Images already handed out share ownership of their page and keep its texture alive after such a
 * reset.
 */
#include "platform/sdl/GlyphAtlas.h"

#include "platform/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine::sdl {

namespace {

constexpr int kPadding = 1;  // transparent gutter so filtering never reads a neighbour

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The rows and columns that hold any ink.
PixelRect InkBounds(const SDL_Surface& s) {
    // The bounds start inside out, so the first inked pixel sets all four, and maxX stays -1 if
    // there is none. Pixels must be four bytes with alpha last, which is why Rasterise converts to
    // RGBA32 first.
    int minX = s.w, minY = s.h, maxX = -1, maxY = -1;
    for (int y = 0; y < s.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s.pixels) + y * s.pitch;
        for (int x = 0; x < s.w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return {};
    // Both ends are inclusive: ink in columns 3 to 7 is 5 wide.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace

std::optional<GlyphImage> GlyphAtlas::Find(char32_t codepoint, int pixelSize) {
    // Clamping before the key is built makes sizes 256 and 300 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 256);
    const auto key = std::make_pair(codepoint, pixelSize);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    auto glyph = Rasterise(codepoint, pixelSize);
    // Empty results are stored too, so a space or missing glyph is not rendered again on each
    // lookup.
    glyphs_.emplace(key, glyph);
    return glyph;
}

std::optional<GlyphImage> GlyphAtlas::Rasterise(char32_t codepoint, int pixelSize) {
    ui::Font& face = ui::FontCache::Get().At(pixelSize);
    auto* font = static_cast<TTF_Font*>(face.Native());
    if (!font || !TTF_GlyphIsProvided32(font, codepoint)) return std::nullopt;
    const ui::GlyphMetrics& metrics = face.Metrics(codepoint);
    const float cellWidth = static_cast<float>(metrics.advance);
    const float cellHeight = static_cast<float>(face.Ascent() - face.Descent());
    if (cellWidth <= 0.0f || cellHeight <= 0.0f) return std::nullopt;
    SurfacePtr rendered(TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255}));
    if (!rendered) return std::nullopt;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return std::nullopt;
    const PixelRect ink = InkBounds(*rgba);
    if (ink.w == 0) return std::nullopt;

    // Ink of 10 x 14 takes a 12 x 16 cell. The page pointer points into pages_, so it must not be
    // kept across another Allocate call.
    auto [page, cell] = Allocate(ink.w + 2 * kPadding, ink.h + 2 * kPadding);
    if (!page) return std::nullopt;
    const int left = cell.x + kPadding;
    const int top = cell.y + kPadding;
    for (int y = 0; y < ink.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + (ink.y + y) * rgba->pitch;
        for (int x = 0; x < ink.w; ++x) {
            const uint8_t* p = row + (ink.x + x) * 4;
            page->texture->SetPixel(left + x, top + y, Color::FromBytes(p[0], p[1], p[2], p[3]));
        }
    }
    const float size = static_cast<float>(kPageSize);
    // The bitmap's top-left is the ink's (minX, maxY) from the pen on the baseline.
    const float x0 = static_cast<float>(metrics.minX);
    // Distance from the cell's bottom up to the ink's top; the descent is negative. With ascent
    // 16, descent -4, maxY 12 and ink 15 tall, the ink spans 1 to 16 of a 20 pixel cell, or 0.05
    // to 0.8.
    const float yTop = static_cast<float>(metrics.maxY - face.Descent());
    return GlyphImage{page->texture,
                      {left / size, top / size},
                      {(left + ink.w) / size, (top + ink.h) / size},
                      {x0 / cellWidth, (yTop - ink.h) / cellHeight},
                      {(x0 + ink.w) / cellWidth, yTop / cellHeight}};
}

// Only the last page is tried, and within it only the current shelf or the next one; space left
// behind on earlier shelves and pages is not revisited.
std::pair<GlyphAtlas::Page*, PixelRect> GlyphAtlas::Allocate(int w, int h) {
    if (w > kPageSize || h > kPageSize) return {nullptr, {}};
    if (!pages_.empty()) {
        Page& page = pages_.back();
        if (page.shelfX + w > kPageSize) {  // next shelf
            page.shelfY += page.shelfHeight;
            page.shelfX = 0;
            page.shelfHeight = 0;
        }
        if (page.shelfY + h <= kPageSize) {
            const PixelRect cell{page.shelfX, page.shelfY, w, h};
            page.shelfX += w;
            page.shelfHeight = std::max(page.shelfHeight, h);
            return {&page, cell};
        }
    }
    if (pages_.size() >= static_cast<size_t>(kMaxPages)) {
        // Rare (many sizes of many glyphs): start over rather than grow without end.
        pages_.clear();
        // Cached images hold references to their pages, so keeping them would keep the dropped
        // textures in memory.
        glyphs_.clear();
    }
    pages_.push_back({std::make_shared<Texture>(kPageSize, kPageSize), 0, 0, 0});
    Page& page = pages_.back();
    page.shelfX = w;
    page.shelfHeight = h;
    return {&page, {0, 0, w, h}};
}

}  // namespace engine::sdl
