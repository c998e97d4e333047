#pragma once
// What every fuzz target shares: one engine world for the whole run (the
// readers under test talk to World::Current), a private data folder, the
// authored assets plus a scratch asset root where a target writes its input
// as a resource file, and the nesting guard.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace kesh::fuzz {

// Made on first use and kept until the process ends.
engine::World& SharedWorld();

// The folder the engine's Files and Prefs use.
const std::filesystem::path& DataDir();

// Writes `bytes` to the scratch asset root as `resourcePath` + `extension`
// ("Fuzz/Input", ".json") and returns the file. The scratch root is searched
// before the authored assets, so a fuzzed table replaces the real one.
std::filesystem::path WriteResource(std::string_view resourcePath, std::string_view extension,
                                    std::string_view bytes);
// Writes `bytes` to `file` (a path under DataDir()), replacing it.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
// Removes it again, so the next run sees the authored file.
void RemoveResource(std::string_view resourcePath, std::string_view extension);

// True when brackets nest deeper than `limit` (strings not parsed, so this
// over-counts: a guard, not a reader). The targets skip such input while the
// JSON readers have no depth cap of their own: a deep array overflows the
// stack when it is freed or written back, and that one known crash would
// stop every run before it finds anything else.
bool NestsDeeperThan(std::string_view text, int limit);
constexpr int kNestingGuard = 1000;

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace kesh::fuzz
