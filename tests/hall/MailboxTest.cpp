// The mailbox as the player uses it: paging by pulling past the end, a mail's
// three-part text and gifts, its picture, and claiming and deleting.

#include "tests/hall/HallFixture.h"

#include "hall/MailPicture.h"
#include "hall/hallMgr.h"
#include "hall/hall_mailDetails.h"
#include "hall/hall_mailMenu.h"
#include "platform/assets/Texture.h"
#include "platform/core/World.h"
#include "foundation/TextHyperlink.h"
#include "platform/services/DeviceBrowser.h"
#include "platform/services/Files.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>

#include <filesystem>

using hall_test::HallFixture;
using ::testing::Contains;

namespace {

// Plays the server for the mailbox and checks what the player sees and which requests go out.
// ListReply, DetailReply and Gifts build the JSON replies. OpenMailbox brings up the lobby and a
// fresh first page, and OpenFirstMail goes on from there to one mail's details. Pictures travel
// over a separate fake transport, reached through pictures_, so their requests are counted apart
// from the server's. Tests that expect a follow-up request note the Sent count before the reply
// that triggers it.
constexpr const char* kList = "Canvas/mailMenu/BG/Scroll View";
constexpr const char* kMail = "Canvas/mailMenu/messageBG/messageTextBG/";
constexpr const char* kText = "Canvas/mailMenu/messageBG/messageTextBG/Scroll View/Viewport/text/";

using Json = engine::json::OrderedJson;

// Makes count mails with consecutive ids, so ListReply(3, 31) holds 31, 32 and 33. Each is marked
// as having a gift that is not yet claimed. A count of 0 still gives a valid reply with an empty
// list.
std::string ListReply(int count, int firstId = 1) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"id", firstId + i}, {"content", ""}, {"title", "邮件" + std::to_string(firstId + i)},
                        {"created_at", 1700000000}, {"user_id", 1}, {"state", 0}, {"receive_state", 0},
                        {"has_gift", 1}});
    }
    return Json{{"code", 1}, {"msg", ""}, {"data", {{"list", list}}}}.dump();
}

// id is 1 but email_id is 77, so the claim test can tell from the request body which of the two
// was sent.
std::string DetailReply(const std::string& content, Json gifts, const std::string& imageUrl = "",
                        int receiveState = 0) {
    Json data = {{"id", 1},        {"user_id", 1},         {"email_id", 77},
                 {"state", 1},     {"receive_state", receiveState}, {"reward_contents", gifts},
                 {"title", "补偿"}, {"image_url", imageUrl}, {"content", content},
                 {"has_gift", 1}};
    return Json{{"code", 1}, {"msg", ""}, {"data", data}}.dump();
}

// The currencies other than health are fixed at 0. Gifts(0) therefore describes a mail without
// gifts, and Gifts(2, {{1002, 3}}) one with two kinds.
Json Gifts(int health, std::vector<std::pair<int, int>> items = {}) {
    Json list = Json::array();
    for (const auto& [id, number] : items) list.push_back({{"id", id}, {"number", number}});
    return {{"diamond", 0}, {"coin", 0}, {"health", health}, {"tiaozhanquan", 0}, {"item", list}};
}

// Encodes a real PNG, so the picture code has something to decode; the tests choose just its size.
std::string Png(int width, int height) { return engine::Texture(width, height).EncodePng(); }

}  // namespace

class MailboxTest : public HallFixture {
protected:
    MailboxTest() {
        auto pictures = std::make_unique<engine::FakeHttpTransport>();
        // The raw pointer has to be taken before the move below, which leaves the unique_ptr
        // empty. MailPicture then owns the transport, and pictures_ merely observes it.
        pictures_ = pictures.get();
        MailPicture::UseTransport(std::move(pictures));
    }

