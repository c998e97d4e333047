// The developer test scenes: each loads with the nodes its component looks
// up, the hub and its "GoLoginHall" buttons lead from one to the other, and
// the store and Vivo scenes do what their buttons say.

#include "account/demos/DemoScenes.h"
#include "foundation/Net.h"
#include "platform/bridge/BridgeNames.h"
#include "tests/account/StoreFixture.h"

#include <gmock/gmock.h>

using Quon::Kesh::Net;
using namespace kesh::test;

namespace {

class DemoScenes : public StoreFixture {
protected:
    // LoadScene finds scenes by name, so they have to be registered before the first Open.
    DemoScenes() { Quon::Kesh::Demos::RegisterScenes(hw.World()); }
    void Open(const std::string& scene) {
        hw.World().LoadScene(scene);
        hw.Frames(2);
    }
    // The name may be a longer path such as "shareTextWx/content", which also pins the parent of
    // the node.
    bool Has(const std::string& name) { return hw.World().FindPath("*/" + name) != nullptr; }
};

}  // namespace

TEST_F(DemoScenes, EverySceneHasTheNodesItsComponentLooksUp) {
    // One row per scene, listing the node paths that must be found once it has loaded.
    struct Case {
        std::string scene;
        std::vector<std::string> nodes;
    };
    const Case cases[] = {
        {"LoginHall", {"微信登录", "IOS登录", "taptap登录"}},
        {"WeChatLoginDemo",
         {"微信登录", "shareUrlWx/分享链接/URL", "shareUrlWx/分享链接/Title", "shareUrlWx/分享链接/desc",
          "shareTextWx/content", "shareImageWx/imageURL", "朋友or好友圈", "GoLoginHall"}},
        {"IOSLoginDemo", {"GoLoginHall"}},
        {"TapTapSDKDemo", {"taptap登录", "GoLoginHall"}},
        {"OppoDemo",
         {"sendRoleInfo", "sdkDoLoign", "doPay", "doSinglePay", "doGetTokenAndSsoid", "getVerifiedInfo",
          "getVIPGrade"}},
        {"VivoDemo", {"payWithoutLogin"}},
        {"XiaoMiDemo", {"repeatpay", "unrepeatpay", "moneypayment", "OrderReport"}},
        {"IAP", {"生成商店预制体Button", "LoginButton/InputField"}},
        {"DataCollectDemo", {}},
    };
    for (const Case& c : cases) {
        Open(c.scene);
        // Checked before the nodes, so a scene that did not become active is reported as such and
        // not just as a row of missing nodes.
        EXPECT_EQ(hw.World().ActiveScene(), c.scene);
        for (const std::string& node : c.nodes) EXPECT_TRUE(Has(node)) << c.scene << ": " << node;
    }
    EXPECT_FALSE(Has("IOS登录")) << "off Apple platforms the sign-in button hides (last seen in IOSLoginDemo)";
}

TEST_F(DemoScenes, TheHubLeadsToEachLoginSceneAndBack) {
    for (const auto& [button, scene] : std::vector<std::pair<std::string, std::string>>{
             {"微信登录", "WeChatLoginDemo"}, {"IOS登录", "IOSLoginDemo"}, {"taptap登录", "TapTapSDKDemo"}}) {
        // The hub is loaded afresh for each button, so a round does not depend on how the one
        // before it ended.
        Open("LoginHall");
        hw.Seconds(0.2f);
        ASSERT_TRUE(ui.Tap("*/LoginHall/BG/" + button)) << button;
        hw.Frames(2);
        EXPECT_EQ(hw.World().ActiveScene(), scene);
        hw.Seconds(0.2f);
        ASSERT_TRUE(ui.Tap("*/GoLoginHall")) << scene;
        hw.Frames(2);
        EXPECT_EQ(hw.World().ActiveScene(), "LoginHall");
    }
}

TEST_F(DemoScenes, TheStoreSceneTakesATokenAndOpensTheStoreUnderItself) {
    // Clears any token already held, so the one read back below can only be the typed one.
    Net::Public::Logout();
    Open("IAP");
    hw.Seconds(0.2f);
    ASSERT_TRUE(ui.Type("*/LoginButton/InputField", "feedfacefeedfacefeedfacefeedface"));
    ASSERT_TRUE(ui.Tap("*/LoginButton"));
    EXPECT_EQ(Net::Public::GetAuth(), "feedfacefeedfacefeedfacefeedface");
    ASSERT_TRUE(ui.Tap("*/生成商店预制体Button"));
    hw.Frames(1);
    // The path starts at IAP, so it also proves that the store was put under the scene's own node.
    EXPECT_TRUE(Has("IAP/pubstoreMenu/diamond_store"));
    EXPECT_EQ(Sent("/app/game/goods"), 1u);
}

TEST_F(DemoScenes, TheVivoScenePaysOneYuanUnderTheCurrentTime) {
    Open("VivoDemo");
    hw.Seconds(0.2f);
    ASSERT_TRUE(ui.Tap("*/payWithoutLogin"));
    const auto calls = Bridge().CallsTo(engine::bridge::kVivoClass, "payWithoutLogin");
    ASSERT_EQ(calls.size(), 1u);
    std::vector<std::string> args;
    // Reads all arguments as text, so that their number, order and values are compared in one go.
    for (size_t i = 0; i < calls[0].args.size(); ++i) args.push_back(engine::bridge::TextArg(calls[0].args, i));
    // MatchesRegex has to match the whole argument. Unix time in seconds has ten digits, while a
    // stamp in milliseconds has thirteen and would fail.
    EXPECT_THAT(args, ::testing::ElementsAre(::testing::MatchesRegex("[0-9]{10}"), "1", "1钻石", "获得1钻石~", "TEST"));
}

TEST_F(DemoScenes, TheAnalyticsSceneSendsItsEventsASecondAfterItStarts) {
    Open("DataCollectDemo");
    // The two waits bracket the delay: nothing after 0.8 s, the event after 0.8 + 0.4 = 1.2 s. A
    // delay of one second lies between them with 0.2 s to spare on either side.
    hw.Seconds(0.8f);
    EXPECT_FALSE(Logged("\"#RMB\":666"));
    hw.Seconds(0.4f);
    EXPECT_TRUE(Logged("\"#RMB\":666"));
}
