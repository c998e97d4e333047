#pragma once
// Command-line options of kesh.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kesh::app {

struct AppOptions {
    bool headless = false;
    bool fast = false;          // frames back to back instead of 60 a second
    int frames = -1;            // run this many frames, then quit (-1: until quit)
    std::string script;         // script file to run
    std::string dataDir;        // prefs, saves, analytics log
    std::string settings;       // settings file
    std::optional<uint32_t> seed;
    std::string scene = "Login";  // the first scene
    bool help = false;
};

// nullopt and a message in `error` on a bad command line.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
// Every option a line, then the script commands.
const char* UsageText();

}  // namespace kesh::app
