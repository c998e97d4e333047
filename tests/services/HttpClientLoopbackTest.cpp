// The HTTP client against real servers on loopback.

#include "platform/services/CurlMulti.h"
#include "platform/services/HttpClient.h"
#include "platform/services/Picture.h"
#include "tests/services/LoopbackHttpServer.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/services/TestCertificate.h"
#include "tests/support/RawHttpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::Gate;
using test::LoopbackHttpServer;
using test::PumpUntilDone;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Field names in the order they stand in a raw form or query text.
std::vector<std::string> KeysInOrder(const std::string& encoded) {
    std::vector<std::string> keys;
    size_t at = 0;
    // Runs once more than there are separators, so an empty text gives one empty name. For
    // "a=1&b=2", 7 long: the first field ends at 3 and gives a, the second starts at 4, ends at
    // the clamped 7 and gives b, and at becomes 8, which ends the loop.
    while (at <= encoded.size()) {
        const size_t end = std::min(encoded.find('&', at), encoded.size());
        const std::string field = encoded.substr(at, end - at);
        keys.push_back(field.substr(0, field.find('=')));
        at = end + 1;
    }
    return keys;
}

std::string HeaderOf(const test::ReceivedRequest& request, const std::string& name) {
    const auto found = request.headers.find(name);
    // The marker keeps an absent header apart from one that was sent empty.
    return found == request.headers.end() ? std::string("<missing>") : found->second;
}

class HttpLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Post("/echo", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"code\":1}", "application/json");
        });
        server_.Get("/echo", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("server page for " + std::string(req.matches[1]), "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // The limit lets the handler reply by itself if no one opens the gate, so a failed
            // test cannot hang for good.
            slowGate_.Wait(std::chrono::seconds(5));
            res.set_content("slow", "text/plain");
        });
        server_.Get("/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content("fast", "text/plain"); });
        server_.Start();
    }
    // The server's destructor joins its thread, so a handler still waiting at the gate would hold
    // it up; the gate opens first, also when an assertion has ended the test early.
    void TearDown() override { slowGate_.Open(); }

    // Declared before the server so that it is destroyed after it: the /slow handler uses the gate
    // until the server has stopped.
    Gate slowGate_;
    LoopbackHttpServer server_;
    HttpClient client_{HttpConfig{}};
};

TEST_F(HttpLoopbackTest, PostSendsFieldsInOrderEncodedWithHeaders) {
    HttpForm form;
    // The values hold characters that have a meaning in form text: & and = split fields, a raw +
    // is read as a space, and % starts an escape. Left as they are, they would come back changed
    // from the server's decoding.
    form.Add("zeta", "1").Add("alpha", "a b&c=d").Add("名字", "张三").Add("plus", "1+1%");
    auto op = client_.Send(HttpRequest::PostForm(server_.Url("/echo"), form).WithHeader("Auth", "tok-123"));
    ASSERT_TRUE(PumpUntilDone(client_, op));

    ASSERT_TRUE(op->Succeeded()) << op->Error();
    EXPECT_EQ(op->Status(), 200);
    EXPECT_EQ(op->Body(), "{\"code\":1}");
    const auto received = server_.Received();
    ASSERT_EQ(received.size(), 1u);
    const auto& request = received[0];
    EXPECT_EQ(request.method, "POST");
    // The raw body shows names still encoded: each of the two Chinese characters is three UTF-8
    // bytes, so the name becomes six escapes. The request's params can't show the order, as that
    // container sorts by name.
    EXPECT_THAT(KeysInOrder(request.body), ElementsAre("zeta", "alpha", "%E5%90%8D%E5%AD%97", "plus"));
    const auto value = [&](const std::string& key) {
        const auto found = request.params.find(key);
        return found == request.params.end() ? std::string("<missing>") : found->second;
    };
    EXPECT_EQ(value("zeta"), "1");
    EXPECT_EQ(value("alpha"), "a b&c=d");
    EXPECT_EQ(value("名字"), "张三");
    EXPECT_EQ(value("plus"), "1+1%");
    EXPECT_EQ(HeaderOf(request, "Auth"), "tok-123");
    EXPECT_THAT(HeaderOf(request, "Content-Type"), HasSubstr("application/x-www-form-urlencoded"));
}

// Not logged in, the token header still goes out, empty.
TEST(HttpHeaderTest, EmptyHeaderValueIsStillSent) {
    test::RawHttpServer server;
    HttpClient client{HttpConfig{}};
    auto op = client.Send(HttpRequest::PostForm(server.Url("/app/x"), HttpForm().Add("a", "1")).WithHeader("Auth", ""));
    ASSERT_TRUE(PumpUntilDone(client, op));

    ASSERT_TRUE(op->Succeeded()) << op->Error();
    // libcurl takes "Auth:" with nothing after it as an order to leave the header out, so an empty
    // value needs its own form to get sent.
    EXPECT_THAT(server.RequestHead(), HasSubstr("\r\nAuth:\r\n"));
}

