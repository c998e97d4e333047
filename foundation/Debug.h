#pragma once
// The framework's gated log wrapper. Lines reach the engine log only while
// showLog is on; the product leaves it off, so these lines cost a check and
// print nothing. Development builds or tests flip the switch directly.

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace engine {
class Node;
}

namespace Quon::Kesh {

class Debug {
public:
    static inline bool showLog = false;
    static inline const engine::ProcessState::Registration processState_{"Quon::Kesh::Debug", [] { showLog = false; }};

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
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(message));
        } else {
            return fmt::format("{}", message);
        }
    }
    // Names the scene object a line refers to, as "text (object)".
    static std::string WithContext(std::string text, const engine::Node* context);
};

}  // namespace Quon::Kesh
