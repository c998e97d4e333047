#pragma once
// Loopback sockets for the test servers that speak raw protocol bytes.

namespace engine::test {

// A socket listening on 127.0.0.1 at a free port (written to `port`);
// throws `what` when it cannot listen.
int ListenOnLoopback(int backlog, int& port, const char* what);

}  // namespace engine::test
