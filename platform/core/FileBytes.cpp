/*
 * Copies a file's stream into a string, in binary mode so that line endings stay unchanged.
 */
#include "platform/core/FileBytes.h"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace engine
