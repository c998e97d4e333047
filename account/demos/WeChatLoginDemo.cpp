/*
 * Login goes out as an event, while the shares call the bridge directly with text read from the
 * scene's input fields at the moment of the tap. Both kinds of answer come back through events,
 * one for login and one for sharing, which are subscribed together in Start and dropped together
 * in OnDestroy.
 */
#include "account/demos/WeChatLoginDemo.h"

#include "account/Events.h"
#include "account/demos/DemoButtons.h"
#include "foundation/Debug.h"
#include "platform/ui/Toggle.h"

namespace Quon::Kesh {

void WeChatLoginDemo::Start() {
    Events::WXSDK::WXLoginCallBackEvent.On(this, &WeChatLoginDemo::OnLogin);
    Events::WXSDK::WXShareCallBackEvent.On(this, &WeChatLoginDemo::OnShare);
    // One flag covers both subscriptions, so they must be added and removed as a pair.
    listening_ = true;
    Demos::BindButton(*this, "微信登录", [](engine::Node&) { Events::WXSDK::WXLoginEvent.Emit(); });
    // Scene components live as long as their scene, and the buttons with them.
    Demos::BindButton(*this, "shareUrlWx", [this](engine::Node& button) {
        // The tapped button is the starting point for finding the input fields.
        WeChatModule::ShareUrlWx(Demos::InputText(&button, "分享链接/URL"), Demos::InputText(&button, "分享链接/Title"),
                                 Demos::InputText(&button, "分享链接/desc"), ShareTarget());
    });
    Demos::BindButton(*this, "shareTextWx", [this](engine::Node& button) {
        WeChatModule::ShareTextWx(Demos::InputText(&button, "content"), ShareTarget());
    });
    Demos::BindButton(*this, "shareImageWx", [this](engine::Node& button) {
        WeChatModule::ShareUrlImageWx(Demos::InputText(&button, "imageURL"), ShareTarget());
    });
    Demos::BindSceneButton(*this, "GoLoginHall", "LoginHall");
}

void WeChatLoginDemo::OnDestroy() {
    if (!listening_) return;
    Events::WXSDK::WXLoginCallBackEvent.Off(this, &WeChatLoginDemo::OnLogin);
    Events::WXSDK::WXShareCallBackEvent.Off(this, &WeChatLoginDemo::OnShare);
}

// Read anew at each share, so the toggle's current position counts: on means Friend, off means
// Moments. A missing node or toggle falls back to Friend.
WeChatModule::ShareType WeChatLoginDemo::ShareTarget() const {
    engine::Node* node = GetNode().Root().FindDeep("朋友or好友圈", true);
    auto* toggle = node ? node->GetComponent<engine::ui::Toggle>() : nullptr;
    if (!toggle) return WeChatModule::ShareType::Friend;
    return toggle->IsOn() ? WeChatModule::ShareType::Friend : WeChatModule::ShareType::Moments;
}

// The masked token still tells two cases apart: stars for one that came, nothing for an empty one.
void WeChatLoginDemo::OnLogin(WeChatModule::AccessTokenRes res) {
    // The token logs in as the player: never written out.
    Debug::Log("access_token: " + std::string(res.access_token.empty() ? "" : "***"));
    Debug::Log("openid: " + res.openid);
    Debug::Log("expires_in: " + std::to_string(res.expires_in));
    Debug::Log("errcode: " + std::to_string(res.errcode));
}

void WeChatLoginDemo::OnShare(WeChatModule::wxCallbackStruct res) {
    Debug::Log("FuncName: " + res.FuncName + " result: " + (res.result ? "true" : "false") + " msg: " + res.msg);
}

}  // namespace Quon::Kesh
