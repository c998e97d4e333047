/*
 * Writes pictures and texts below one root directory and counts the files that succeed. Both write
 * methods go through Prepare, which checks the path and creates its directories. One mutex guards
 * the counter and the set of claimed sprite names.
 */
#include "tools/artgen/AssetWriter.h"

#include <fmt/format.h>

#include <fstream>
#include <stdexcept>

namespace artgen {

AssetWriter::AssetWriter(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path AssetWriter::Prepare(std::string_view relativePath) {
    // The test for ".." is plain text, so a harmless name such as "a..b" is refused too.
    if (relativePath.empty() || relativePath.front() == '/' || relativePath.find("..") != std::string_view::npos)
        throw std::runtime_error(fmt::format("bad resource path \"{}\"", relativePath));
    // Resource paths are UTF-8 (some are Chinese); build the path from bytes.
    const std::filesystem::path path = root_ / std::filesystem::path(std::u8string(
                                                   relativePath.begin(), relativePath.end()));
    std::filesystem::create_directories(path.parent_path());
    return path;
}

void AssetWriter::WritePng(std::string_view resourcePath, const ArtCanvas& canvas) {
    const std::filesystem::path path = Prepare(std::string(resourcePath) + ".png");
    // Completes pending drawing before the pixels are read.
    cairo_surface_flush(canvas.Surface());
    const cairo_status_t status = cairo_surface_write_to_png(canvas.Surface(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(
            fmt::format("cannot write {}: {}", path.string(), cairo_status_to_string(status)));
    // The lock covers only the counter, so the slow file output is not serialised between threads.
    std::lock_guard lock(mutex_);
    ++filesWritten_;
}

void AssetWriter::WriteText(std::string_view resourcePathWithExtension, std::string_view text) {
    const std::filesystem::path path = Prepare(resourcePathWithExtension);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so the check below catches a failed open, write or flush alike.
    file.close();
    if (!file) throw std::runtime_error(fmt::format("cannot write {}", path.string()));
    std::lock_guard lock(mutex_);
    ++filesWritten_;
}

void AssetWriter::ClaimSpriteNames(std::string_view atlasPath, const std::vector<std::string>& names) {
    std::lock_guard lock(mutex_);
    for (const std::string& name : names) {
        if (name.empty()) throw std::runtime_error(fmt::format("{}: a sprite without a name", atlasPath));
        // A name repeated within one list fails as well, and names inserted before the throw stay
        // claimed.
        if (!claimedNames_.insert(name).second)
            throw std::runtime_error(fmt::format("{}: sprite name \"{}\" is already used", atlasPath, name));
    }
}

size_t AssetWriter::FilesWritten() const {
    std::lock_guard lock(mutex_);
    return filesWritten_;
}

}  // namespace artgen
