#pragma once
// A download written beside its target ("<path>.part") and moved into place
// only when complete, so a failed or cut-off transfer never leaves a broken
// file where a good one is expected.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class DownloadFile {
public:
    DownloadFile() = default;
    ~DownloadFile() { Discard(); }
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    // Empty on success, else why the file cannot be written.
    std::string Open(const std::string& path);
    bool Write(std::string_view chunk);
    // Replaces the target with what was written; empty on success.
    std::string Commit();
    // Drops what was written; the target is left as it was.
    void Discard();

    bool IsOpen() const { return file_ != nullptr; }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::string path_;
    std::string partPath_;
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace engine
