// The HTTP layer under clients that misbehave: slow senders, idle kept-alive
// connections, malformed lengths, ranges on a POST and pipelining. Timeouts
// are set short here so that nothing waits long.

#include "tests/server/ServerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace server::testing {
namespace {

using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

// Talks to the server over plain sockets to test timing and framing that a normal HTTP client
// would hide. RawConnection sends bytes exactly as given, gathers what comes back in a buffer and
// cuts whole replies out of it, so several replies can arrive in one read or one reply in several.
// PostText builds well-formed requests, while the tests for malformed ones write their own
// headers. Tests that wait for a timeout first restart the server with short limits.
struct RawReply {
    int status = 0;
    std::string body;
};

// A plain socket, for what an HTTP client library would not send.
class RawConnection {
public:
    explicit RawConnection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // After a failed connect fd_ is -1, which Open and Send report as false and the destructor
        // skips.
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~RawConnection() {
        if (fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor a second time.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Open() const { return fd_ >= 0; }

    bool Send(const std::string& bytes) {
        // MSG_NOSIGNAL turns a write to a connection the server has closed into an error; without
        // it SIGPIPE could end the whole test program. A partial write also counts as failure.
        return fd_ >= 0 && send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // Whole replies read before `count` arrived, the server closed, or the time ran out.
    std::vector<RawReply> ReadReplies(size_t count, milliseconds timeout) {
        std::vector<RawReply> replies;
        const auto until = SteadyClock::now() + timeout;
        while (replies.size() < count) {
            // The buffer is emptied of whole replies before waiting for more, since one read may
            // have brought several pipelined ones and no further bytes might come.
            if (std::optional<RawReply> reply = TakeReply()) {
                replies.push_back(*reply);
                continue;
            }
            if (!Receive(until)) break;
        }
        return replies;
    }

    // True when the server closes the connection within `timeout` (what it
    // sends first is dropped).
    bool ClosedWithin(milliseconds timeout) {
        const auto until = SteadyClock::now() + timeout;
        while (Receive(until)) {
        }
        // Receive also returns false on a timeout, so the loop ending is not enough: only closed_
        // tells a closed connection from a silent one.
        return closed_;
    }

private:
    // False on close, error or timeout.
    bool Receive(SteadyClock::time_point until) {
        // The deadline is a fixed point in time, so a server that sends a little now and then
        // cannot stretch the wait.
        const auto left = std::chrono::duration_cast<milliseconds>(until - SteadyClock::now()).count();
        pollfd ready{fd_, POLLIN, 0};
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) return false;
        char chunk[4096];
        const ssize_t n = recv(fd_, chunk, sizeof(chunk), 0);
        // Zero is an orderly close and a negative value an error such as a reset; both count as
        // closed.
        if (n <= 0) {
            closed_ = true;
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
    }

    std::optional<RawReply> TakeReply() {
        const size_t headerEnd = buffer_.find("\r\n\r\n");
        if (headerEnd == std::string::npos) return std::nullopt;
        std::string head = buffer_.substr(0, headerEnd);
        // Header names may come in any case, so the search runs on a lower-case copy. The body is
        // later taken from the untouched buffer.
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t lengthAt = head.find("content-length:");
        // 15 is the length of "content-length:", and stoul skips the space after it. A reply
        // without the header is taken to have no body.
        const size_t length = lengthAt == std::string::npos ? 0 : std::stoul(head.substr(lengthAt + 15));
        // An incomplete body leaves the buffer as it is, and the next call starts again from the
        // headers.
        if (buffer_.size() < headerEnd + 4 + length) return std::nullopt;
        RawReply reply;
        // In "HTTP/1.1 200" the status takes the three characters from offset 9.
        reply.status = std::stoi(buffer_.substr(9, 3));
        reply.body = buffer_.substr(headerEnd + 4, length);
        // Only this reply is removed; what follows is the start of the next one.
        buffer_.erase(0, headerEnd + 4 + length);
        return reply;
    }

    int fd_ = -1;
    std::string buffer_;
    bool closed_ = false;
};

// Each line in extraHeaders has to end in \r\n, because the blank line that ends the headers is
// added straight after it.
std::string PostText(const std::string& path, const std::string& token, const std::string& body,
                     const std::string& extraHeaders = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuth: " + token +
           "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n" + extraHeaders + "\r\n" + body;
}

int ReplyCode(const RawReply& reply) { return json::parse(reply.body, nullptr, false).value("code", 99); }

class ConnectionTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        token = Login("visitor");
    }
    // Short limits, so a test sees them act within a second.
    void UseShortTimeouts() {
        // The limits are set before the restart so that the new server runs with them. The token
        // from SetUp is used again afterwards, so the login has to outlive the restart.
        requestTimeout_ = milliseconds(300);
        idleTimeout_ = milliseconds(300);
        Restart();
    }
    std::string token;
};

TEST_F(ConnectionTest, AContentLengthThatIsNotANumberIsABadRequest) {
    // "12abc" and "3, 4" begin with digits, so reading only the leading number would accept them.
    // The body is three bytes whatever the header says.
    for (const char* length : {"abc", "-1", "12abc", "", "3, 4", "0x10"}) {
        SCOPED_TRACE(length);
        RawConnection connection(Server().Port());
        ASSERT_TRUE(connection.Send("POST /app/game/check_product HTTP/1.1\r\nHost: x\r\nAuth: " + token +
                                    "\r\nContent-Length: " + length + "\r\n\r\nabc"));
        const std::vector<RawReply> replies = connection.ReadReplies(1, milliseconds(2000));
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].status, 400);
        // Without a usable length nobody can tell where the next request would begin, so the
        // connection has to end after the 400.
        EXPECT_TRUE(connection.ClosedWithin(milliseconds(2000)));
    }
}

