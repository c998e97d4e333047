/*
 * Drives the static Net client against a scripted transport inside a headless world. A test posts
 * requests, steps frames so that they leave the queue one by one, answers them by index on the
 * fake, and steps again so that the reply callbacks run. Net keeps its state per process rather
 * than per object, so the fixture installs a new transport for each test. Whenever a test installs
 * another one, it must move fake_ along with it.
 */
#include "foundation/Net.h"

#include "platform/services/FakeHttpTransport.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Quon::Kesh::Net;
using kesh::test::HeadlessWorld;
using ::testing::ElementsAre;

namespace {

// A world with the game-server client on a scripted transport.
class NetFixture : public ::testing::Test {
protected:
    NetFixture() {
        engine::Settings::Set("/server/release_url", "https://game.example.com");
        engine::Settings::Set("/server/test_url", "http://127.0.0.1:9000");
        auto fake = std::make_unique<engine::FakeHttpTransport>();
        // The raw pointer has to be taken before the move, which leaves `fake` null.
        fake_ = fake.get();
        Net::UseTransport(std::move(fake));
    }
    static engine::HttpForm Form(std::string key, std::string value) {
        engine::HttpForm f;
        f.Add(std::move(key), std::move(value));
        return f;
    }
    // Returns null when the request carries no Auth header. The tests tell that apart from a
    // header that is present but empty.
    const std::string* AuthOf(size_t i) const { return fake_->Request(i).FindHeader("Auth"); }

    HeadlessWorld hw_;
    engine::FakeHttpTransport* fake_ = nullptr;  // owned by the client
};

}  // namespace

TEST_F(NetFixture, PostsStartOnePerFrameAndRepliesArriveInServerOrder) {
    std::vector<std::string> replies;
    for (const char* path : {"/app/a", "/app/b", "/app/c"}) {
        // Each reply is prefixed with its own path, so the list shows both who was answered and
        // when: "/app/a" and {"code":0} give /app/a{"code":0}. `path` is captured by value because
        // the loop changes it.
        Net::Post(path, Form("level_id", "1"), [&replies, path](const std::string& r) { replies.push_back(std::string(path) + r); });
    }
    EXPECT_TRUE(replies.empty()) << "never called from inside Post";
    // One frame starts one request, so the other two need the two further frames below.
    hw_.Frames(1);
    EXPECT_EQ(fake_->Requests().size(), 1u);
    hw_.Frames(2);
    ASSERT_EQ(fake_->Requests().size(), 3u);
    EXPECT_EQ(fake_->Request(0).url, "https://game.example.com/app/a");
    EXPECT_EQ(fake_->Request(2).url, "https://game.example.com/app/c");
    EXPECT_EQ(fake_->Request(0).body, "level_id=1");
    // The last request is answered first and gets a frame of its own to be delivered. Requests 0
    // and 1 then follow, which gives the order c, a, b.
    fake_->Answer(2, 200, R"({"code":1})");
    hw_.Frames(2);
    fake_->Answer(0, 200, R"({"code":0})");
    fake_->Answer(1, 200, R"({"code":1})");
    hw_.Frames(2);
    EXPECT_THAT(replies, ElementsAre(R"(/app/c{"code":1})", R"(/app/a{"code":0})", R"(/app/b{"code":1})"));
    // The test never makes this node; posting does.
    ASSERT_NE(hw_.Find("Kesh_Net"), nullptr);
    EXPECT_TRUE(hw_.Find("Kesh_Net")->IsPersistent());
}

