#pragma once
// A headless world with both HTTP clients of the account code (game server
// and WeChat web API) on scripted transports, the gated log switched on (so
// that a test sees every line the product could print), and fresh bridge
// state (the headless world resets all process state).

#include "account/AccountComponents.h"
#include "account/WeChatModule.h"
#include "account/WxWebRequest.h"
#include "foundation/Debug.h"
#include "foundation/Net.h"
#include "platform/bridge/BridgeNames.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/services/FakeHttpTransport.h"
#include "platform/services/Settings.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace kesh::test {

class AccountFixture : public ::testing::Test {
protected:
    AccountFixture() {
        Quon::Kesh::RegisterAccountComponents();
        Quon::Kesh::Debug::showLog = true;
        engine::Settings::Set("/server/release_url", "https://game.example.com");
        engine::Settings::Set("/wechat/api_base_url", "https://wx.example.com");
        auto game = std::make_unique<engine::FakeHttpTransport>();
        server = game.get();
        Quon::Kesh::Net::UseTransport(std::move(game));
        auto web = std::make_unique<engine::FakeHttpTransport>();
        wechat = web.get();
        Quon::Kesh::WxWebRequest::UseTransport(std::move(web));
    }
    // Every logged line, to check that no secret shows up in any of them.
    bool Logged(std::string_view fragment) { return hw.Log().Contains(fragment); }

    // Answers the pending game-server request to `path`, then lets the reply land.
    void Answer(const std::string& path, const std::string& body, int status = 200) {
        hw.Frames(1);
        const auto pending = server->FindPending(path);
        ASSERT_TRUE(pending) << "no pending request to " << path;
        server->Answer(*pending, status, body);
        hw.Frames(2);
    }
    void FailRequest(const std::string& path) {
        hw.Frames(1);
        const auto pending = server->FindPending(path);
        ASSERT_TRUE(pending) << "no pending request to " << path;
        server->Fail(*pending);
        hw.Frames(2);
    }
    // Requests sent so far to `path`, and the form body of the last one.
    size_t Sent(const std::string& path) const {
        size_t n = 0;
        for (const auto& r : server->Requests()) n += r.url.find(path) != std::string::npos;
        return n;
    }
    std::string LastBody(const std::string& path) const {
        std::string body;
        for (const auto& r : server->Requests()) {
            if (r.url.find(path) != std::string::npos) body = r.body;
        }
        return body;
    }

    engine::bridge::JavaBridge& Bridge() { return engine::bridge::JavaBridge::Current(); }
    size_t JavaCalls(const char* method) {
        return Bridge().CallsTo(engine::bridge::kWeChatClass, method).size();
    }

    HeadlessWorld hw;
    engine::FakeHttpTransport* server = nullptr;  // owned by the game-server client
    engine::FakeHttpTransport* wechat = nullptr;  // owned by the WeChat web client
};

}  // namespace kesh::test
