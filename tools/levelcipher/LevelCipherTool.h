#pragma once
// The level cipher tool's work, apart from main() so that it reads and writes
// any streams.
//
//   kesh-levelcipher encrypt|decrypt [--key-file FILE] [--settings FILE]
//
// The key comes from --key-file (its text, without the line end), else from
// "/match3/cipher_key" of the settings file (--settings, else KESH_SETTINGS,
// else the built-in defaults). It is never printed.
// Exit status: 0 done, 1 the key or the input was refused, 2 bad usage.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kesh::tools {

// The match-3 cipher key from a key file, else from the settings as above;
// nullopt after saying why on `err` (never with the key).
std::optional<std::string> LoadCipherKey(const std::string& keyFile, const std::string& settingsFile, std::ostream& err);

int RunLevelCipher(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace kesh::tools