TEST_F(NetFixture, FullUrlsGoUnchangedAndTheTokenOnlyToTheGameServer) {
    Net::Public::SetAuth("tok", "42");
    struct Case {
        std::string url;
        std::string sentTo;
        bool withToken;
    };
    // The last row begins with the release URL as text but names another host. A plain prefix
    // match would hand the token to it.
    const std::vector<Case> cases = {
        {"/app/user/index", "https://game.example.com/app/user/index", true},
        {"app/x", "https://game.example.comapp/x", true},  // no "/" is inserted
        {"https://game.example.com/app/y", "https://game.example.com/app/y", true},
        {"https://other.example.com/api/get_level", "https://other.example.com/api/get_level", false},
        {"https://game.example.com.evil.example/app", "https://game.example.com.evil.example/app", false},
    };
    for (const Case& c : cases) Net::Post(c.url, engine::HttpForm{}, {});
    // With one request leaving per frame, this empties the queue and lets request i be compared
    // with row i.
    hw_.Frames(static_cast<int>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(fake_->Request(i).url, cases[i].sentTo);
        if (cases[i].withToken) {
            // An ASSERT, because the next line dereferences the pointer.
            ASSERT_NE(AuthOf(i), nullptr) << cases[i].url;
            EXPECT_EQ(*AuthOf(i), "tok");
        } else {
            EXPECT_EQ(AuthOf(i), nullptr) << cases[i].url;
        }
    }
}

TEST_F(NetFixture, FailuresBecomeTheClientsOwnMinus200Reply) {
    std::vector<std::string> replies;
    auto keep = [&](const std::string& r) { replies.push_back(r); };
    Net::Post("/app/timeout", engine::HttpForm{}, keep);
    Net::Post("/app/500", engine::HttpForm{}, keep);
    Net::Post("/app/refused", engine::HttpForm{}, keep);
    hw_.Frames(3);
    EXPECT_DOUBLE_EQ(fake_->Request(0).timeoutSeconds, 30.0);
    // Three different ways to fail: no answer in time, an HTTP error status with a body, and a
    // transport error with a text. All of them must reach the ordinary reply callback.
    fake_->TimeOut(0);
    fake_->Answer(1, 500, "<html>server error page</html>");
    fake_->Fail(2, "Couldn't connect to server");
    hw_.Frames(2);
    ASSERT_EQ(replies.size(), 3u);
    for (const std::string& r : replies) {
        // ordered_json keeps the keys in the order of the text. Plain nlohmann::json sorts them,
        // so begin() would give "code" even when "msg" was written first.
        auto j = nlohmann::ordered_json::parse(r);
        EXPECT_EQ(j.begin().key(), "msg") << r;
        EXPECT_EQ(j["code"], -200) << r;
        EXPECT_EQ(r.find("server error page"), std::string::npos) << "the error page is dropped";
    }
    // The transport's own error text is passed on as the message.
    EXPECT_EQ(nlohmann::json::parse(replies[2])["msg"], "Couldn't connect to server");
}

TEST_F(NetFixture, StoredLoginLoadsInANewProcessAndLogoutForgetsIt) {
    Net::Public::SetAuth("stored-token", "7");
    Net::ResetProcessState();  // a new process: nothing in memory
    auto fake = std::make_unique<engine::FakeHttpTransport>();
    // The new fake has its own request list, so indices start at 0 again and fake_ must follow.
    fake_ = fake.get();
    Net::UseTransport(std::move(fake));
    // Reading the token does not load it. It stays empty until a Post, which then loads it at
    // once, before a frame has run.
    EXPECT_EQ(Net::Public::GetAuth(), "");
    Net::Post("/app/user/status", engine::HttpForm{}, {});
    EXPECT_EQ(Net::Public::GetAuth(), "stored-token") << "the first Post loads the stored login";
    EXPECT_EQ(Net::Public::GetUserID(), "7");
    hw_.Frames(1);
    EXPECT_EQ(*AuthOf(0), "stored-token");

    // Logout has to clear the stored copy as well as the one in memory, or the Post after the
    // second reset would load the old token again.
    Net::Public::Logout();
    Net::ResetProcessState();
    fake = std::make_unique<engine::FakeHttpTransport>();
    fake_ = fake.get();
    Net::UseTransport(std::move(fake));
    Net::Post("/app/app/upgrade", engine::HttpForm{}, {});
    hw_.Frames(1);
    ASSERT_NE(AuthOf(0), nullptr) << "the header goes out empty";
    EXPECT_EQ(*AuthOf(0), "");
    EXPECT_FALSE(engine::Prefs::Has("Auth"));
}

