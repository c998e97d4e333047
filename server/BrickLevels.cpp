/*
 * Answers level requests from a map that the first valid id fills from disk. LoadOnce turns each
 * numeric key's value into text, and Reply then only looks it up.
 */
#include "server/BrickLevels.h"

#include "server/CsvTable.h"
#include "server/ServerLog.h"

#include <fstream>
#include <sstream>

namespace server {

namespace {

nlohmann::ordered_json Failure(const char* message) {
    return {{"state", 0}, {"data", ""}, {"msg", message}};
}

}  // namespace

void BrickLevels::LoadOnce() {
    // A load that fails with a warning also counts as done and is not tried again. Afterwards the
    // map is only read, so Reply takes no lock.
    std::call_once(loaded_, [this] {
        const std::filesystem::path base = assetsDir_ / "DZK" / "Data";
        for (const char* name : {"dzk_level.json", "dzk_level.txt"}) {
            std::ifstream in(base / name, std::ios::binary);
            // The .txt is tried only when the .json cannot be opened; a .json with bad content
            // ends the load.
            if (!in) continue;
            std::stringstream text;
            text << in.rdbuf();
            // With exceptions off, bad JSON gives a discarded value, which is_object() rejects.
            const nlohmann::json table = nlohmann::json::parse(text.str(), nullptr, false);
            if (!table.is_object()) {
                Log::Warning("brick level table {} is not a JSON object", (base / name).string());
                return;
            }
            for (const auto& [key, level] : table.items()) {
                const std::optional<int> number = TryParseInt(key);
                if (number) levels_[*number] = level.dump();
            }
            return;
        }
        Log::Warning("no brick level table under {}", base.string());
    });
}

nlohmann::ordered_json BrickLevels::Reply(const std::optional<std::string>& id) {
    const std::optional<int> number = TryParseInt(id.value_or(""));
    // A missing or non-numeric id is refused before any disk access.
    if (!number) return Failure("参数错误");
    LoadOnce();
    const auto found = levels_.find(*number);
    if (found == levels_.end()) return Failure("关卡不存在");
    return {{"state", 1}, {"data", found->second}, {"msg", ""}};
}

}  // namespace server
