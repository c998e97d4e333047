// kesh-soundgen: synthesises every clip as <out>/<resource path>.wav.
//   kesh-soundgen --out DIR

#include "tools/soundgen/ClipCatalog.h"
#include "tools/soundgen/WavFile.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Reads the output directory, then lets up to eight threads render and write the catalog's clips.
// Workers claim entries through one atomic counter, so each index goes to exactly one of them, and
// entry.make() must tolerate running beside other entries. A standard exception costs only its own
// clip: its message is collected under the mutex and the worker moves on. The exit code is 0 on
// success, 1 if a clip failed and 2 for bad arguments.
int main(int argc, char** argv) {
    std::string outDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else {
            fmt::print(stderr, "usage: kesh-soundgen --out DIR\n");
            return 2;
        }
    }
    if (outDir.empty()) {
        fmt::print(stderr, "usage: kesh-soundgen --out DIR\n");
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    const auto& catalog = soundgen::ClipCatalog();
    std::atomic<size_t> next{0};
    std::mutex failuresMutex;
    std::vector<std::string> failures;
    {
        // Clips are independent; a few workers keep the build step short.
        const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
        // The jthreads join when this block ends, so failures can be read afterwards without the
        // lock.
        std::vector<std::jthread> pool;
        for (unsigned w = 0; w < workers; ++w)
            pool.emplace_back([&] {
                for (size_t i = next++; i < catalog.size(); i = next++) {
                    const soundgen::CatalogEntry& entry = catalog[i];
                    try {
                        const std::string file = entry.path + ".wav";
                        // Going through u8string makes the path read the name as UTF-8 instead of
                        // the platform's narrow encoding.
                        const std::filesystem::path path =
                            std::filesystem::path(outDir) / std::filesystem::path(std::u8string(file.begin(), file.end()));
                        soundgen::WriteWav(path, entry.make());
                    } catch (const std::exception& error) {
                        std::lock_guard lock(failuresMutex);
                        failures.push_back(fmt::format("{}: {}", entry.path, error.what()));
                    }
                }
            });
    }
    for (const std::string& failure : failures) fmt::print(stderr, "kesh-soundgen: {}\n", failure);
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fmt::print("kesh-soundgen: {} clips in {:.2f} s\n", catalog.size() - failures.size(), elapsed);
    return failures.empty() ? 0 : 1;
}
