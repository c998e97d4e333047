#pragma once
// The UI font (one TrueType face, /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
// unless set otherwise) opened through SDL_ttf once per pixel size. SDL_ttf
// needs only TTF_Init, no video, so headless layout measures the real glyphs.
// When the face cannot be opened, fixed fallback metrics keep layout working
// (and the failure is logged once). Main thread only.

#include <memory>
#include <string>
#include <unordered_map>

namespace engine::ui {

struct GlyphMetrics {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
};

class Font {
public:
    Font(int size, void* native);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int Size() const { return size_; }
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }  // negative: below the baseline
    int LineSkip() const { return lineSkip_; }
    const GlyphMetrics& Metrics(char32_t codepoint);
    // The TTF_Font* the renderer draws with; nullptr with fallback metrics.
    void* Native() const { return native_; }

private:
    int size_;
    void* native_;
    int ascent_ = 0;
    int descent_ = 0;
    int lineSkip_ = 0;
    std::unordered_map<char32_t, GlyphMetrics> metrics_;
};

class FontCache {
public:
    static FontCache& Get();
    ~FontCache();

    // The face at that pixel size (sizes below 1 are taken as 1).
    Font& At(int size);
    void SetFontFile(std::string path);
    const std::string& FontFile() const { return path_; }
    // False when the face could not be opened (fallback metrics in use).
    bool HasRealFont();

private:
    FontCache();
    void* Open(int size);

    std::string path_;
    std::unordered_map<int, std::unique_ptr<Font>> fonts_;
    bool initialised_ = false;
    bool failed_ = false;
};

}  // namespace engine::ui