TEST_F(HttpLoopbackTest, GetEncodesQueryValuesInOrder) {
    HttpForm query;
    query.Add("appid", "wx0123").Add("code", "a/b c?d").Add("grant_type", "authorization_code");
    auto op = client_.Send(HttpRequest::Get(server_.Url("/echo"), query));
    ASSERT_TRUE(PumpUntilDone(client_, op));

    ASSERT_TRUE(op->Succeeded()) << op->Error();
    const auto received = server_.Received();
    ASSERT_EQ(received.size(), 1u);
    const std::string& target = received[0].target;
    // The ? inside the value of code is encoded, so the first one in the target is where the query
    // starts.
    EXPECT_THAT(KeysInOrder(target.substr(target.find('?') + 1)), ElementsAre("appid", "code", "grant_type"));
    EXPECT_EQ(received[0].params.find("code")->second, "a/b c?d");
}

struct StatusCase {
    int status;
    HttpOutcome outcome;
};

void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.status; }

class HttpStatusTest : public HttpLoopbackTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(HttpStatusTest, StatusOf400OrMoreIsAProtocolErrorWithoutBody) {
    const StatusCase& c = GetParam();
    auto op = client_.Send(HttpRequest::Get(server_.Url("/status/" + std::to_string(c.status))));
    ASSERT_TRUE(PumpUntilDone(client_, op));

    EXPECT_EQ(op->Outcome(), c.outcome);
    EXPECT_EQ(op->Status(), c.status);
    if (c.outcome == HttpOutcome::Success) {
        EXPECT_EQ(op->Body(), "server page for " + std::to_string(c.status));
        EXPECT_EQ(op->Error(), "");
    } else {
        // The server did send a page, "server page for 404" for instance, but it is dropped; the
        // error text with the status is what remains.
        EXPECT_EQ(op->Body(), "");
        EXPECT_THAT(op->Error(), HasSubstr(std::to_string(c.status)));
    }
}

// 399 and 400 sit on the two sides of the limit.
INSTANTIATE_TEST_SUITE_P(Statuses, HttpStatusTest,
                         ::testing::Values(StatusCase{200, HttpOutcome::Success},
                                           StatusCase{399, HttpOutcome::Success},
                                           StatusCase{400, HttpOutcome::ProtocolError},
                                           StatusCase{404, HttpOutcome::ProtocolError},
                                           StatusCase{500, HttpOutcome::ProtocolError}),
                         [](const auto& info) { return std::to_string(info.param.status); });

TEST_F(HttpLoopbackTest, ServerErrorTextNamesTheStatus) {
    auto op = client_.Send(HttpRequest::Get(server_.Url("/status/500")));
    ASSERT_TRUE(PumpUntilDone(client_, op));
    EXPECT_EQ(op->Error(), "HTTP 500 Internal Server Error");
}

TEST_F(HttpLoopbackTest, TimeoutIsAConnectionError) {
    // The handler waits far longer than these 0.2 seconds, so the client's limit is reached first.
    auto op = client_.Send(HttpRequest::Get(server_.Url("/slow")).WithTimeout(0.2));
    ASSERT_TRUE(PumpUntilDone(client_, op));

    EXPECT_TRUE(op->IsConnectionError());
    EXPECT_EQ(op->Status(), 0);
    EXPECT_EQ(op->Body(), "");
    EXPECT_THAT(op->Error(), HasSubstr("timed out"));
}

TEST_F(HttpLoopbackTest, RefusedConnectionIsAConnectionError) {
    const std::string url = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/x";
    auto op = client_.Send(HttpRequest::PostForm(url, HttpForm().Add("a", "1")));
    ASSERT_TRUE(PumpUntilDone(client_, op));

    EXPECT_TRUE(op->IsConnectionError());
    EXPECT_EQ(op->Status(), 0);
    EXPECT_FALSE(op->Error().empty());
}

TEST_F(HttpLoopbackTest, RepliesCompleteInTheOrderServersAnswer) {
    std::vector<std::string> order;
    auto slow = client_.Send(HttpRequest::Get(server_.Url("/slow")),
                             [&](const HttpOperation& done) { order.push_back(done.Body()); });
    auto fast = client_.Send(HttpRequest::Get(server_.Url("/fast")),
                             [&](const HttpOperation& done) { order.push_back(done.Body()); });

    // slow is held by the gate until fast is done, so the order is fixed by the test and doesn't
    // hang on timing, though slow was sent first.
    ASSERT_TRUE(PumpUntilDone(client_, fast));
    EXPECT_FALSE(slow->IsDone());
    slowGate_.Open();
    ASSERT_TRUE(PumpUntilDone(client_, slow));

    EXPECT_THAT(order, ElementsAre("fast", "slow"));
}

