#pragma once
// The brick-breaker's online level service: answers a level of the packaged
// "DZK/Data/dzk_level" table as JSON text.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace server {

class BrickLevels {
public:
    explicit BrickLevels(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

    // The reply record: `state` 1 with the level's compact JSON text in
    // `data`, or `state` 0 with a message. It never carries `code`.
    nlohmann::ordered_json Reply(const std::optional<std::string>& id);

private:
    void LoadOnce();

    std::filesystem::path assetsDir_;
    std::once_flag loaded_;
    std::map<long long, std::string> levels_;
};

}  // namespace server
