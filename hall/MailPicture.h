#pragma once
// Fetches a mail's picture from an outside address: http or https only, no
// login token, and capped in bytes, time and pixels, so a mail cannot make
// the lobby download or decode something huge. Its own client, so the game
// server's headers never travel with it.

#include "platform/assets/Sprite.h"
#include "platform/core/Routine.h"
#include "platform/services/HttpOperation.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class HttpTransport;
}

class MailPicture {
public:
    static constexpr size_t kMaxBytes = 4u << 20;
    static constexpr double kTimeoutSeconds = 15.0;
    static constexpr int kMaxSide = 4096;
    static constexpr int64_t kMaxPixels = 4096 * 2048;

    struct Size {
        int width = 0;
        int height = 0;
    };

    static bool IsAllowedUrl(std::string_view url);
    // Width and height from a PNG or JPEG header, without decoding; nullopt
    // for anything else.
    static std::optional<Size> PeekSize(std::string_view bytes);
    // A sprite of the whole picture (pivot at its centre), or null when the
    // bytes are not a picture within the caps.
    static std::shared_ptr<engine::Sprite> Decode(std::string_view bytes);

    // Null when the address is refused.
    static std::shared_ptr<engine::HttpOperation> Fetch(const std::string& url);
    // Moves the download on each frame until it is done.
    static engine::Until Wait(std::shared_ptr<engine::HttpOperation> op);

    static void UseTransport(std::unique_ptr<engine::HttpTransport> transport);
    static void ResetProcessState();
};