    // Looked up through hallMgr on each call instead of being stored, so a test that opens the
    // lobby several times reads the current component.
    hall_mailMenu& Menu() {
        return *hw_.World().FindComponent<hallMgr>()->mailMenu->GetComponent<hall_mailMenu>();
    }
    // The lobby with its start-up page answered, then the mailbox opened on a fresh page 1.
    void OpenMailbox(const std::string& page1) {
        OpenLobby();
        // The lobby itself asks for a mail page at start-up. Answering that one first, with no
        // mails, leaves the opening's request as the one that receives page1.
        Answer("/app/email/list", ListReply(0));
        Menu().openMailMenu();
        hw_.Frames(2);
        Answer("/app/email/list", page1);
        hw_.Seconds(0.5f);
    }
    void OpenFirstMail(const std::string& detail) {
        OpenMailbox(ListReply(1));
        // A failed ASSERT leaves just this helper, not the test that called it. It also requires
        // the helper to return void.
        ASSERT_TRUE(ui_.Tap(*Menu().mailList.front()));
        hw_.Frames(2);
        Answer("/app/email/detail", detail);
        hw_.Seconds(0.5f);
    }
    void PullPastTheEnd() {
        ASSERT_TRUE(ui_.Drag(kList, {0, -6000}, 12, 2));
        hw_.Frames(2);
    }
    // Keeps the child order and leaves out inactive rows. The gift test relies on that order, with
    // health first and the items after it.
    std::vector<engine::Node*> ShownGifts() {
        std::vector<engine::Node*> out;
        for (engine::Node* row : hw_.Get(std::string(kMail) + "reward/Scroll View/Viewport/itemlistcontent").Children()) {
            if (row->ActiveSelf()) out.push_back(row);
        }
        return out;
    }
    static std::string TextOf(engine::Node& node, const std::string& child) {
        return node.Find(child)->GetComponent<engine::ui::Text>()->GetText();
    }
    static std::string SpriteOf(engine::Node& node, const std::string& child) {
        const auto* image = node.Find(child)->GetComponent<engine::ui::Image>();
        return image->GetSprite() ? image->GetSprite()->name : "";
    }
    // Counts active cards instead of using mailList.size(), so cards that are kept but hidden are
    // not taken for mails.
    size_t ShownCards() {
        size_t n = 0;
        for (const auto& card : Menu().mailList) n += card->ActiveSelf() ? 1 : 0;
        return n;
    }

    engine::FakeHttpTransport* pictures_ = nullptr;
};

TEST_F(MailboxTest, AFullPagePulledPastItsEndAsksForTheNextAShortOneDoesNot) {
    // Each pair holds the mails on page 1 and the pages asked for in total. 30 is a full page, so
    // one more request is expected; 29 is one short, so the list is known to end there.
    const std::pair<int, int> cases[] = {{30, 2}, {29, 1}};
    for (const auto& [mails, pagesAsked] : cases) {
        OpenMailbox(ListReply(mails));
        EXPECT_EQ(ShownCards(), static_cast<size_t>(mails));
        // Sent keeps counting across the loop and includes the start-up and opening requests, so
        // the difference is what matters.
        const int before = Sent("/app/email/list");
        PullPastTheEnd();
        EXPECT_EQ(Sent("/app/email/list") - before, pagesAsked - 1) << mails << " mails";
        if (pagesAsked == 2) {
            EXPECT_EQ(LastBody("/app/email/list"), "cur_page=2");
            EXPECT_TRUE(Shown("Canvas/mailMenu/BG/Scroll View/Viewport/letterListContent/loading"));
            // Ids 31 to 33 follow on from the first page. They are added to the 30 cards already
            // shown, which makes 33, and the loading row disappears.
            Answer("/app/email/list", ListReply(3, 31));
            EXPECT_EQ(ShownCards(), 33u);
            EXPECT_FALSE(Shown("Canvas/mailMenu/BG/Scroll View/Viewport/letterListContent/loading"));
        }
    }
}

TEST_F(MailboxTest, APageFromBeforeTheResetOrAnsweredTwiceIsNotListedAgain) {
    OpenLobby();
    Menu().openMailMenu();  // the start-up page 1 is still unanswered
    hw_.Frames(2);
    Answer("/app/email/list", ListReply(30));  // the start-up request's answer
    Answer("/app/email/list", ListReply(30));  // the opening's
    // Both requests asked for page 1. Listing both answers would give 60 entries, so one of them
    // has to be dropped.
    EXPECT_EQ(Menu().mailDataList.size(), 30u);
    EXPECT_EQ(ShownCards(), 30u);
}

TEST_F(MailboxTest, TheTextSplitsIntoHeadBodyAndTailWithEscapesTurnedIntoCharacters) {
    struct Case {
        const char* content;
        const char* head;
        const char* body;
        const char* tail;
    };
    // Plus signs separate the parts, outer spaces are trimmed and a fourth part is dropped. In the
    // raw strings, \n and \t reach the mailbox as a backslash and a letter and must become a line
    // break and a tab. In the last row a double backslash becomes one, while the unknown \q keeps
    // its backslash.
    const Case cases[] = {
        {R"(a+b\nc+d)", "a", "b\nc", "d"},
        {"a+ b\nc +d+ignored", "a", "b\nc", "d"},
        {"只有一段", "只有一段", "", ""},
        {R"(h+\q\t\\x+t)", "h", "\\q\t\\x", "t"},
    };
    for (const Case& c : cases) {
        OpenFirstMail(DetailReply(c.content, Gifts(0)));
        EXPECT_EQ(TextAt(std::string(kText) + "head"), c.head) << c.content;
        EXPECT_EQ(TextAt(std::string(kText) + "body"), c.body) << c.content;
        EXPECT_EQ(TextAt(std::string(kText) + "tail"), c.tail) << c.content;
        EXPECT_FALSE(Shown(std::string(kMail) + "reward")) << "no gift, no claim area";
    }
}

