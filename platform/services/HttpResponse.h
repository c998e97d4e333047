#pragma once
// How one exchange ended, as a transport reports it. The body was already
// handed over chunk by chunk; the client turns this into the final outcome.

#include <string>

namespace engine {

struct HttpResponse {
    // No HTTP answer at all: refused, name or TLS failure, timeout, abort.
    bool connectionError = false;
    std::string error;   // the transport's text when connectionError
    int status = 0;      // HTTP status of the answer
    std::string reason;  // reason phrase of the status line; may be empty
};

}  // namespace engine
