/*
 * Passes the command line to RunLevelMake and exits with its result.
 */
#include "tools/levelmake/LevelMakeTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Skips the program name, so args[0] is the subcommand, such as build.
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kesh::tools::RunLevelMake(args, std::cout, std::cerr);
}
