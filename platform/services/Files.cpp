/*
 * Turns relative names into paths under the data or album folder and reads, writes and deletes
 * files there. The named calls resolve through DataPath; WriteData then goes through WriteAtomic,
 * while WriteDataLater queues the bytes with the shared BackgroundWriter. The other named calls
 * flush that queue first, so their order against queued writes holds. Both folder paths are
 * globals that the setters replace.
 */
#include "platform/services/Files.h"

#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"
#include "platform/services/BackgroundWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace engine::Files {
namespace fs = std::filesystem;

namespace {

// Must come before g_albumDir, which is built from it. That happens once: a later SetDataDir
// leaves the album folder where it was.
fs::path g_dataDir = DefaultDataDir();
fs::path g_albumDir = g_dataDir / "album";

std::optional<fs::path> Inside(const fs::path& dir, std::string_view name) {
    if (name.empty()) return std::nullopt;
    // Normalised first so that inner dots cancel out: "a/../b" becomes "b" and is accepted, while
    // "a/../../b" becomes "../b" and is refused by its first part.
    const fs::path rel = fs::path(std::string(name)).lexically_normal();
    if (rel.is_absolute() || rel.empty() || *rel.begin() == ".." || rel == ".") return std::nullopt;
    return dir / rel;
}

// Only a folder created here gets its mode set; one that exists keeps its own. A plain file at
// this path gives false.
bool MakeOwnerDir(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) return false;
        ::chmod(dir.c_str(), 0700);
    }
    return fs::is_directory(dir, ec);
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped: 10
        // bytes with 4 taken leaves 6 from offset 4.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void SetDataDir(const fs::path& dir) { g_dataDir = dir; }

bool PrepareDataDir() {
    if (!MakeOwnerDir(g_dataDir)) return false;
    // A folder made by an older build, or by hand, may be open to others.
    if (::chmod(g_dataDir.c_str(), 0700) != 0) Log::Warningf("cannot make {} owner-only", g_dataDir.string());
    return true;
}
const fs::path& DataDir() { return g_dataDir; }
void SetAlbumDir(const fs::path& dir) { g_albumDir = dir; }
const fs::path& AlbumDir() { return g_albumDir; }

std::optional<fs::path> DataPath(std::string_view name) { return Inside(g_dataDir, name); }
std::optional<fs::path> AlbumPath(std::string_view name) { return Inside(g_albumDir, name); }

bool WriteAtomic(const fs::path& file, std::string_view bytes) {
    if (!MakeOwnerDir(file.parent_path())) {
        Log::Errorf("cannot create folder {}", file.parent_path().string());
        return false;
    }
    // Beside the target, so the rename stays on one file system and swaps the file in a single
    // step.
    const fs::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Errorf("cannot write {}", file.string());
        return false;
    }
    // Synced before the rename, or a crash could leave the final name pointing at data that never
    // reached the disk.
    const bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(temp.c_str(), file.c_str()) != 0) {
        std::remove(temp.c_str());
        Log::Errorf("cannot write {}", file.string());
        return false;
    }
    // Make the rename itself durable.
    const int dirFd = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::optional<std::string> ReadFile(const fs::path& file) { return ReadFileBytes(file); }

bool WriteData(std::string_view name, std::string_view bytes) {
    auto path = DataPath(name);
    FlushWrites();  // an older background write must not land after this one
    return path && WriteAtomic(*path, bytes);
}

bool WriteDataLater(std::string_view name, std::string bytes) {
    // Resolved now, so a later SetDataDir does not redirect a write already queued.
    auto path = DataPath(name);
    if (!path) return false;
    BackgroundWriter::Shared().Submit(*path, std::move(bytes));
    return true;
}

bool FlushWrites() { return BackgroundWriter::Shared().Flush(); }

std::optional<std::string> ReadData(std::string_view name) {
    FlushWrites();
    auto path = DataPath(name);
    if (!path) return std::nullopt;
    return ReadFile(*path);
}

bool DataExists(std::string_view name) {
    FlushWrites();
    auto path = DataPath(name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

bool DeleteData(std::string_view name) {
    FlushWrites();
    auto path = DataPath(name);
    std::error_code ec;
    // Also false when there was no such file, since fs::remove reports whether it removed
    // something.
    return path && fs::remove(*path, ec);
}

fs::path DefaultDataDir() {
    // A variable set to an empty string counts as unset; otherwise the folder would become
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "kesh";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/kesh";
    return fs::temp_directory_path() / "kesh";
}

}  // namespace engine::Files
