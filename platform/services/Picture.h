#pragma once
// A decoded picture as RGBA pixels in memory (from a download or a file),
// kept so it can be shown, checked or saved as PNG later. Needs no video.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Picture {
public:
    // Any format the image library reads (PNG, JPEG, ...); nullopt when the
    // bytes are not a picture.
    static std::optional<Picture> Decode(std::string_view fileBytes);
    static std::optional<Picture> Load(const std::string& path);

    // pixels: width * height * 4 bytes, R G B A, rows top to bottom.
    Picture(int width, int height, std::vector<std::uint8_t> pixels);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    // Writes a PNG file (through a temporary file, so a failed write leaves
    // no broken picture). Empty on success, else why it failed.
    std::string SavePng(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
