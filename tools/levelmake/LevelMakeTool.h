#pragma once
// The match-3 level maker: authored level sources to packaged level files.
//
//   kesh-levelmake build SRC_DIR OUT_DIR [--key-file FILE] [--settings FILE]
//       every SRC_DIR/N.level, checked, as the enciphered OUT_DIR/N.txt
//   kesh-levelmake check FILE...
//       checks sources and says what is wrong, FILE:LINE
//   kesh-levelmake show FILE [--key-file FILE] [--settings FILE]
//       a packaged file, deciphered and checked, in the authoring form
//
// The key is found as kesh-levelcipher finds it. Exit status: 0 done, 1 a
// level or the key was refused, 2 bad usage.

#include <iosfwd>
#include <string>
#include <vector>

namespace kesh::tools {

int RunLevelMake(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kesh::tools