TEST_F(MailboxTest, GiftsShowAsRowsAndAClaimCreditsOnceAndRefreshesTheTotals) {
    // Health 2 and one item give two rows. The currencies left at 0 must not add any.
    OpenFirstMail(DetailReply("a+b+c", Gifts(2, {{1002, 3}})));
    const auto rows = ShownGifts();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(TextOf(*rows[0], "itemNum"), "x2");
    EXPECT_EQ(SpriteOf(*rows[0], "itemIcon"), "itemIcon_heart");
    EXPECT_EQ(TextOf(*rows[1], "itemNum"), "x3");
    EXPECT_EQ(SpriteOf(*rows[1], "itemIcon"), "item_hammer");
    EXPECT_EQ(TextAt(std::string(kMail) + "reward/getBtn/Text"), "领取");

    ASSERT_TRUE(ui_.Tap(std::string(kMail) + "reward/getBtn"));
    // The second tap comes before the reply, while the claim is still pending, so it must not send
    // another one.
    ASSERT_TRUE(ui_.Tap(std::string(kMail) + "reward/getBtn"));
    hw_.Frames(2);
    EXPECT_EQ(Sent("/app/email/get_reward"), 1);
    EXPECT_EQ(LastBody("/app/email/get_reward"), "id=77");
    // Noted before the reply, because the successful claim is what makes the hall ask for the
    // items again.
    const int bags = Sent("/app/game/get_my_items");
    Answer("/app/email/get_reward", R"({"code":1,"msg":""})");
    hw_.Seconds(1.0f);
    EXPECT_THAT(Toasts(), Contains("领取成功"));
    EXPECT_EQ(TextAt(std::string(kMail) + "reward/getBtn/Text"), "已领取");
    EXPECT_FALSE(hw_.Get(std::string(kMail) + "reward/getBtn").GetComponent<engine::ui::Button>()->Interactable());
    // The card in the list changes along with the open mail, although the test has answered no new
    // list request.
    EXPECT_EQ(SpriteOf(*Menu().mailList.front(), "status"), "gift_unlocked");
    EXPECT_EQ(Sent("/app/game/get_my_items"), bags + 1);
    EXPECT_GE(Sent("/app/game/check_product"), 1) << "the top bar refreshes its totals";
}

TEST_F(MailboxTest, ClaimAllShowsTheSumAndItsConfirmClaimsOnceThenReloads) {
    OpenMailbox(ListReply(2));
    ASSERT_TRUE(ui_.Tap("Canvas/mailMenu/BG/onekeyGet_Btn"));
    // Tapped twice before the reply; the sum must be requested once.
    ASSERT_TRUE(ui_.Tap("Canvas/mailMenu/BG/onekeyGet_Btn"));
    hw_.Frames(2);
    EXPECT_EQ(Sent("/app/email/reward_list"), 1);
    Answer("/app/email/reward_list",
           Json{{"code", 1}, {"msg", ""}, {"data", Gifts(5, {{1001, 1}, {1009, 2}})}}.dump());
    hw_.Seconds(0.5f);
    size_t rows = 0;
    for (const auto& row : Menu().giftList) rows += row->ActiveSelf() ? 1 : 0;
    // One row for health and one for each of the two items: 1 + 2 = 3.
    EXPECT_EQ(rows, 3u);

    const std::string confirm = "Canvas/mailMenu/onekeyGetrewardMenu/BG/confirmrewardBtn";
    ASSERT_TRUE(ui_.Tap(confirm));
    ASSERT_TRUE(ui_.Tap(confirm));
    hw_.Frames(2);
    EXPECT_EQ(Sent("/app/email/get_all_rewards"), 1);
    const int lists = Sent("/app/email/list");
    Answer("/app/email/get_all_rewards", R"({"code":1,"msg":""})");
    hw_.Seconds(1.0f);
    EXPECT_THAT(Toasts(), Contains("领取成功"));
    // A successful claim reloads the list from page 1, so the cards pick up their new state from
    // the server.
    EXPECT_EQ(Sent("/app/email/list"), lists + 1);
    EXPECT_EQ(LastBody("/app/email/list"), "cur_page=1");
}

