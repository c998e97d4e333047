// kesh-artgen: draws every sprite into an asset root that mirrors assets/.
//   kesh-artgen --out DIR [--only SHEET]...

#include "tools/artgen/AssetWriter.h"
#include "tools/artgen/Sheets.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Lists the names that --only accepts, taken from the sheet table itself, and returns 2 so that
// main can hand the result straight back as its exit status.
int Usage() {
    fmt::print(stderr, "usage: kesh-artgen --out DIR [--only SHEET]...\nsheets:");
    for (const artgen::Sheet& sheet : artgen::AllSheets()) fmt::print(stderr, " {}", sheet.name);
    fmt::print(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, with no value after it, fails both tests and ends in Usage. A
        // repeated --out keeps the last directory, while each --only adds to the set.
        if (arg == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else if (arg == "--only" && i + 1 < argc)
            only.insert(argv[++i]);
        else
            return Usage();
    }
    if (outDir.empty()) return Usage();
    // Names are checked before any thread starts, so a misspelt sheet ends the run before anything
    // is drawn.
    for (const std::string& name : only) {
        const auto& sheets = artgen::AllSheets();
        if (std::none_of(sheets.begin(), sheets.end(), [&](const artgen::Sheet& s) { return name == s.name; })) {
            fmt::print(stderr, "kesh-artgen: no sheet named \"{}\"\n", name);
            return Usage();
        }
    }

    const auto start = std::chrono::steady_clock::now();
    artgen::AssetWriter writer(outDir);
    // One slot per sheet, sized before the threads start. Each worker writes only its own index,
    // so the slots need no lock; growing the vector while workers run would break that.
    std::vector<std::string> failures(artgen::AllSheets().size());
    {
        // Sheets share nothing but the writer, which locks; one thread each
        // keeps the build step short.
        std::vector<std::jthread> workers;
        for (size_t i = 0; i < artgen::AllSheets().size(); ++i) {
            const artgen::Sheet& sheet = artgen::AllSheets()[i];
            if (!only.empty() && !only.contains(sheet.name)) continue;
            // The index is captured by value because the loop goes on changing it while the
            // workers run.
            workers.emplace_back([&writer, &failures, &sheet, i] {
                // An exception that leaves a thread's function ends the whole process, so it is
                // turned into text here and the other sheets carry on.
                try {
                    sheet.build(writer);
                } catch (const std::exception& error) {
                    failures[i] = fmt::format("{}: {}", sheet.name, error.what());
                }
            });
        }
    }
    // The jthreads joined when the block above closed, so the slots can be read without a race.
    // Failures come out in sheet order, whichever thread finished first.
    int status = 0;
    for (const std::string& failure : failures) {
        if (failure.empty()) continue;
        fmt::print(stderr, "kesh-artgen: {}\n", failure);
        status = 1;
    }
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fmt::print("kesh-artgen: {} files in {:.2f} s\n", writer.FilesWritten(), elapsed);
    return status;
}
