#pragma once
// Guarded dispatch: an exception ends only the step that raised it. It is
// written to the engine log and the frame loop goes on.

#include "platform/core/Log.h"

#include <exception>
#include <string_view>
#include <utility>

namespace engine {

void LogStepError(std::string_view what, std::string_view message);

template <typename F>
bool Guard(std::string_view what, F&& step) {
    try {
        std::forward<F>(step)();
        return true;
    } catch (const std::exception& e) {
        LogStepError(what, e.what());
    } catch (...) {
        LogStepError(what, "unknown exception");
    }
    return false;
}

}  // namespace engine
