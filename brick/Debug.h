/*
 * Turns messages into text and passes them to the engine log, testing the switch first so that
 * formatting costs nothing while it is off. Arguments are still evaluated at the call, so a
 * concatenated string is built either way.
 */
#pragma once
// The brick-breaker's gated log. Its lines reach the engine log only while
// showLog is on, and nothing in the product turns it on.

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/ProcessState.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace Quon::DZK {

class Debug {
public:
    static inline bool showLog = false;
    static inline const engine::ProcessState::Registration processState_{"Quon::DZK::Debug", [] { showLog = false; }};

    template <typename T>
    static void Log(const T& message) {
        if (showLog) engine::Log::Info(Text(message));
    }
    template <typename T>
    static void Log(const T& message, const engine::Node* context) {
        if (showLog) engine::Log::Info(WithContext(Text(message), context));
    }
    template <typename T>
    static void LogError(const T& message) {
        if (showLog) engine::Log::Error(Text(message));
    }
    template <typename T>
    static void LogError(const T& message, const engine::Node* context) {
        if (showLog) engine::Log::Error(WithContext(Text(message), context));
    }

private:
    template <typename T>
    static std::string Text(const T& message) {
        // Strings and literals are copied directly; other types go through fmt, so 42 becomes
        // "42", and a type fmt cannot format fails to compile.
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(message));
        } else {
            return fmt::format("{}", message);
        }
    }
    static std::string WithContext(std::string text, const engine::Node* context) {
        // The node's path is appended in brackets, and a null context leaves the text unchanged.
        return context ? text + " (" + context->Path() + ")" : text;
    }
};

}  // namespace Quon::DZK