TEST_F(NetFixture, TestFlagAndTokenAreReadWhenTheRequestLeavesTheQueue) {
    Net::Post("/app/1", engine::HttpForm{}, {});
    Net::Public::SetDev(true);
    Net::Post("/app/2", engine::HttpForm{}, {});
    // Both requests must leave while the flag is still on. /app/1 was posted before SetDev(true)
    // and still goes to the test server, because its URL is built only now.
    hw_.Frames(2);
    Net::Public::SetDev(false);
    Net::Post("/app/3", engine::HttpForm{}, {});
    hw_.Frames(1);
    EXPECT_EQ(fake_->Request(0).url, "http://127.0.0.1:9000/app/1");
    EXPECT_EQ(fake_->Request(1).url, "http://127.0.0.1:9000/app/2");
    EXPECT_EQ(fake_->Request(2).url, "https://game.example.com/app/3");
}

TEST_F(NetFixture, ACallbackErrorIsLoggedAndLaterRequestsStillRun) {
    int later = 0;
    Net::Post("/app/throws", engine::HttpForm{}, [](const std::string&) { throw std::runtime_error("bad record"); });
    Net::Post("/app/fine", engine::HttpForm{}, [&](const std::string&) { ++later; });
    hw_.Frames(2);
    // The reply whose callback throws is delivered together with the one for /app/fine, so the
    // exception must not end the delivery early.
    fake_->Answer(0, 200, "{}");
    fake_->Answer(1, 200, "{}");
    hw_.Frames(2);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(hw_.Log().Contains("============= 回调函数内部错误 ==========="));
    EXPECT_TRUE(hw_.Log().Contains("bad record"));
}

TEST_F(NetFixture, TheClientComponentStaysOnlyOnThePumpObject) {
    engine::Node& other = hw_.World().CreateRoot("LoginCanvas");
    // Adding the component to another node is allowed, but it is gone one frame later while the
    // node itself stays.
    other.AddComponent<Net>();
    hw_.Frames(1);
    EXPECT_EQ(other.GetComponent<Net>(), nullptr);
}

TEST(NetScrambler, RoundTripsAndRefusesWhatIsNotAScrambledObject) {
    HeadlessWorld hw;
    // The message holds multi-byte UTF-8 characters, so the round trip must keep bytes and not
    // just ASCII.
    const std::string text = R"({"code":1,"msg":"成功"})";
    const std::string scrambled = Net::Scramble(text);
    EXPECT_EQ(Net::Unscramble(scrambled), text);
    EXPECT_THROW(Net::Unscramble(""), std::runtime_error);
    // This text is valid JSON and correctly scrambled. It is refused because it holds an array and
    // not an object.
    EXPECT_THROW(Net::Unscramble(Net::Scramble("[1,2]")), std::runtime_error);
}

TEST_F(NetFixture, APumpThatIsGoneIsMadeAgainByTheNextPost) {
    Net::Post("/app/a", engine::HttpForm{}, {});
    hw_.Frames(1);
    ASSERT_EQ(fake_->Requests().size(), 1u);
    // Request 0 is still unanswered when its pump goes away.
    hw_.World().Destroy(*hw_.Find("Kesh_Net"));
    hw_.Frames(1);
    ASSERT_EQ(hw_.Find("Kesh_Net"), nullptr);

    std::string reply;
    Net::Post("/app/b", engine::HttpForm{}, [&reply](const std::string& r) { reply = r; });
    hw_.Frames(1);
    // The transport outlives the pump, so /app/b is its second request and has index 1.
    ASSERT_EQ(fake_->Requests().size(), 2u) << "the queue does not wait for a pump that is gone";
    EXPECT_EQ(fake_->Request(1).url, "https://game.example.com/app/b");
    fake_->Answer(1, 200, R"({"code":1})");
    hw_.Frames(1);
    EXPECT_EQ(reply, R"({"code":1})");
}
