// The user card: what the hall's user reply fills in, the avatar it puts on
// the level pages' here-marker as well, the copy button and the rename.

#include "tests/hall/HallFixture.h"

#include "hall/hallMgr.h"
#include "hall/hall_loopList.h"
#include "hall/hall_userMenu.h"
#include "platform/core/World.h"
#include "platform/services/DeviceClipboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

#include <gmock/gmock.h>

using hall_test::HallFixture;
using ::testing::Contains;

namespace {

constexpr const char* kCard = "Canvas/userinfoMenu/BG/Avatar/";
constexpr const char* kRename = "Canvas/userinfoMenu/renameMenu/BG/";
// The same id goes into the reply and into MarkTutorialSeen. If they differed, the tutorial would
// count as unseen for this user and cover the card.
constexpr const char* kUid = "2024007";

// An image without a sprite reads as an empty name. The path must exist and carry an Image, since
// neither is checked before use.
std::string SpriteAt(const engine::Node& node, const std::string& path) {
    const auto* image = node.Find(path)->GetComponent<engine::ui::Image>();
    return image->GetSprite() ? image->GetSprite()->name : "";
}

// Starts from the default user's reply and replaces three fields, so progress and stars keep their
// default values, which the tests read as "1-1" and "0".
std::string UserReply(const std::string& name, const std::string& avatar) {
    auto reply = engine::json::Json::parse(HallFixture::DefaultUser().ToJson());
    reply["data"]["usr_name"] = name;
    reply["data"]["usr_avatar"] = avatar;
    reply["data"]["uid"] = kUid;
    return reply.dump();
}

}  // namespace

class UserCardTest : public HallFixture {
protected:
    // The order matters: the tutorial mark before the hall loads, then both replies, then the wait
    // in which the lobby is built and the card filled. Only after that is the card opened, with
    // half a second to come in.
    void OpenWithUser(const std::string& reply) {
        OpenAsCardOwner();
        Answer("/app/game/get_ranking_levels", R"({"code":1,"msg":"","data":[]})");
        Answer("/app/user/index", reply);
        hw_.Seconds(2.2f);
        hw_.World().FindComponent<hallMgr>()->userMenu->GetComponent<hall_userMenu>()->openUserMenu();
        hw_.Seconds(0.5f);
    }
    // This player has seen the lobby's tutorial, which would cover the card.
    void OpenAsCardOwner() {
        MarkTutorialSeen(kUid);
        OpenHall();
    }
    engine::Node& Card() { return hw_.Get("Canvas/userinfoMenu/BG/Avatar"); }
    // The marker belongs to the level pages, not to the card, so it is reached through the hall's
    // own objects. It exists apart from whether that page is open.
    engine::Node& HereMarker() {
        auto* pages = hw_.World().FindComponent<hallMgr>()->bigLevelMenu->Find("smallLevel");
        return *pages->GetComponent<hall_loopList>()->userPos;
    }
};

TEST_F(UserCardTest, TheReplyFillsTheCardAndPutsTheAvatarOnTheHereMarkerToo) {
    OpenWithUser(UserReply("小雨", "3:17:14:3"));
    EXPECT_EQ(TextAt(std::string(kCard) + "InputField_nickname/Text"), "小雨");
    EXPECT_EQ(TextAt(std::string(kCard) + "InputField_ID/Text"), "2024007");
    EXPECT_EQ(TextAt(std::string(kCard) + "toplevel/Text"), "1-1");
    EXPECT_EQ(TextAt(std::string(kCard) + "starcount/Text"), "0");
    // The avatar text is split at its colons: the second number picks the kit (17) and the third
    // the hair (14), while face and body take the outer two, both 3 here.
    const std::pair<const char*, const char*> parts[] = {
        {"Image_Face", "Face_3"}, {"Image_Kit", "Kit_17"}, {"Image_Hair", "Hair_14"}, {"Image_Body", "Body_3"}};
    for (const auto& [image, sprite] : parts) {
        EXPECT_EQ(SpriteAt(Card(), std::string("Character/") + image), sprite);
        EXPECT_EQ(SpriteAt(HereMarker(), std::string("hereIcon_bg/Character/") + image), sprite);
    }
}

