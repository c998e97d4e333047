/*
 * Holds pictures as tightly packed RGBA bytes and converts them to and from encoded form through
 * SDL_image. Eager decoding fills the pixels at once. The deferred path reads only a PNG's size
 * and keeps its bytes, and pixel reads and writes then go through Pixels(), which decodes on
 * demand. ReleasePixels undoes that decode while the kept bytes still describe the picture. This
 * lazy state changes inside const methods without a lock, so for threading a read of a texture
 * counts as a write.
 */
#include "platform/assets/Texture.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <optional>
#include <utility>

namespace engine {

namespace {

// Ids start at 1, and the atomic counter keeps them distinct when several threads create textures.
uint64_t NextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Clamping first keeps the result within a byte, and rounding goes to the nearest value: 0.5 gives
// 127.5, stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// An SDL stream that appends what is written to a string.
struct GrowingBuffer {
    std::string bytes;
};

// SDL expects the number of items written, not bytes, so returning count reports a complete write.
size_t WriteToBuffer(SDL_RWops* ops, const void* data, size_t size, size_t count) {
    auto* buffer = static_cast<GrowingBuffer*>(ops->hidden.unknown.data1);
    buffer->bytes.append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 BufferSize(SDL_RWops* ops) {
    return static_cast<Sint64>(static_cast<GrowingBuffer*>(ops->hidden.unknown.data1)->bytes.size());
}

Sint64 BufferSeek(SDL_RWops* ops, Sint64 offset, int whence) {
    // Only "where am I" queries are answered; PNG writing never seeks back.
    auto* buffer = static_cast<GrowingBuffer*>(ops->hidden.unknown.data1);
    // Writes only append, so the current position and the end are both the buffer's size.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return static_cast<Sint64>(buffer->bytes.size());
    return -1;
}

size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }

int CloseBuffer(SDL_RWops* ops) {
    // Frees only the stream from SDL_AllocRW; the GrowingBuffer belongs to the caller and is still
    // read after the close.
    SDL_FreeRW(ops);
    return 0;
}

struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Takes ownership of the loaded surface and frees it whether or not the conversion succeeds.
std::optional<Rgba> FromSurface(SDL_Surface* loaded) {
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Rgba out{rgba->w, rgba->h, std::vector<uint8_t>(static_cast<size_t>(rgba->w) * rgba->h * 4)};
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y) {
        // Surface rows can be padded, so the source advances by pitch and the destination by width
        // * 4. With width 3 and pitch 16, each row copies 12 bytes and skips 4.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + static_cast<size_t>(out.width) * 4, out.pixels.begin() + static_cast<size_t>(y) * out.width * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

std::optional<Rgba> DecodeRgba(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    SDL_RWops* ops = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!ops) return std::nullopt;
    // The 1 makes SDL_image close the stream. The stream reads the caller's bytes in place, so
    // they need to live only until this call returns.
    return FromSurface(IMG_Load_RW(ops, 1));
}

uint32_t BigEndian32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    // The unsigned cast stops a byte above 0x7F from sign-extending over the higher bits. Bytes 00
    // 00 01 2C give 300.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

// The size in a PNG's header chunk, nullopt when the bytes do not start as a PNG.
std::optional<std::pair<int, int>> PngSize(std::string_view bytes) {
    static constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
    constexpr uint32_t kLargest = 16384;  // larger than any picture the app ships
    // 33 bytes cover the 8-byte signature and the whole IHDR chunk (4 length, 4 type, 13 data, 4
    // checksum), which puts the width at offset 16 and the height at 20.
    if (bytes.size() < 33 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    const uint32_t w = BigEndian32(bytes, 16);
    const uint32_t h = BigEndian32(bytes, 20);
    // Checked while still unsigned, so the casts to int below cannot overflow.
    if (w == 0 || h == 0 || w > kLargest || h > kLargest) return std::nullopt;
    return std::pair{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace

// Members initialise in declaration order, so pixels_ can rely on the clamped width_ and height_;
// a negative size becomes 0.
Texture::Texture(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), id_(NextTextureId()),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) : Texture(width, height) {
    if (rgba.size() == pixels_.size()) pixels_ = std::move(rgba);
}

std::shared_ptr<Texture> Texture::Decode(std::string_view bytes) {
    std::optional<Rgba> rgba = DecodeRgba(bytes);
    if (!rgba) return nullptr;
    return std::make_shared<Texture>(rgba->width, rgba->height, std::move(rgba->pixels));
}

std::shared_ptr<Texture> Texture::DecodeOnUse(std::string bytes) {
    const auto size = PngSize(bytes);
    if (!size) return Decode(bytes);
    // Created as 0x0 so that no transparent buffer is allocated. The real size is set afterwards,
    // so pixels_ stays empty behind a non-zero size until Pixels() runs.
    auto texture = std::make_shared<Texture>(0, 0);
    texture->width_ = size->first;
    texture->height_ = size->second;
    texture->decoded_ = false;
    texture->encoded_ = std::make_shared<const std::string>(std::move(bytes));
    return texture;
}

const std::vector<uint8_t>& Texture::Pixels() const {
    if (decoded_) return pixels_;
    decoded_ = true;
    std::optional<Rgba> rgba = DecodeRgba(*encoded_);
    // The size must match the one taken from the header, because callers have already seen it and
    // pixel offsets are computed from it.
    if (rgba && rgba->width == width_ && rgba->height == height_) {
        pixels_ = std::move(rgba->pixels);
    } else {
        Log::Errorf("a {}x{} picture cannot be decoded; drawn transparent", width_, height_);
        pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
        encoded_.reset();  // kept transparent, not decoded (and reported) again
    }
    return pixels_;
}

void Texture::ReleasePixels() const {
    // Pixels are dropped only if decoding would bring back the same ones: a picture that was
    // written to (version_ above 0) or has no kept bytes holds its only copy here.
    if (!encoded_ || version_ != 0 || !decoded_) return;
    decoded_ = false;
    // Swapping with an empty vector gives the memory back, which clear() would not. References
    // obtained from Pixels() see an empty buffer afterwards.
    std::vector<uint8_t>().swap(pixels_);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const auto& pixels = Pixels();
    // Four bytes per pixel, rows from the top: in a picture 10 wide, (3, 2) starts at (2 * 10 + 3)
    // * 4 = 92.
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    return Color::FromBytes(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
}

uint32_t Texture::GetPixelRgba(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const auto& pixels = Pixels();
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    return (uint32_t{pixels[i]} << 24) | (uint32_t{pixels[i + 1]} << 16) | (uint32_t{pixels[i + 2]} << 8) |
           uint32_t{pixels[i + 3]};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Pixels();  // decoded before the first write
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    pixels_[i] = ToByte(c.r);
    pixels_[i + 1] = ToByte(c.g);
    pixels_[i + 2] = ToByte(c.b);
    pixels_[i + 3] = ToByte(c.a);
    ++version_;
}

std::shared_ptr<Texture> Texture::Copy(PixelRect rect) const {
    const int x0 = std::clamp(rect.x, 0, width_);
    const int y0 = std::clamp(rect.y, 0, height_);
    // The lower bound is x0, so a rectangle wholly outside gives an empty copy, not a negative
    // size. With width 100, x = -5 and w = 20 keep columns 0 to 14.
    const int x1 = std::clamp(rect.x + rect.w, x0, width_);
    const int y1 = std::clamp(rect.y + rect.h, y0, height_);
    const int w = x1 - x0;
    const int h = y1 - y0;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    const auto& pixels = Pixels();
    for (int y = 0; y < h; ++y) {
        const auto from = pixels.begin() + (static_cast<size_t>(y0 + y) * width_ + x0) * 4;
        std::copy(from, from + static_cast<ptrdiff_t>(w) * 4, out.begin() + static_cast<size_t>(y) * w * 4);
    }
    return std::make_shared<Texture>(w, h, std::move(out));
}

std::string Texture::EncodePng() const {
    if (width_ <= 0 || height_ <= 0) return {};
    // The surface borrows the pixel buffer instead of copying it, so it must be freed before the
    // pixels change or are released.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(Pixels().data()), width_, height_,
                                                              32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    GrowingBuffer buffer;
    SDL_RWops* ops = SDL_AllocRW();
    if (!ops) {
        SDL_FreeSurface(surface);
        return {};
    }
    ops->size = BufferSize;
    ops->seek = BufferSeek;
    ops->read = ReadNothing;
    ops->write = WriteToBuffer;
    ops->close = CloseBuffer;
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->hidden.unknown.data1 = &buffer;
    // The 1 hands the stream over to be closed through CloseBuffer, so it is not freed here.
    const int result = IMG_SavePNG_RW(surface, ops, 1);
    SDL_FreeSurface(surface);
    if (result != 0) {
        Log::Errorf("PNG encoding failed: {}", IMG_GetError());
        return {};
    }
    return buffer.bytes;
}

bool Texture::SavePng(const std::filesystem::path& file) const {
    // Encoding comes before the file is opened, so a failed encode does not truncate an existing
    // file.
    const std::string png = EncodePng();
    if (png.empty()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

}  // namespace engine