TEST_F(HttpLoopbackTest, CallbackRunsFromPumpNotFromSend) {
    bool called = false;
    auto op = client_.Send(HttpRequest::Get(server_.Url("/fast")), [&](const HttpOperation&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(op->IsDone());
    ASSERT_TRUE(PumpUntilDone(client_, op));
    EXPECT_TRUE(called);
}

// The frame loop's wait on the network (--fast): nothing open returns at
// once; a silent server leaves every wait its full time, so the game clock
// cannot run ahead of it; its reply ends the wait at once.
TEST_F(HttpLoopbackTest, TheNetworkWaitSleepsOnASilentServerAndWakesOnItsReply) {
    using Clock = std::chrono::steady_clock;
    const auto timed = [](double seconds) {
        const auto start = Clock::now();
        const bool woke = CurlMulti::WaitForActivity(seconds);
        return std::pair{woke, std::chrono::duration<double>(Clock::now() - start).count()};
    };
    // No request is open, so the wait has to return long before its 5 seconds, and with false.
    const auto [idleWoke, idleTook] = timed(5.0);
    EXPECT_FALSE(idleWoke);
    EXPECT_LT(idleTook, 1.0);

    auto op = client_.Send(HttpRequest::Get(server_.Url("/slow")));
    // Connecting and sending wake it; then the server is silent.
    bool silent = false;
    // 100 waits of 0.05 seconds give about 5 seconds at most. A wait that runs out without being
    // woken marks the server as silent.
    for (int frame = 0; frame < 100 && !silent; ++frame) {
        const auto [woke, took] = timed(0.05);
        silent = !woke;
        if (silent) {
            // A little under 0.05, to leave room for clock and timer rounding.
            EXPECT_GE(took, 0.045);
        }
        // The wait only reports activity; Pump does the work that follows, such as sending once
        // the connection stands.
        client_.Pump();
    }
    ASSERT_TRUE(silent);
    EXPECT_FALSE(op->IsDone());

    slowGate_.Open();
    const auto [replyWoke, replyTook] = timed(5.0);
    EXPECT_TRUE(replyWoke);
    // Well under the 5 seconds allowed, so it was the reply that ended the wait and not its limit.
    EXPECT_LT(replyTook, 4.0);
    ASSERT_TRUE(PumpUntilDone(client_, op));
    EXPECT_EQ(op->Body(), "slow");
}

// Redirects: the token must not follow one, and nothing may be led off to
// plain HTTP.
TEST(HttpRedirectTest, RequestsWithHeadersDoNotFollowRedirectsAndNoneGoToPlainHttp) {
    LoopbackHttpServer server;
    // Captures the server by reference because its port, and so the target URL, is only known
    // after Start.
    server.Get("/moved", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(server.Url("/target"));
    });
    server.Get("/target", [](const httplib::Request&, httplib::Response& res) { res.set_content("t", "text/plain"); });
    server.Start();
    HttpClient client{HttpConfig{}};

    auto withToken = client.Send(HttpRequest::Get(server.Url("/moved")).WithHeader("Auth", "secret-token"));
    auto plain = client.Send(HttpRequest::Get(server.Url("/moved")));
    ASSERT_TRUE(PumpUntilDone(client, withToken));
    ASSERT_TRUE(PumpUntilDone(client, plain));

    // With a header set, the client stops at the redirect and hands its 302 to the caller.
    EXPECT_EQ(withToken->Status(), 302);
    // Without one the client does follow, but the target is plain HTTP, so the request ends there
    // as a connection error. That holds although the first URL was plain HTTP to loopback too.
    EXPECT_TRUE(plain->IsConnectionError());
    for (const auto& request : server.Received()) EXPECT_NE(request.path, "/target");
}

struct TlsCase {
    const char* name;
    const char* altNames;  // the server certificate's names
    bool trustIt;          // its PEM is the client's CA bundle
    bool succeeds;
};

void PrintTo(const TlsCase& c, std::ostream* out) { *out << c.name; }

class HttpsTest : public ::testing::TestWithParam<TlsCase> {};

TEST_P(HttpsTest, OnlyATrustedCertificateForTheHostIsAccepted) {
    const TlsCase& c = GetParam();
    test::TempDir dir;
    test::TestCertificate certificate(c.altNames, dir.File("server.pem"));
    LoopbackHttpServer server(certificate);
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    server.Start();

    HttpConfig config;
    // Without a bundle path the client is left with its default trust, which doesn't include this
    // certificate.
    if (c.trustIt) config.caBundlePath = certificate.PemPath();
    HttpClient client(config);
    auto op = client.Send(HttpRequest::Get(server.Url("/hello")).WithTimeout(5));
    ASSERT_TRUE(PumpUntilDone(client, op));

    if (c.succeeds) {
        EXPECT_TRUE(op->Succeeded()) << op->Error();
        EXPECT_EQ(op->Body(), "hi");
    } else {
        EXPECT_TRUE(op->IsConnectionError());
        // The client breaks off during the TLS handshake, before any HTTP request is sent, so no
        // handler has run.
        EXPECT_TRUE(server.Received().empty());
    }
}

// Each failing case lacks one of the two conditions: the first has the right names but no trust,
// the last is trusted but issued for another host.
INSTANTIATE_TEST_SUITE_P(
    Certificates, HttpsTest,
    ::testing::Values(TlsCase{"SelfSignedUntrusted", "DNS:localhost,IP:127.0.0.1", false, false},
                      TlsCase{"TrustedForThisHost", "DNS:localhost,IP:127.0.0.1", true, true},
                      TlsCase{"TrustedForAnotherHost", "DNS:other.example", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

class HttpDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Get("/file", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the text holds a zero byte; built from the pointer
            // alone, the string would stop after "bin".
            res.set_content(std::string("bin\0ary\r\n", 9), "application/octet-stream");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_.Start();
    }

    test::TempDir dir_;
    LoopbackHttpServer server_;
    HttpClient client_{HttpConfig{}};
};

TEST_F(HttpDownloadTest, DownloadGoesStraightIntoTheFile) {
    const std::string path = dir_.File("out.bin");
    auto op = client_.Send(HttpRequest::Get(server_.Url("/file")).DownloadTo(path));
    ASSERT_TRUE(PumpUntilDone(client_, op));

    ASSERT_TRUE(op->Succeeded()) << op->Error();
    EXPECT_EQ(op->Body(), "");
    EXPECT_EQ(test::ReadWholeFile(path), std::string("bin\0ary\r\n", 9));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST_F(HttpDownloadTest, FailedDownloadLeavesTheOldFileAndNoPartialOne) {
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/file";
    // One failure comes after a full reply, the 404, and one before any connection stands; neither
    // may touch the old file.
    for (const std::string& url : {server_.Url("/missing"), refusedUrl}) {
        const std::string path = dir_.File("keep.bin");
        {
            // The stream is a temporary, closed at the end of the statement, so "old" is written
            // out before the download starts.
            std::ofstream(path) << "old";
        }
        auto op = client_.Send(HttpRequest::Get(url).DownloadTo(path));
        ASSERT_TRUE(PumpUntilDone(client_, op));

        EXPECT_FALSE(op->Succeeded()) << url;
        EXPECT_EQ(test::ReadWholeFile(path), "old") << url;
        EXPECT_FALSE(std::filesystem::exists(path + ".part")) << url;
    }
}

TEST_F(HttpDownloadTest, DownloadIntoAMissingFolderFailsCleanly) {
    auto op = client_.Send(HttpRequest::Get(server_.Url("/file")).DownloadTo(dir_.File("no/such/dir/x.bin")));
    ASSERT_TRUE(PumpUntilDone(client_, op));
    EXPECT_TRUE(op->IsConnectionError());
    EXPECT_THAT(op->Error(), HasSubstr("cannot write"));
    // The target file is opened before the request goes out, so the server never hears of it.
    EXPECT_TRUE(server_.Received().empty());
}

TEST(HttpPictureTest, DownloadedPictureDecodesToPixels) {
    test::TempDir dir;
    // 3 by 2 pixels of 4 bytes each make 24 bytes. The third pixel has alpha 0 with blue still at
    // 255, so the round trip fails if colours are multiplied by alpha on the way.
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,
                                              1, 2, 3, 4, 250, 251, 252, 253, 9, 8, 7, 255};
    ASSERT_EQ(Picture(3, 2, pixels).SavePng(dir.File("p.png")), "");
    const std::string png = test::ReadWholeFile(dir.File("p.png"));

    LoopbackHttpServer server;
    // Runs on the server's side and reads png by reference; png is declared before the server, so
    // it outlives the server's thread.
    server.Get("/p.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    server.Start();
    HttpClient client{HttpConfig{}};
    auto op = client.Send(HttpRequest::Get(server.Url("/p.png")));
    ASSERT_TRUE(PumpUntilDone(client, op));
    ASSERT_TRUE(op->Succeeded()) << op->Error();

    const auto picture = Picture::Decode(op->Body());
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width(), 3);
    EXPECT_EQ(picture->Height(), 2);
    EXPECT_EQ(picture->Pixels(), pixels);
}

}  // namespace
}  // namespace engine