TEST_F(MailboxTest, DeleteAllReloadsTheList) {
    OpenMailbox(ListReply(2));
    ASSERT_TRUE(ui_.Tap("Canvas/mailMenu/BG/onekeyDelete_Btn"));
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap("Canvas/mailMenu/onekeydeleteMenu/BG/confirmBtn"));
    hw_.Frames(2);
    Answer("/app/email/remove_all", R"({"code":1,"msg":""})");
    // This request exists because the deletion succeeded, so the two answers have to be given in
    // this order.
    Answer("/app/email/list", ListReply(0));
    hw_.Seconds(1.0f);
    EXPECT_THAT(Toasts(), Contains("删除完毕"));
    EXPECT_EQ(ShownCards(), 0u);
}

TEST_F(MailboxTest, APictureComesWithoutTheLoginTokenWithinCapsAndSavesOncePerSecond) {
    OpenFirstMail(DetailReply("a", Gifts(0), "https://cdn.example.com/p.png"));
    // Must be fatal, since Request(0) below needs a recorded request.
    ASSERT_EQ(pictures_->Requests().size(), 1u);
    const engine::HttpRequest& request = pictures_->Request(0);
    // The picture's host is whatever the mail names, so the player's login header must not be sent
    // to it.
    EXPECT_EQ(request.FindHeader("Auth"), nullptr);
    EXPECT_EQ(request.maxBodyBytes, MailPicture::kMaxBytes);
    EXPECT_LE(request.timeoutSeconds, MailPicture::kTimeoutSeconds);
    pictures_->Answer(0, 200, Png(40, 30));
    hw_.Frames(3);
    ASSERT_TRUE(Shown(std::string(kText) + "picture"));
    EXPECT_TRUE(hw_.Log().Contains("图片下载成功"));

    ASSERT_TRUE(ui_.Tap(std::string(kText) + "picture"));
    // The second tap falls within the same second as the first, so it must not write a second
    // file.
    ASSERT_TRUE(ui_.Tap(std::string(kText) + "picture"));
    hw_.Seconds(1.5f);
    const auto album = engine::Files::AlbumDir();
    size_t files = 0;
    // Adds 1 for each .png in the album folder. The expected total of 1 holds only if the album
    // had none when the test began.
    for (const auto& entry : std::filesystem::directory_iterator(album)) files += entry.path().extension() == ".png";
    EXPECT_EQ(files, 1u);
    EXPECT_THAT(Toasts(), Contains(::testing::StartsWith("图片已保存到")));
}

TEST_F(MailboxTest, PicturesFromOtherSchemesTooLargeOrNotPicturesAreHidden) {
    // The two addresses that are never fetched come first, so their bodies stay unused. The third
    // picture is a real PNG but 5000 wide, and the last body cannot be decoded at all.
    const std::pair<const char*, std::string> cases[] = {
        {"file:///etc/passwd", ""},
        {"ftp://cdn.example.com/p.png", ""},
        {"https://cdn.example.com/huge.png", Png(5000, 10)},
        {"https://cdn.example.com/text.png", "not a picture"},
    };
    for (const auto& [url, body] : cases) {
        OpenFirstMail(DetailReply("a", Gifts(0), url));
        // For the first two rows no request exists, and size() - 1 would wrap round to a huge
        // index. Later rows answer the newest request. A row that is not fetched must not follow
        // one that is, or this would answer an old request again.
        if (!pictures_->Requests().empty()) {
            pictures_->Answer(pictures_->Requests().size() - 1, 200, body);
            hw_.Frames(3);
        }
        EXPECT_FALSE(Shown(std::string(kText) + "picture")) << url;
    }
    EXPECT_EQ(pictures_->Requests().size(), 2u) << "only http and https are fetched";
}

TEST_F(MailboxTest, BodyLinksDrawTheirTextAndOpenOnlyWebAddresses) {
    // The part between the plus signs is the body, so both links end up there. The second carries
    // a script instead of a web address.
    OpenFirstMail(DetailReply("a+看<a href=https://example.com/news>公告</a>或<a href=javascript:alert(1)>这里</a>+c",
                              Gifts(0)));
    auto& body = *hw_.Get(std::string(kText) + "body").GetComponent<TextHyperlink>();
    hw_.Frames(2);
    const auto links = body.HyperlinkInfos();
    ASSERT_EQ(links.size(), 2u);
    auto& browser = engine::DeviceBrowser::Current();
    // The browser's record may already hold entries, so the test compares against the count before
    // the taps.
    const size_t opened = browser.Opened().size();
    // The boxes are in the text's own coordinates and must be converted to screen positions before
    // tapping. Both links are tapped, yet the count may rise by one, for the https link.
    for (const auto& link : links) ui_.TapAt(body.GetRectTransform().LocalToScreen(link.BoxList.at(0).Center()));
    hw_.Frames(2);
    ASSERT_EQ(browser.Opened().size(), opened + 1);
    EXPECT_EQ(browser.Opened().back(), "https://example.com/news");
}
