// The brick-breaker's level table as the server reads it from its assets
// ("DZK/Data/dzk_level.json"): any text either loads or is refused with a
// log line, and every level asked for is answered with a reply record
// whose data, when there is any, is JSON text again.

#include "fuzz/FuzzSupport.h"
#include "server/BrickLevels.h"
#include "server/ServerLog.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

const std::filesystem::path& AssetsDir() {
    static const std::filesystem::path dir = [] {
        const auto folder = kesh::fuzz::DataDir() / "brick-assets";
        std::filesystem::create_directories(folder / "DZK" / "Data");
        return folder;
    }();
    return dir;
}

void Ask(server::BrickLevels& levels, const std::optional<std::string>& id) {
    const nlohmann::ordered_json reply = levels.Reply(id);
    if (reply.value("state", 0) != 1) return;
    const auto data = nlohmann::json::parse(reply["data"].get<std::string>(), nullptr, false);
    if (data.is_discarded()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = kesh::fuzz::AsText(data, size);
    if (kesh::fuzz::NestsDeeperThan(text, kesh::fuzz::kNestingGuard)) return -1;
    server::Log::SetEcho(false);
    kesh::fuzz::WriteFile(AssetsDir() / "DZK" / "Data" / "dzk_level.json", text);
    server::BrickLevels levels(AssetsDir());
    for (const char* id : {"1", " 3 ", "0", "-1", "2147483648", "1e3", ""}) Ask(levels, std::string(id));
    Ask(levels, std::nullopt);
    return 0;
}
