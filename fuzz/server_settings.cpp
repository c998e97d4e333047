// The server's settings file: a JSON document that either gives settings
// or is refused with an error naming the bad key.

#include "fuzz/FuzzSupport.h"
#include "server/ServerSettings.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = kesh::fuzz::AsText(data, size);
    if (kesh::fuzz::NestsDeeperThan(text, kesh::fuzz::kNestingGuard)) return -1;
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return 0;
    try {
        const server::ServerSettings settings = server::ParseSettings(json);
        for (int game : {0, 1, 4, -1}) (void)settings.RevivePrice(game);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
