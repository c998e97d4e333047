/*
 * Starts a program with posix_spawn, sends its output to a temporary file and reaps it by polling
 * or by force. The constructor doesn't throw when the file or the start fails: it leaves pid_ at
 * -1 and a message in error_. Once status_ is set the child has been reaped, and neither Wait nor
 * the destructor touches its pid again, since the system may have given that number to another
 * process.
 */
#include "tests/support/ChildProcess.h"

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kesh::test {
namespace fs = std::filesystem;

namespace {

// This process's environment with `extra` set over it.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // The "=" is part of the prefix compared, so an extra "HOME=/x" replaces HOME but leaves
        // HOMEDIR alone.
        for (const std::string& x : extra) replaced = replaced || x.rfind(name + "=", 0) == 0;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The pointers lead into the caller's strings, which must outlive the result and stay unchanged;
// the closing null is what posix_spawn needs to find the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Follows the shell's convention: exit code 3 gives 3, death by SIGKILL (9) gives 137.
int DecodeStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    std::string pattern = (fs::temp_directory_path() / "kesh-child-XXXXXX").string();
    const int out = ::mkstemp(pattern.data());
    if (out < 0) {
        error_ = std::string("cannot make an output file: ") + std::strerror(errno);
        return;
    }
    output_ = pattern;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams share one open file and so one write position, which keeps them from
    // overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDERR_FILENO);
    if (options.fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, options.fd3, 3);
    // posix_spawn takes pointers to mutable characters, hence the copy. It doesn't search PATH, so
    // argv[0] has to be a path, and argv must not be empty.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = Environment(options.env);
    const int rc = ::posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, Pointers(args).data(),
                                 Pointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out);
    // posix_spawn returns its error number instead of setting errno.
    if (rc != 0) {
        pid_ = -1;
        error_ = "cannot start " + argv[0] + ": " + std::strerror(rc);
    }
}

ChildProcess::~ChildProcess() {
    if (Started() && !status_) {
        ::kill(pid_, SIGKILL);
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
    }
    // With an error_code a failed removal can't throw out of the destructor.
    std::error_code ec;
    if (!output_.empty()) fs::remove(output_, ec);
}

std::optional<int> ChildProcess::Wait(double seconds) {
    if (!Started() || status_) return status_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        int raw = 0;
        // The child is polled before the deadline is checked, so Wait(0) still picks up one that
        // has already ended.
        if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
            status_ = DecodeStatus(raw);
            return status_;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    // The status is kept although this call returns nullopt: a later Wait returns it, 137 if the
    // SIGKILL ended the child.
    status_ = DecodeStatus(raw);
    return std::nullopt;
}

std::string ChildProcess::Output() const {
    std::ifstream in(output_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kesh::test
