/*
 * Parses the command line and hands the options to Run; bad options print the error and usage to
 * stderr and return 2, while help returns 0.
 */
#include "app/App.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = kesh::app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "kesh: %s\n%s", error.c_str(), kesh::app::UsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(kesh::app::UsageText(), stdout);
        return 0;
    }
    return kesh::app::Run(*options);
}
