/*
 * Enciphers or deciphers one whole stream with the match-3 key. RunLevelCipher parses the
 * arguments, obtains the key and only then reads the input, so a usage or key error leaves the
 * input unread. Messages go to the error stream and the result alone to the output stream, which
 * lets the output be piped or redirected. The settings are process-wide state: LoadKey may load a
 * file into them before it looks the key up.
 */
#include "tools/levelcipher/LevelCipherTool.h"

#include "foundation/DESEncrypt.h"
#include "platform/services/Crypto.h"
#include "platform/services/Files.h"
#include "platform/services/Settings.h"

#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

namespace kesh::tools {
namespace {

constexpr const char* kUsage = "usage: kesh-levelcipher encrypt|decrypt [--key-file FILE] [--settings FILE]\n";
constexpr const char* kKeySetting = "/match3/cipher_key";

struct Options {
    std::string mode;
    std::string keyFile;
    std::string settingsFile;
};

// Options and the mode word may come in any order. A second mode word, as in "encrypt decrypt", is
// rejected because the mode is already set, and so is an option without its value.
std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if ((arg == "--key-file" || arg == "--settings") && i + 1 < args.size()) {
            (arg == "--key-file" ? options.keyFile : options.settingsFile) = args[++i];
        } else if ((arg == "encrypt" || arg == "decrypt") && options.mode.empty()) {
            options.mode = arg;
        } else {
            return std::nullopt;
        }
    }
    if (options.mode.empty()) return std::nullopt;
    return options;
}

// The key text, or nullopt after saying why on `err` (never with the key).
std::optional<std::string> LoadKey(const Options& options, std::ostream& err) {
    // A key file wins outright, and the settings are then not consulted. Only line ends are
    // stripped from its tail, so "abc \r\n" gives "abc " with the space kept.
    if (!options.keyFile.empty()) {
        auto text = engine::Files::ReadFile(options.keyFile);
        if (!text) {
            err << "kesh-levelcipher: cannot read the key file " << options.keyFile << "\n";
            return std::nullopt;
        }
        while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
        return text;
    }
    std::string settings = options.settingsFile;
    if (settings.empty()) {
        // An environment variable that is set but empty counts as unset.
        if (const char* env = std::getenv("KESH_SETTINGS"); env && *env) settings = env;
    }
    // A named settings file that cannot be read must not fall back to the
    // built-in key: the output would be enciphered with the wrong one.
    if (!settings.empty() && !engine::Settings::Load(settings)) {
        err << "kesh-levelcipher: cannot read the settings file " << settings << "\n";
        return std::nullopt;
    }
    // With no settings file named, nothing was loaded above and this lookup sees the settings as
    // they already stand.
    std::string key = engine::Settings::String(kKeySetting);
    if (key.empty()) {
        err << "kesh-levelcipher: the settings hold no " << kKeySetting << "\n";
        return std::nullopt;
    }
    return key;
}

}  // namespace

int RunLevelCipher(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    const auto options = ParseOptions(args);
    if (!options) {
        err << kUsage;
        return 2;
    }
    const auto key = LoadKey(*options, err);
    if (!key) return 1;

    // Stream-buffer iterators copy every byte, whereas formatted extraction would drop white space
    // and change the text.
    const std::string input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        if (options->mode == "encrypt") {
            // Deciphering insists on UTF-8, so other bytes would make a file
            // that the app can never read back.
            if (!engine::Crypto::IsValidUtf8(input)) {
                err << "kesh-levelcipher: encrypt refused: the input is not UTF-8 text\n";
                return 1;
            }
            // The cipher call finishes before its result is inserted, so if it throws, nothing has
            // been written to the output.
            out << SaveMgr::DESEncrypt::Encrypt(input, *key);
        } else {
            out << SaveMgr::DESEncrypt::Decrypt(input, *key);
        }
    } catch (const engine::CryptoError& e) {
        err << "kesh-levelcipher: " << options->mode << " failed: " << e.what() << "\n";
        return 1;
    }
    // Buffered output may fail only when it is flushed; flushing before the test turns such a
    // failure into status 1.
    out.flush();
    return out ? 0 : 1;
}

}  // namespace kesh::tools
