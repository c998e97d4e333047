/*
 * Streams bytes into a part file that Commit renames over the target. The open handle is the
 * state: without it Write and Commit fail and Discard does nothing.
 */
#include "platform/services/DownloadFile.h"

#include <cerrno>
#include <cstring>

namespace engine {

std::string DownloadFile::Open(const std::string& path) {
    Discard();
    path_ = path;
    partPath_ = path + ".part";
    file_.reset(std::fopen(partPath_.c_str(), "wb"));
    if (!file_) return "cannot write " + partPath_ + ": " + std::strerror(errno);
    return {};
}

bool DownloadFile::Write(std::string_view chunk) {
    return file_ && std::fwrite(chunk.data(), 1, chunk.size(), file_.get()) == chunk.size();
}

std::string DownloadFile::Commit() {
    if (!file_) return "download file is not open";
    const bool flushed = std::fflush(file_.get()) == 0;
    // release() gives up ownership first, so Closer cannot close the handle again and a later
    // Discard finds nothing open.
    const bool closed = std::fclose(file_.release()) == 0;
    if (!flushed || !closed) {
        std::remove(partPath_.c_str());
        return "cannot write " + partPath_;
    }
    if (std::rename(partPath_.c_str(), path_.c_str()) != 0) {
        // Copied before std::remove, which may overwrite errno.
        const std::string reason = std::strerror(errno);
        std::remove(partPath_.c_str());
        return "cannot replace " + path_ + ": " + reason;
    }
    return {};
}

void DownloadFile::Discard() {
    if (!file_) return;
    file_.reset();
    std::remove(partPath_.c_str());
}

}  // namespace engine
