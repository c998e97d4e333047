/*
 * Stores a result in one call; an outcome other than Pending marks it done.
 */
#include "platform/services/HttpOperation.h"

namespace engine {

void HttpOperation::Finish(HttpOutcome outcome, int status, std::string body, std::string error) {
    outcome_ = outcome;
    status_ = status;
    body_ = std::move(body);
    error_ = std::move(error);
}

}  // namespace engine
