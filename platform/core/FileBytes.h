#pragma once
// The whole content of a file, as raw bytes; nullopt when it cannot be read.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

}  // namespace engine
