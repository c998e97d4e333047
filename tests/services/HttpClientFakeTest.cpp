// The HTTP client's own rules, driven through the scripted transport.

#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/services/FakeHttpTransport.h"
#include "platform/services/HttpClient.h"
#include "tests/services/ServicesTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class HttpFakeTest : public ::testing::Test {
protected:
    explicit HttpFakeTest(HttpConfig config = {}) {
        auto fake = std::make_unique<FakeHttpTransport>();
        // Taken before the move, which leaves fake empty; the client owns the transport from the
        // next line on, so fake_ must not be used once client_ has been reset.
        fake_ = fake.get();
        client_ = std::make_unique<HttpClient>(std::move(config), std::move(fake));
    }

    std::shared_ptr<HttpOperation> Get(const std::string& url, HttpOperation::Callback callback = {}) {
        return client_->Send(HttpRequest::Get(url), std::move(callback));
    }

    FakeHttpTransport* fake_ = nullptr;
    std::unique_ptr<HttpClient> client_;
};

struct UrlCase {
    const char* url;
    bool allowed;
};

void PrintTo(const UrlCase& c, std::ostream* out) { *out << '"' << c.url << '"'; }

class HttpUrlPolicyTest : public HttpFakeTest, public ::testing::WithParamInterface<UrlCase> {
protected:
    HttpUrlPolicyTest() : HttpFakeTest(HttpConfig{"test.example.com", ""}) {}
};

TEST_P(HttpUrlPolicyTest, PlainHttpOnlyToLoopbackOrTheTestHost) {
    const UrlCase& c = GetParam();
    test::QuietLog quiet;
    auto op = Get(c.url);
    EXPECT_FALSE(op->IsDone());  // even a refusal completes from Pump
    client_->Pump();

    // The transport lists only what the client let through, so a refused URL leaves it at 0. An
    // allowed one is never answered here and stays open.
    EXPECT_EQ(fake_->Requests().size(), c.allowed ? 1u : 0u) << c.url;
    if (!c.allowed) {
        EXPECT_TRUE(op->IsConnectionError()) << c.url;
        // Each string contains the empty string, so the check that the error doesn't repeat the
        // URL would fail for the empty case.
        if (*c.url != '\0') {
            EXPECT_THAT(op->Error(), ::testing::Not(HasSubstr(c.url)));
        }
    }
}

// Several refused URLs hold an allowed name outside the host's place: before an @, where it is
// user info, as the first labels of a longer host name, or in the query. A plain search for the
// name would let them pass. The upper-case URL is allowed because scheme and host ignore case; the
// one with a raw space is refused in spite of its https.
INSTANTIATE_TEST_SUITE_P(
    Urls, HttpUrlPolicyTest,
    ::testing::Values(UrlCase{"https://game.example.com/app/user/index", true},
                      UrlCase{"http://127.0.0.1:8080/app/x", true},
                      UrlCase{"http://localhost/app/x", true},
                      UrlCase{"http://[::1]:9000/app/x", true},
                      UrlCase{"http://test.example.com/api/get_level", true},
                      UrlCase{"HTTP://TEST.EXAMPLE.COM/api/get_level", true},
                      UrlCase{"http://game.example.com/app/x", false},
                      UrlCase{"http://127.0.0.1@evil.example.com/", false},
                      UrlCase{"http://localhost.evil.example.com/", false},
                      UrlCase{"http://evil.example.com/?to=127.0.0.1", false},
                      UrlCase{"http://test.example.com.evil.example/", false},
                      UrlCase{"file:///etc/passwd", false},
                      UrlCase{"ftp://127.0.0.1/x", false},
                      UrlCase{"127.0.0.1/app/x", false},
                      UrlCase{"https://game.example.com/a b", false},
                      UrlCase{"", false}));

TEST_F(HttpFakeTest, HeaderThatCouldAddLinesIsNeverSent) {
    test::QuietLog quiet;
    // Sent as it stands, this value would end the Auth line at the \r\n and put a second header,
    // X-Admin, into the request. The next request has a space in the header name, which HTTP
    // doesn't permit.
    auto op = client_->Send(HttpRequest::Get("https://game.example.com/x").WithHeader("Auth", "t\r\nX-Admin: 1"));
    auto badName = client_->Send(HttpRequest::Get("https://game.example.com/x").WithHeader("Bad Name", "v"));
    client_->Pump();

    EXPECT_TRUE(fake_->Requests().empty());
    EXPECT_TRUE(op->IsConnectionError());
    EXPECT_TRUE(badName->IsConnectionError());
}

