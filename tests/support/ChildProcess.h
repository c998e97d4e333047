#pragma once
// A program run as a child of the test (the app, Xvfb), its stdout and stderr
// collected in a file. Every wait has a deadline and the destructor kills a
// child still running, so a hung program fails its test instead of CI.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kesh::test {

class ChildProcess {
public:
    struct Options {
        std::vector<std::string> env;  // "NAME=value", added to this process's environment
        int fd3 = -1;                  // handed to the child as its descriptor 3
    };

    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    explicit ChildProcess(const std::vector<std::string>& argv) : ChildProcess(argv, Options{}) {}
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    const std::string& Error() const { return error_; }
    // The exit status (128 + signal when killed); nullopt when it is still
    // running after `seconds`, and then it is killed.
    std::optional<int> Wait(double seconds);
    // What it wrote so far.
    std::string Output() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path output_;
    std::string error_;
};

}  // namespace kesh::test
