/*
 * Turns level source text into enciphered level files and back, and checks sources without writing
 * anything. Building runs Parse, WriteLevel and Encrypt in that order; showing runs Decrypt,
 * ReadLevel and Write, the same path reversed. Both fetch the key before they touch any level,
 * while checking needs no key. Building and checking go on past a bad file, so one run reports
 * every faulty source, and the exit status still tells of the failure.
 */
#include "tools/levelmake/LevelMakeTool.h"

#include "foundation/DESEncrypt.h"
#include "match3/Eliminate_LevelText.h"
#include "platform/services/Crypto.h"
#include "platform/services/Files.h"
#include "tools/levelcipher/LevelCipherTool.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

namespace kesh::tools {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: kesh-levelmake build SRC_DIR OUT_DIR | check FILE... | show FILE  [--key-file FILE] [--settings FILE]\n";

struct Options {
    std::string command;
    std::vector<std::string> paths;
    std::string keyFile;
    std::string settingsFile;
};

// The first word that is not an option with its value becomes the command and later ones become
// paths, so options may stand anywhere.
std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--key-file" || args[i] == "--settings") && i + 1 < args.size()) {
            (args[i] == "--key-file" ? options.keyFile : options.settingsFile) = args[++i];
        } else if (options.command.empty()) {
            options.command = args[i];
        } else {
            options.paths.push_back(args[i]);
        }
    }
    const size_t n = options.paths.size();
    // This count is what lets Build index paths 0 and 1, and Show path 0, without testing again.
    // An unknown command fails here too.
    const bool ok = (options.command == "build" && n == 2) || (options.command == "check" && n >= 1) ||
                    (options.command == "show" && n == 1);
    if (!ok) return std::nullopt;
    return options;
}

// The checked level of a source file, or nullopt after saying why.
std::optional<Eliminate_Save::MapData> ReadSource(const fs::path& file, std::ostream& err) {
    const auto text = engine::Files::ReadFile(file.string());
    if (!text) {
        err << file.string() << ": cannot read\n";
        return std::nullopt;
    }
    // Parse reports a bad level through its error text and leaves the value empty, so returning
    // the value passes the failure on.
    auto level = Eliminate_LevelText::Parse(*text);
    if (!level.value) err << file.string() << ": " << level.error << "\n";
    return level.value;
}

// Binary mode keeps the text's bytes as they are on every platform. A failed open makes the later
// insertion and flush fail as well, so the one test at the end covers opening, writing and
// flushing.
bool WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

std::optional<std::string> Key(const Options& options, std::ostream& err) {
    auto key = LoadCipherKey(options.keyFile, options.settingsFile, err);
    // When there is no key, LoadCipherKey has already said why, so only a wrong length is reported
    // here. The size counts bytes, so a non-ASCII character counts more than once.
    if (key && key->size() != 32) {
        err << "the match-3 key must be 32 characters\n";
        return std::nullopt;
    }
    return key;
}

int Build(const Options& options, std::ostream& out, std::ostream& err) {
    const auto key = Key(options, err);
    if (!key) return 1;
    const fs::path src = options.paths[0], dst = options.paths[1];
    std::error_code ec;
    std::vector<fs::path> sources;
    // With an error code passed in, a directory that cannot be opened gives an empty range instead
    // of an exception, and the test after the loop catches it. The extension must match exactly,
    // case included.
    for (const auto& entry : fs::directory_iterator(src, ec)) {
        if (entry.path().extension() == ".level") sources.push_back(entry.path());
    }
    if (ec || sources.empty()) {
        err << src.string() << ": no .level files\n";
        return 1;
    }
    // Directory order is unspecified; sorting makes the messages come in the same order on each
    // run.
    std::sort(sources.begin(), sources.end());
    // A target directory that already exists is no error. If it cannot be created, the writes
    // below fail and are counted one by one.
    fs::create_directories(dst, ec);
    int failed = 0;
    for (const fs::path& file : sources) {
        const auto level = ReadSource(file, err);
        if (!level) {
            ++failed;
            continue;
        }
        // Only the last extension is replaced: "12.level" becomes "12.txt".
        const fs::path target = dst / (file.stem().string() + ".txt");
        if (!WriteFile(target, SaveMgr::DESEncrypt::Encrypt(Eliminate_Save::WriteLevel(*level), *key))) {
            err << target.string() << ": cannot write\n";
            ++failed;
        }
    }
    // A file adds at most one to the failures, since an unreadable source skips the write, so the
    // subtraction cannot wrap below zero. Five sources with two failures print 3 and return 1.
    out << sources.size() - failed << " levels written to " << dst.string() << "\n";
    return failed ? 1 : 0;
}

// Reads plain source files through the same ReadSource as Build, so a level that passes here also
// parses there.
int Check(const Options& options, std::ostream& out, std::ostream& err) {
    int failed = 0;
    for (const auto& path : options.paths) {
        if (!ReadSource(path, err)) ++failed;
    }
    out << options.paths.size() - failed << " of " << options.paths.size() << " levels are sound\n";
    return failed ? 1 : 0;
}

int Show(const Options& options, std::ostream& out, std::ostream& err) {
    const auto key = Key(options, err);
    if (!key) return 1;
    const auto text = engine::Files::ReadFile(options.paths[0]);
    if (!text) {
        err << options.paths[0] << ": cannot read\n";
        return 1;
    }
    try {
        // Failure arrives in two ways: Decrypt throws CryptoError, handled below, while ReadLevel
        // returns an error text for content that deciphers but is no valid level.
        const auto level = Eliminate_Save::ReadLevel(SaveMgr::DESEncrypt::Decrypt(*text, *key));
        if (!level.value) {
            err << options.paths[0] << ": " << level.error << "\n";
            return 1;
        }
        out << Eliminate_LevelText::Write(*level.value);
    } catch (const engine::CryptoError& e) {
        err << options.paths[0] << ": cannot decipher: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunLevelMake(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto options = ParseOptions(args);
    if (!options) {
        err << kUsage;
        return 2;
    }
    if (options->command == "build") return Build(*options, out, err);
    if (options->command == "check") return Check(*options, out, err);
    // ParseOptions lets just three commands through, so what is left here is "show".
    return Show(*options, out, err);
}

}  // namespace kesh::tools
