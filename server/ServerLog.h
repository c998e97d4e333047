#pragma once
// The server's own log (it does not link the engine): one line per entry on
// stderr, so that stdout carries only the "listening on" line.

#include <fmt/format.h>

#include <string_view>

namespace server::Log {

void Write(std::string_view level, std::string_view text);

// Tests turn the echo off to keep their output readable.
void SetEcho(bool echo);

template <typename... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write("info", fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write("warning", fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write("error", fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace server::Log
