// Screenshots of the login scene at 750 x 1334: the login page, the
// agreement and the real-name form.

#include "tests/account/AccountFixture.h"
#include "tests/screens/ScreenShots.h"
#include "tests/support/UiDriver.h"

#include "platform/anim/AnimComponents.h"
#include "platform/assets/Resources.h"
#include "platform/ui/UiComponents.h"

using namespace kesh::test;

namespace {

class LoginScreens : public AccountFixture {
protected:
    // The world belongs to the base fixture, which is constructed first, so the driver can be
    // bound to it here.
    LoginScreens() : ui(hw.World()) {
        engine::anim::RegisterComponents();
        engine::RegisterSceneResource(hw.World(), "Login", "Scenes/Login");
        // The login scene is the real resource, but the hall is a bare root, enough for a scene
        // change to succeed without the lobby.
        hw.World().RegisterScene("Hall", [](engine::World& w) { w.CreateRoot("HallRoot"); });
    }

    // One frame lets the game send its request, and two more let it handle the reply. The request
    // is looked up by path, and a missing one ends the helper before the empty result is
    // dereferenced.
    void AnswerServer(const std::string& path, const std::string& body) {
        hw.Frames(1);
        const auto pending = server->FindPending(path);
        ASSERT_TRUE(pending) << "no pending request to " << path;
        server->Answer(*pending, 200, body);
        hw.Frames(2);
    }
    // Waits for panels to finish moving before the picture, so callers need no pause of their own.
    void Shot(const std::string& name, const std::vector<ExpectedColour>& expected = {}) {
        hw.Seconds(0.6f);
        shots.Take(hw.World(), name, expected);
    }

    UiDriver ui;
    ScreenShots shots;
};

TEST_F(LoginScreens, LoginAgreementAndRealNameForm) {
    hw.World().LoadScene("Login");
    hw.Frames(2);
    AnswerServer("/app/app/upgrade", R"({"code":1,"msg":"","data":{"updated":false,"apk_url":""}})");
    Shot("login", {{0x67bd54}, {0x70462a}});  // the login button, the title ribbon

    ASSERT_TRUE(ui.Tap("*/loginPage/BG/agreement/rightbox"));
    Shot("agreement", {{0xf4deb5}, {0x4a3b2f}});  // the text frame, the text
    // The text is dragged to its end before the agreement is confirmed.
    ASSERT_TRUE(ui.Drag("*/协议/BG/Scroll View", {0, -6000}, 12, 2));
    hw.Frames(2);
    ASSERT_TRUE(ui.Tap("*/协议/BG/confirmBtn"));

    ASSERT_TRUE(ui.Tap("*/BG/showLayout/Button_wechat"));
    hw.Frames(3);
    // Answers go by index, and requests are counted from the start of the test: the token is 0 and
    // the profile is 1. Checking the count first makes sure that the request exists.
    ASSERT_EQ(wechat->Requests().size(), 1u);
    wechat->Answer(0, 200,
                   R"({"access_token":"AT","expires_in":7200,"refresh_token":"RT","openid":"o","scope":"s",)"
                   R"("unionid":"u"})");
    hw.Frames(3);
    ASSERT_EQ(wechat->Requests().size(), 2u);
    wechat->Answer(1, 200, R"({"openid":"o","unionid":"u","nickname":"小明","sex":1})");
    hw.Frames(2);
    AnswerServer("/app/app/common_login", R"({"code":1,"msg":"","data":{"auth":"T","id":"7","uid":"100077",)"
                                          R"("user_id":"7","is_reg":false,"coin":1,"diamond":1,"health":30}})");
    // The login itself succeeded; it is code 0 in this second reply that brings up the real-name
    // form.
    AnswerServer("/app/user/get_id_info", R"({"code":0,"msg":"请先完成实名认证"})");
    Shot("realname_form", {{0xfff4e0}, {0x2e5365}});
}

}  // namespace
