/*
 * Writes a failed step's name and message to the error log.
 */
#include "platform/core/Guard.h"

namespace engine {

void LogStepError(std::string_view what, std::string_view message) {
    Log::Errorf("exception in {}: {}", what, message);
}

}  // namespace engine
