#pragma once
// CPU-side pictures: RGBA pixels, a size and an id. The desktop renderer
// uploads them (and re-uploads when Version() changes); headless runs never
// need a GPU. A picture read from a PNG keeps the file's bytes and decodes
// them on the first pixel access, and may drop its pixels again once they
// are uploaded: most pictures are only ever drawn.

#include "platform/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A rectangle of whole pixels, y down from the top row.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    constexpr bool operator==(const PixelRect&) const = default;
};

class Texture {
public:
    // A transparent picture of that size.
    Texture(int width, int height);
    // Takes `rgba` (width * height * 4 bytes, rows from the top); a buffer of
    // the wrong size is replaced by a transparent one.
    Texture(int width, int height, std::vector<uint8_t> rgba);

    // PNG (or any format SDL_image reads) from bytes or a file; nullptr when
    // the data cannot be decoded.
    static std::shared_ptr<Texture> Decode(std::string_view bytes);
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file);
    // A PNG read only as far as its size; the pixels are decoded on first
    // use (transparent, with an error logged, when that fails). Other formats
    // and unreadable headers go through Decode.
    static std::shared_ptr<Texture> DecodeOnUse(std::string bytes);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Unique for the process: the renderer's key for its uploaded copy.
    uint64_t Id() const { return id_; }
    // Bumped by every pixel write.
    uint64_t Version() const { return version_; }
    const std::vector<uint8_t>& Pixels() const;
    // Frees the decoded pixels of a picture that can decode them again (one
    // from DecodeOnUse never written to); the next access decodes anew.
    void ReleasePixels() const;
    bool HasPixelsInMemory() const { return decoded_; }

    // Pixel access; reads outside the picture give transparent black and
    // writes there are ignored.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    uint32_t GetPixelRgba(int x, int y) const;  // 0xRRGGBBAA

    // A copy of a sub-rectangle, clipped to the picture.
    std::shared_ptr<Texture> Copy(PixelRect rect) const;

    // PNG file contents; empty when encoding fails.
    std::string EncodePng() const;
    bool SavePng(const std::filesystem::path& file) const;

private:
    int width_ = 0;
    int height_ = 0;
    uint64_t id_ = 0;
    uint64_t version_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable bool decoded_ = true;
    mutable std::shared_ptr<const std::string> encoded_;  // the PNG the pixels come from
};

}  // namespace engine
