/*
 * Opens a font face once per pixel size and gives layout its line and glyph measurements.
 * FontCache::At passes the handle from Open to a Font, which owns it and measures a code point the
 * first time it is asked for. Without a handle the Font derives its metrics from the pixel size,
 * so callers get usable numbers either way.
 */
#include "platform/ui/Font.h"

#include "platform/core/Log.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

Font::Font(int size, void* native) : size_(size), native_(native) {
    if (auto* font = static_cast<TTF_Font*>(native_)) {
        ascent_ = TTF_FontAscent(font);
        descent_ = TTF_FontDescent(font);
        lineSkip_ = TTF_FontLineSkip(font);
    } else {
        // Size 20 gives ascent 16, descent -4 and line skip 24.
        ascent_ = static_cast<int>(std::lround(size * 0.8));
        descent_ = -static_cast<int>(std::lround(size * 0.2));
        lineSkip_ = static_cast<int>(std::lround(size * 1.2));
    }
}

Font::~Font() {
    if (native_ && TTF_WasInit()) TTF_CloseFont(static_cast<TTF_Font*>(native_));
}

const GlyphMetrics& Font::Metrics(char32_t codepoint) {
    auto it = metrics_.find(codepoint);
    if (it != metrics_.end()) return it->second;
    GlyphMetrics m;
    bool measured = false;
    if (auto* font = static_cast<TTF_Font*>(native_)) {
        measured = TTF_GlyphMetrics32(font, static_cast<Uint32>(codepoint), &m.minX, &m.maxX, &m.minY, &m.maxY,
                                      &m.advance) == 0;
    }
    // Also reached with a real face when one glyph cannot be measured. All five fields are set; at
    // size 20 a wide code point advances 20, others 11.
    if (!measured) {
        m.advance = IsWide(codepoint) ? size_ : static_cast<int>(std::lround(size_ * 0.55));
        m.minX = 0;
        m.maxX = m.advance;
        m.minY = descent_;
        m.maxY = ascent_;
    }
    return metrics_.emplace(codepoint, m).first->second;
}

FontCache::FontCache() : path_(kDefaultFontFile) {}

FontCache::~FontCache() {
    // Fonts must close before TTF_Quit, since closing a face needs the library still running.
    fonts_.clear();
    if (initialised_) TTF_Quit();
}

FontCache& FontCache::Get() {
    static FontCache cache;
    return cache;
}

void FontCache::SetFontFile(std::string path) {
    // Destroys the open fonts, so references obtained from At before this call must not be used
    // again.
    fonts_.clear();
    path_ = std::move(path);
    failed_ = false;
}

void* FontCache::Open(int size) {
    if (failed_) return nullptr;
    if (!initialised_) {
        if (TTF_Init() != 0) {
            Log::Errorf("font system unavailable ({}); text uses fallback metrics", TTF_GetError());
            failed_ = true;
            return nullptr;
        }
        initialised_ = true;
    }
    TTF_Font* font = TTF_OpenFont(path_.c_str(), size);
    if (!font) {
        Log::Errorf("cannot open font {} ({}); text uses fallback metrics", path_, TTF_GetError());
        // Stops further attempts at any size until SetFontFile clears the flag, which keeps the
        // error to one log line.
        failed_ = true;
        return nullptr;
    }
    return font;
}

Font& FontCache::At(int size) {
    size = std::max(1, size);
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return *it->second;
    auto font = std::make_unique<Font>(size, Open(size));
    Font& ref = *font;
    fonts_.emplace(size, std::move(font));
    return ref;
}

bool FontCache::HasRealFont() { return At(28).Native() != nullptr; }

}  // namespace engine::ui
