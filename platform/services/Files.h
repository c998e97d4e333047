#pragma once
// The app's persistent data folder and the photo album folder. Names passed
// here are relative to the folder and may not climb out of it. Writes are
// atomic (temp file, fsync, rename) and owner-only (0600 files, 0700 folders).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Files {

void SetDataDir(const std::filesystem::path& dir);
// Creates the data folder if missing and makes it owner-only (0700) either
// way: it holds login tokens. False when it is not a folder afterwards.
bool PrepareDataDir();
const std::filesystem::path& DataDir();
void SetAlbumDir(const std::filesystem::path& dir);
const std::filesystem::path& AlbumDir();

// Full path of `name` inside the data folder; nullopt when `name` is empty,
// absolute or leaves the folder.
std::optional<std::filesystem::path> DataPath(std::string_view name);
std::optional<std::filesystem::path> AlbumPath(std::string_view name);

bool WriteData(std::string_view name, std::string_view bytes);
// The same write done by a background thread (the frame does not wait for
// the disk); false only when the name is refused. The reads, deletes and
// writes here wait for it first, so they see the latest bytes.
bool WriteDataLater(std::string_view name, std::string bytes);
// Waits for the pending background writes; false when one failed.
bool FlushWrites();
std::optional<std::string> ReadData(std::string_view name);
bool DataExists(std::string_view name);
bool DeleteData(std::string_view name);

// Atomic, owner-only write of any file (its folder is made 0700 if missing).
bool WriteAtomic(const std::filesystem::path& file, std::string_view bytes);
std::optional<std::string> ReadFile(const std::filesystem::path& file);

// The default data folder: $XDG_DATA_HOME/kesh or ~/.local/share/kesh.
std::filesystem::path DefaultDataDir();

}  // namespace engine::Files
