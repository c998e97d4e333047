/*
 * Vets an address, downloads it through one lazily built client and turns the bytes into a sprite.
 * Fetch sends the request and Wait pumps the client on each poll until the operation is done.
 * Decode reads the claimed size from the header first, so an oversized picture is turned away
 * before the full decoder runs.
 */
#include "hall/MailPicture.h"

#include "platform/assets/Texture.h"
#include "platform/core/ProcessState.h"
#include "platform/services/HttpClient.h"
#include "platform/services/HttpConfig.h"

#include <cstdint>

namespace {

std::unique_ptr<engine::HttpClient>& ClientSlot() {
    static std::unique_ptr<engine::HttpClient> client;
    return client;
}

const engine::ProcessState::Registration kProcessState{"MailPicture", [] { ClientSlot().reset(); }};

engine::HttpClient& Client() {
    auto& client = ClientSlot();
    if (!client) client = std::make_unique<engine::HttpClient>(engine::HttpConfig::FromSettings());
    return *client;
}

// Does no bounds check, so callers test the length first. Bytes 01 2C give 300.
uint32_t BigEndian(std::string_view bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t k = 0; k < count; ++k) value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

std::optional<MailPicture::Size> PngSize(std::string_view bytes) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // Signature, chunk length, IHDR tag, width and height fill exactly 24 bytes; masking the top
    // bit keeps both values non-negative as int.
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    return MailPicture::Size{static_cast<int>(BigEndian(bytes, 16, 4) & 0x7fffffff),
                             static_cast<int>(BigEndian(bytes, 20, 4) & 0x7fffffff)};
}

// Walks the JPEG segments up to the first frame header.
std::optional<MailPicture::Size> JpegSize(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8) {
        return std::nullopt;
    }
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
        // Repeated FF bytes may pad a marker, so move on one byte and look again.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const size_t length = BigEndian(bytes, at + 2, 2);
        // C4, C8 and CC lie in the frame range but do not start a frame, so they are stepped over
        // like other segments.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > bytes.size()) return std::nullopt;
            return MailPicture::Size{static_cast<int>(BigEndian(bytes, at + 7, 2)),
                                     static_cast<int>(BigEndian(bytes, at + 5, 2))};
        }
        // The length counts its own two bytes, so a smaller value is malformed. At offset 2, a
        // length of 16 leads to offset 20.
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

bool MailPicture::IsAllowedUrl(std::string_view url) {
    const auto starts = [url](std::string_view prefix) {
        // A bare scheme with nothing after it is refused.
        if (url.size() <= prefix.size()) return false;
        for (size_t k = 0; k < prefix.size(); ++k) {
            if (std::tolower(static_cast<unsigned char>(url[k])) != prefix[k]) return false;
        }
        return true;
    };
    return starts("http://") || starts("https://");
}

std::optional<MailPicture::Size> MailPicture::PeekSize(std::string_view bytes) {
    if (auto size = PngSize(bytes)) return size;
    return JpegSize(bytes);
}

std::shared_ptr<engine::Sprite> MailPicture::Decode(std::string_view bytes) {
    const auto size = PeekSize(bytes);
    // The product is taken in 64 bits. 4096 x 2048 just passes, while 4096 x 4096 meets the side
    // cap but not the pixel cap.
    if (!size || size->width <= 0 || size->height <= 0 || size->width > kMaxSide || size->height > kMaxSide ||
        static_cast<int64_t>(size->width) * size->height > kMaxPixels) {
        return nullptr;
    }
    auto texture = engine::Texture::Decode(bytes);
    // Header and decoder must agree, otherwise the caps were checked against the wrong size.
    if (!texture || texture->Width() != size->width || texture->Height() != size->height) return nullptr;
    return engine::Sprite::FromTexture(std::move(texture), "mail_picture");
}

std::shared_ptr<engine::HttpOperation> MailPicture::Fetch(const std::string& url) {
    if (!IsAllowedUrl(url)) return nullptr;
    return Client().Send(engine::HttpRequest::Get(url).WithTimeout(kTimeoutSeconds).WithMaxBody(kMaxBytes));
}

engine::Until MailPicture::Wait(std::shared_ptr<engine::HttpOperation> op) {
    // op must not be null, so a refused Fetch has to be handled before waiting.
    return engine::Until{[op = std::move(op)] {
        if (!op->IsDone()) Client().Pump();
        return op->IsDone();
    }};
}

void MailPicture::UseTransport(std::unique_ptr<engine::HttpTransport> transport) {
    ClientSlot() = std::make_unique<engine::HttpClient>(engine::HttpConfig::FromSettings(), std::move(transport));
}

void MailPicture::ResetProcessState() { ClientSlot().reset(); }