TEST_F(ConnectionTest, ARangeOnAPostIsIgnored) {
    // The same request without a Range gives the body that every ranged one must match.
    const std::string full = RawPost("/app/game/check_product", "", "application/x-www-form-urlencoded", token)->body;
    httplib::Client client("127.0.0.1", Server().Port());
    // A closed range, the last bytes, an open end, a later stretch and one that does not parse.
    for (const char* range : {"bytes=0-3", "bytes=-5", "bytes=2-", "bytes=100-200", "bytes=x"}) {
        SCOPED_TRACE(range);
        const httplib::Result result = client.Post("/app/game/check_product", {{"Auth", token}, {"Range", range}}, "",
                                                   "application/x-www-form-urlencoded");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_FALSE(result->has_header("Content-Range"));
        EXPECT_EQ(result->body, full);
    }
}

TEST_F(ConnectionTest, PipelinedRequestsAreAnsweredInOrder) {
    const std::string buy = PostText("/app/game/get_coin", token, "diamond=10");
    const std::string totals = PostText("/app/game/check_product", token, "");
    const std::string unknown = PostText("/app/game/nothing", token, "");
    const std::string lastOne = PostText("/app/game/check_product", token, "", "Connection: close\r\n");
    struct Case {
        const char* what;
        std::string requests;
        std::vector<int> statuses;
        bool closes;
    };
    // In the first case the second request must see the purchase made by the first, and the 404 in
    // the middle must not end the connection. In the second case three requests are sent but only
    // two answered, since the middle one asks to close.
    const Case cases[] = {
        {"a write, a read of it, an unknown path", buy + totals + unknown + totals, {200, 200, 404, 200}, false},
        {"the connection closes after the request that asks it", totals + lastOne + totals, {200, 200}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read for each case, as the purchase in the first one lowers the balance by 10.
        const int diamondsBefore = Totals(token)["diamond"];
        RawConnection connection(Server().Port());
        ASSERT_TRUE(connection.Send(c.requests));  // all in one write
        // One more than expected is asked for only where the server must close first.
        const std::vector<RawReply> replies =
            connection.ReadReplies(c.statuses.size() + (c.closes ? 1 : 0), milliseconds(2000));
        // In the closing case three replies were asked for, so getting exactly two shows the last
        // request was left unanswered.
        ASSERT_EQ(replies.size(), c.statuses.size());
        for (size_t i = 0; i < replies.size(); ++i) EXPECT_EQ(replies[i].status, c.statuses[i]) << i;
        // True only when the requests start with the purchase, which is the first case.
        if (c.requests.rfind(buy, 0) == 0) {
            EXPECT_EQ(ReplyCode(replies[0]), 1);
            // The read that followed the purchase sees it.
            EXPECT_EQ(json::parse(replies[1].body)["data"]["diamond"], diamondsBefore - 10);
        }
        if (c.closes) EXPECT_TRUE(connection.ClosedWithin(milliseconds(2000)));
    }
}

TEST_F(ConnectionTest, ARequestReadTooSlowlyIsCutOffAsAWhole) {
    UseShortTimeouts();
    const std::string head = "POST /app/game/get_coin HTTP/1.1\r\nHost: x\r\nAuth: " + token +
                             "\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    struct Case {
        const char* what;
        std::string start;
        std::string drip;  // sent every 100 ms: faster than any per-read timeout
    };
    // With 100 ms between pieces no single gap reaches the 300 ms limit, so only a limit on the
    // whole request can end either case. The second one promises 200 bytes, and 30 drips of one
    // byte would not fill it.
    const Case cases[] = {
        {"headers a line at a time", head, "X-Slow: 1\r\n"},
        {"the body a byte at a time", head + "Content-Length: 200\r\n\r\ndiamond=10&", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection connection(Server().Port());
        ASSERT_TRUE(connection.Send(c.start));
        const auto started = SteadyClock::now();
        bool closed = false;
        // The wait for a close also sets the pace of the drip. 30 rounds last about 3 seconds, so
        // a server that never cuts in still lets the loop end, and the test fails.
        for (int i = 0; i < 30 && !closed; ++i) {
            closed = connection.ClosedWithin(milliseconds(100));
            // The result is not checked, because the server may close just before the send.
            if (!closed) connection.Send(c.drip);
        }
        EXPECT_TRUE(closed);
        EXPECT_LT(SteadyClock::now() - started, milliseconds(2000));
    }
    EXPECT_EQ(Totals(token)["diamond"], 100);  // nothing half-read was run
}

TEST_F(ConnectionTest, AnIdleKeptAliveConnectionIsClosedAndABusyOneIsNot) {
    UseShortTimeouts();
    RawConnection connection(Server().Port());
    const std::string totals = PostText("/app/game/check_product", token, "");
    // Requests closer together than the idle limit keep it open.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(connection.Send(totals));
        ASSERT_EQ(connection.ReadReplies(1, milliseconds(2000)).size(), 1u) << i;
        // Four pauses add up to at least 400 ms, more than the 300 ms limit, though each is well
        // below it. The idle time therefore has to start afresh with each request.
        std::this_thread::sleep_for(milliseconds(100));
    }
    // Nothing more is sent, so the idle limit now has to end the connection.
    EXPECT_TRUE(connection.ClosedWithin(milliseconds(2000)));
}

TEST_F(ConnectionTest, ManySlowConnectionsDoNotHoldBackOthers) {
    // Held by pointer because a RawConnection can be neither copied nor moved. The vector keeps
    // all 200 open until the test ends.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawConnection>(Server().Port()));
        ASSERT_TRUE(slow.back()->Open());
        // The blank line that ends the headers is left out, so the server is still waiting for the
        // rest of each request.
        ASSERT_TRUE(slow.back()->Send("POST /app/user/index HTTP/1.1\r\nHost: x\r\nAuth: " + token + "\r\n"));
    }
    httplib::Client client("127.0.0.1", Server().Port());
    // A server that let the slow connections use up its workers would miss this one-second limit,
    // and the request would fail.
    client.set_read_timeout(1, 0);
    for (int i = 0; i < 10; ++i) {
        const httplib::Result result = client.Post("/app/user/index", {{"Auth", token}}, "",
                                                   "application/x-www-form-urlencoded");
        ASSERT_TRUE(result) << i;
        EXPECT_EQ(json::parse(result->body).value("code", 0), 1);
    }
}

}  // namespace
}  // namespace server::testing