TEST_F(UserCardTest, AnEmptyNameKeepsThePlaceholdersButShowsIdAndProgress) {
    // The avatar text is well formed, yet an empty name keeps it from being applied as well; id
    // and progress do not depend on the name.
    OpenWithUser(UserReply("", "3:17:14:3"));
    EXPECT_EQ(TextAt(std::string(kCard) + "InputField_nickname/Text"), hall_userMenu::kPlaceholderName);
    EXPECT_NE(SpriteAt(Card(), "Character/Image_Face"), "Face_3");
    EXPECT_EQ(TextAt(std::string(kCard) + "InputField_ID/Text"), "2024007");
    EXPECT_EQ(TextAt(std::string(kCard) + "toplevel/Text"), "1-1");
}

TEST_F(UserCardTest, AMalformedAvatarLeavesTheImagesAsTheyWere) {
    // Too few parts, a trailing colon, a part that is no number, and too many parts. All four have
    // 2 in second place, so Kit_2 would appear if the text were applied piece by piece. Each round
    // loads the hall anew.
    for (const char* avatar : {"1:2:3", "1:2:3:4:", "a:2:3:1", "1:2:3:4:5"}) {
        OpenWithUser(UserReply("小雨", avatar));
        EXPECT_NE(SpriteAt(Card(), "Character/Image_Kit"), "Kit_2") << avatar;
    }
}

TEST_F(UserCardTest, CopyPutsTheShownIdOnTheClipboardEvenThePlaceholder) {
    OpenAsCardOwner();
    Answer("/app/game/get_ranking_levels", R"({"code":1,"msg":"","data":[]})");
    Answer("/app/user/index", UserReply("小雨", "1:1:1:1"));
    // Before the lobby fills in, the card still shows its placeholders.
    engine::Node& card = *hw_.World().FindComponent<hallMgr>()->userMenu;
    // The card is not open yet, so the click is invoked on the button itself instead of tapped.
    card.Find("BG/Avatar/InputField_ID/copyBtn")->GetComponent<engine::ui::Button>()->OnClick().Invoke("copy");
    EXPECT_EQ(engine::DeviceClipboard::Current().Text(), "9999999");
    hw_.Seconds(2.2f);
    card.GetComponent<hall_userMenu>()->openUserMenu();
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap(std::string(kCard) + "InputField_ID/copyBtn"));
    EXPECT_EQ(engine::DeviceClipboard::Current().Text(), "2024007");
}

TEST_F(UserCardTest, ARenameShowsTheNewNameAndReloadsTheRankingARefusalKeepsTheOld) {
    OpenWithUser(UserReply("小雨", "1:1:1:1"));
    ASSERT_TRUE(ui_.Tap(std::string(kCard) + "InputField_nickname/editBtn"));
    hw_.Seconds(0.5f);
    // The name goes to the server as typed in length, fifteen characters, and the refusal comes
    // from the scripted reply.
    ASSERT_TRUE(ui_.Type(std::string(kRename) + "InputField", "一二三四五六七八九十一二三四五"));
    ASSERT_TRUE(ui_.Tap(std::string(kRename) + "confirmBtn"));
    hw_.Frames(2);
    EXPECT_THAT(LastBody("/app/user/set_name"), ::testing::HasSubstr("nickname="));
    AnswerCode("/app/user/set_name", 0, "文字数量过多");
    hw_.Seconds(1.0f);
    EXPECT_THAT(Toasts(), Contains("文字数量过多"));
    EXPECT_EQ(TextAt(std::string(kCard) + "InputField_nickname/Text"), "小雨");
    EXPECT_TRUE(Shown(std::string(kRename) + "confirmBtn")) << "the panel stays open";

    // Counted after the refusal, so the single extra ranking request further down can only come
    // from the accepted rename.
    const int rankings = Sent("/app/game/ranking");
    // The panel stayed open, so the same confirm button sends again without retyping.
    ASSERT_TRUE(ui_.Tap(std::string(kRename) + "confirmBtn"));
    hw_.Frames(2);
    // The name in the reply differs from the typed one on purpose: the card has to show what the
    // server returned. Its avatar is applied too, 2:5:6:1 giving Kit_5 on the marker.
    Answer("/app/user/set_name", R"({"code":1,"msg":"","data":{"usr_name":"大雨","usr_avatar":"2:5:6:1"}})");
    hw_.Seconds(1.0f);
    EXPECT_THAT(Toasts(), Contains("更换昵称成功"));
    EXPECT_EQ(TextAt(std::string(kCard) + "InputField_nickname/Text"), "大雨");
    EXPECT_EQ(SpriteAt(HereMarker(), "hereIcon_bg/Character/Image_Kit"), "Kit_5");
    hw_.Frames(2);
    EXPECT_EQ(Sent("/app/game/ranking"), rankings + 1);
    EXPECT_FALSE(Shown(std::string(kRename) + "confirmBtn"));
}
