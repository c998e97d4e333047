/*
 * Decodes image bytes through SDL_image into one tightly packed RGBA buffer and writes such a
 * buffer back out as PNG. Load reads the file and goes through Decode, which ends in FromSurface;
 * the constructor then checks that buffer and dimensions agree. Undecodable input gives nullopt,
 * SavePng reports failure as text, and a mismatched constructor call throws.
 */
#include "platform/services/Picture.h"

#include "platform/services/Files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

constexpr int kBytesPerPixel = 4;

// Takes ownership of decoded and frees it on every path.
std::optional<Picture> FromSurface(SDL_Surface* decoded) {
    if (decoded == nullptr) return std::nullopt;
    const SurfacePtr source(decoded);
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness.
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(source.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) return std::nullopt;

    const size_t rowBytes = static_cast<size_t>(rgba->w) * kBytesPerPixel;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<size_t>(rgba->h));
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one by one because a surface may pad them: at width 3 a row has 12
        // bytes, and with a pitch of 16 row 2 is read from offset 32 and stored at 24.
        std::memcpy(pixels.data() + static_cast<size_t>(y) * rowBytes,
                    rows + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), rowBytes);
    }
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return Picture(rgba->w, rgba->h, std::move(pixels));
}

}  // namespace

std::optional<Picture> Picture::Decode(std::string_view fileBytes) {
    if (fileBytes.empty() || fileBytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    SDL_RWops* stream = SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size()));
    if (stream == nullptr) return std::nullopt;
    // The 1 makes SDL_image close the stream, also when decoding fails.
    return FromSurface(IMG_Load_RW(stream, 1));
}

std::optional<Picture> Picture::Load(const std::string& path) {
    const auto bytes = Files::ReadFile(path);
    if (!bytes) return std::nullopt;
    return Decode(*bytes);
}

Picture::Picture(int width, int height, std::vector<std::uint8_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
    if (width_ <= 0 || height_ <= 0 ||
        pixels_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * kBytesPerPixel) {
        throw std::invalid_argument("picture size does not match its pixels");
    }
}

std::string Picture::SavePng(const std::string& path) const {
    // The surface borrows pixels_ without copying, so it must not outlive them; the const_cast
    // only satisfies SDL's signature, as saving just reads the pixels.
    const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(pixels_.data()), width_, height_, 32, width_ * kBytesPerPixel,
        SDL_PIXELFORMAT_RGBA32));
    if (!surface) return std::string("cannot prepare picture: ") + SDL_GetError();
    const std::string partPath = path + ".part";
    if (IMG_SavePNG(surface.get(), partPath.c_str()) != 0) {
        std::string error = std::string("cannot write ") + partPath + ": " + IMG_GetError();
        std::remove(partPath.c_str());
        return error;
    }
    if (std::rename(partPath.c_str(), path.c_str()) != 0) {
        std::remove(partPath.c_str());
        return "cannot replace " + path;
    }
    return {};
}

}  // namespace engine