TEST_F(HttpFakeTest, CallbacksRunInAnswerOrderFromPump) {
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        Get("https://game.example.com/" + std::to_string(i), [&order, i](const HttpOperation&) { order.push_back(i); });
    }
    fake_->Answer(2, 200, "two");
    fake_->Answer(0, 200, "zero");
    EXPECT_TRUE(order.empty());  // answers arrive with the next pump
    client_->Pump();
    // Request 1 has no answer yet, so it stays open over this Pump and completes in the next one.
    EXPECT_THAT(order, ElementsAre(2, 0));
    fake_->Answer(1, 200, "one");
    client_->Pump();
    EXPECT_THAT(order, ElementsAre(2, 0, 1));
}

TEST_F(HttpFakeTest, TimeoutAndFailureAreConnectionErrors) {
    test::QuietLog quiet;
    auto timedOut = client_->Send(HttpRequest::Get("https://game.example.com/a").WithTimeout(30));
    auto failed = Get("https://game.example.com/b");
    fake_->TimeOut(0);
    fake_->Fail(1, "Could not resolve host: game.example.com");
    client_->Pump();

    EXPECT_TRUE(timedOut->IsConnectionError());
    // The timeout is given in seconds and reported in milliseconds: 30 becomes 30000.
    EXPECT_THAT(timedOut->Error(), HasSubstr("timed out after 30000 milliseconds"));
    EXPECT_TRUE(failed->IsConnectionError());
    EXPECT_EQ(failed->Error(), "Could not resolve host: game.example.com");
}

TEST_F(HttpFakeTest, ThrowingCallbackIsLoggedAndOthersStillComplete) {
    test::QuietLog log;
    auto first = Get("https://game.example.com/a", [](const HttpOperation&) { throw std::runtime_error("boom"); });
    bool secondCalled = false;
    auto second = Get("https://game.example.com/b", [&](const HttpOperation&) { secondCalled = true; });
    fake_->Answer(0, 200, "{}");
    fake_->Answer(1, 200, "{}");
    client_->Pump();

    // The exception leaves the outcome as it was: the answer had arrived, and only the callback
    // failed.
    EXPECT_TRUE(first->Succeeded());
    EXPECT_TRUE(secondCalled);
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(HttpFakeTest, FailureLogHidesSecrets) {
    test::QuietLog log;
    auto op = Get("https://api.example.com/sns/oauth2/access_token?appid=wx1&secret=s3cr3t&code=c0de");
    fake_->Answer(0, 500);
    client_->Pump();

    ASSERT_TRUE(op->IsProtocolError());
    EXPECT_TRUE(log.Contains("access_token"));
    // The URL's path is kept in the log to tell which call failed, while the secret's value from
    // the query isn't.
    EXPECT_FALSE(log.Contains("s3cr3t"));
}

TEST_F(HttpFakeTest, OperationCanBeAwaitedByARoutine) {
    std::string seen;
    // Client and string are parameters, not captures: a coroutine keeps its parameters in its own
    // frame, while captures live in the lambda object, a temporary that is gone after this
    // statement. Both are references, so client and string must outlive the routine.
    auto routine = [](HttpClient& client, std::string& out) -> Routine {
        auto op = client.Send(HttpRequest::Get("https://game.example.com/a"));
        co_await op;
        out = op->Body();
    }(*client_, seen);

    routine.Step();  // runs to the await
    // With no answer yet, a further step leaves the routine at the await, so seen is still empty.
    routine.Step();
    EXPECT_EQ(seen, "");
    fake_->Answer(0, 200, "body");
    client_->Pump();
    EXPECT_FALSE(routine.Step());
    EXPECT_EQ(seen, "body");
}

TEST_F(HttpFakeTest, DestroyingTheClientEndsOpenOperationsWithoutCallbacks) {
    bool called = false;
    auto op = Get("https://game.example.com/a", [&](const HttpOperation&) { called = true; });
    client_.reset();

    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->IsConnectionError());
    EXPECT_FALSE(called);
}

TEST_F(HttpFakeTest, BodyBeyondTheMemoryCapFails) {
    test::QuietLog quiet;
    auto op = Get("https://game.example.com/big");
    // One byte over the cap; a status of 200 doesn't save it, and no cut-off body is left for the
    // caller.
    fake_->Answer(0, 200, std::string(HttpClient::kMaxBodyBytes + 1, 'x'));
    client_->Pump();

    EXPECT_TRUE(op->IsConnectionError());
    EXPECT_EQ(op->Body(), "");
}

TEST_F(HttpFakeTest, ARequestMayAskForASmallerBodyCap) {
    test::QuietLog quiet;
    auto small = client_->Send(HttpRequest::Get("https://game.example.com/a").WithMaxBody(4));
    auto fits = client_->Send(HttpRequest::Get("https://game.example.com/b").WithMaxBody(4));
    client_->Pump();
    // The cap is inclusive: with a limit of 4, five bytes fail and four pass.
    fake_->Answer(0, 200, "12345");
    fake_->Answer(1, 200, "1234");
    client_->Pump();
    EXPECT_TRUE(small->IsConnectionError());
    EXPECT_EQ(fits->Body(), "1234");
}

}  // namespace
}  // namespace engine
