/*
 * Checks web addresses and, depending on a process-wide mode, starts the desktop's browser for
 * them. OpenUrl first asks IsOpenable, then spawns xdg-open in Mode::Open, and records the address
 * only once both have succeeded. The mode is shared by the whole process, while the list of opened
 * addresses belongs to each DeviceBrowser.
 */
#include "platform/services/DeviceBrowser.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cctype>
#include <thread>

extern char** environ;

namespace engine {
namespace {

std::atomic<DeviceBrowser::Mode> g_mode{DeviceBrowser::Mode::Record};

// Only text is folded to lower case, so prefix must already be lower case to match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool SpawnBrowser(const std::string& url) {
    std::string program = "xdg-open";
    // posix_spawnp wants writable argument strings, hence the local copies.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) return false;
    // Reap the helper so that it does not linger as a zombie.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

void DeviceBrowser::SetMode(Mode mode) { g_mode = mode; }

DeviceBrowser::Mode DeviceBrowser::GetMode() { return g_mode; }

DeviceBrowser& DeviceBrowser::Current() { return World::Current().Service<DeviceBrowser>(); }

bool DeviceBrowser::IsOpenable(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool DeviceBrowser::OpenUrl(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::Warningf("browser: refused to open a non-http(s) address ({} characters)", url.size());
        return false;
    }
    const std::string address(url);
    // Success means that the helper was started, not that a page was shown; its exit status is not
    // looked at.
    if (g_mode == Mode::Open && !SpawnBrowser(address)) {
        Log::Error("browser: xdg-open could not be started");
        return false;
    }
    opened_.push_back(address);
    return true;
}

}  // namespace engine
