// The prop bar under the board as the player meets it: counts from the
// server, selecting and using props, buying one that is missing and the
// shops behind a refused purchase.

#include "account/IAPManager.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "match3/Eliminate_EliminateMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_Net.h"
#include "match3/Eliminate_SaveMgr.h"
#include "match3/eliminate_block.h"
#include "match3/eliminate_game.h"
#include "match3/eliminate_propMenu.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Text.h"
#include "tests/screens/ScreenShots.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/UiDriver.h"

#include <gmock/gmock.h>

using ::testing::Contains;
using ::testing::Not;

namespace {

// These paths are used both to find nodes and to tap them, so renaming a node in the scene means
// changing its path here too.
constexpr const char* kBar = "TopCanvas/propMenu";
// One confirmation node serves two offers, buying a missing prop and buying a coin package. A
// check that it is shown does not tell which offer is open, so the tests read kTipText as well.
constexpr const char* kTip = "TopCanvas/propMenu/buyTipMenu";
constexpr const char* kTipText = "TopCanvas/propMenu/buyTipMenu/BG/tipText";
// Two nodes share the name pubstoreMenu. The one under the bar is the gold shop, and the one
// directly under TopCanvas is the diamond store carrying the IAPManager. Only the full path tells
// them apart.
constexpr const char* kGoldShop = "TopCanvas/propMenu/pubstoreMenu";
constexpr const char* kDiamondStore = "TopCanvas/pubstoreMenu";

// Owned: three more steps x2, hammer x1, shuffle x1; none of the bomb and the colour prop.
constexpr const char* kBag =
    R"({"code":1,"msg":"","data":{"game_items":[{"item_id":1001,"game_id":4,"item_number":2},)"
    R"({"item_id":1002,"game_id":4,"item_number":1},{"item_id":1003,"game_id":4,"item_number":0},)"
    R"({"item_id":1005,"game_id":4,"item_number":1},{"item_id":1006,"game_id":5,"item_number":7}],"system_items":[]}})";
// Code 1 is the success reply and carries no data here. The refusals in these tests use code 0
// with a message that comes up as a toast.
constexpr const char* kOk = R"({"code":1,"msg":""})";

// Fills one catalogue entry in the order id, name, game id, price, itype, the order of the fields
// in the get_items reply further down. An itype of 1 means gold and 2 means diamonds.
Eliminate_Net::Eliminate_Prop_Data Prop(int id, const char* name, int price, int itype) {
    return {id, name, 4, price, itype};
}

// Runs the whole Eliminate scene without a display against a fake server. A request stays open
// until the test answers it, so a test can look at the bar before the reply, change the board in
// between, and then deliver success, refusal or garbage. Time moves only through Frames and
// Seconds, so each wait in a test is there for an animation, a reply or a toast.
class PropBarFixture : public ::testing::Test {
protected:
    // The order matters. The server is connected and the user, level, resume flag and catalogue
    // are set before the scene loads, because loading starts the board and sends the first
    // requests. With the resume flag at 0, level 1 starts afresh instead of from a saved board.
    PropBarFixture() {
        server_.Connect();
        engine::World& world = hw_.World();
        eliminate_game::Register(world);
        Hall_DataMgr::UserID = "u7";
        LevelDataMgr::StartLoadLevel();
        LevelDataMgr::SetCurLevel(1);
        engine::Prefs::SetInt(Eliminate_SaveMgr::FlagKey(), 0);
        // The bomb is sold for gold, the colour prop for diamonds.
        Eliminate_Net::PropList = {Prop(1001, "加三步", 30, 0), Prop(1003, "炸弹", 100, 1), Prop(1004, "魔法棒", 20, 2)};
        world.LoadScene("Eliminate");
        hw_.Frames(6);  // the client starts one queued request a frame
    }
    // PropList is static and outlives the fixture. Left filled, it would hand this test's prices
    // to the next one.
    ~PropBarFixture() override { Eliminate_Net::PropList.clear(); }

    // The bar slid in with the bag's counts, on a board that plays.
    void Open(const std::string& bag = kBag) {
        // The request for the bag was already sent while the constructor ran its frames, so it can
        // be answered straight away.
        Answer("/app/game/get_my_items", bag);
        // The wait ends as soon as the board is released. The limit of 600 frames turns a board
        // that stays paused into a failed check below instead of an endless loop.
        for (int i = 0; i < 600 && Board().isPause; ++i) hw_.Frames(1);
        hw_.Seconds(1.0f);
        ASSERT_FALSE(Board().isPause);
        SkipTutorial();
    }

    // Level 1 teaches the game first; a player who knows it skips the lesson.
    void SkipTutorial() {
        constexpr const char* kSkip = "TopCanvas/noviceMenu/skipBtn";
        // The lesson's skip button appears some frames after the board is released, so it is
        // polled for at most 120 frames. If it never comes, the tap below fails the test.
        for (int i = 0; i < 120 && !hw_.Find(kSkip); ++i) hw_.Frames(1);
        ASSERT_TRUE(ui_.Tap(kSkip));
        hw_.Frames(2);
    }

    // Looks the board up anew on each call, so no test holds a stale pointer. It returns a
    // reference and so cannot use ASSERT, which needs a void function; throwing makes GoogleTest
    // report the failure instead.
    eliminate_menu& Board() {
        eliminate_menu* board = hw_.World().FindComponent<eliminate_game>()->board();
        if (!board) throw std::runtime_error("no board");
        return *board;
    }
    eliminate_propMenu& Bar() { return *hw_.World().FindComponent<eliminate_propMenu>(); }
    // The name may itself be a path: Btn("singleBtn/useBtn") gives
    // TopCanvas/propMenu/btnNode/singleBtn/useBtn.
    static std::string Btn(const std::string& name) { return std::string(kBar) + "/btnNode/" + name; }
    // A node counts as shown only if it and its parents are active. A node that does not exist is
    // simply not shown, so a false result says nothing about whether the path is right.
    bool Shown(const std::string& path) const {
        engine::Node* node = hw_.Find(path);
        return node && node->ActiveInHierarchy();
    }
    // One call answers one request. The two frames afterwards let the reply reach the bar before
    // the test looks at the result. The ASSERT leaves only this helper, so the calling test
    // carries on after a failure.
    void Answer(const std::string& path, const std::string& body) {
        ASSERT_TRUE(server_.Answer(path, body)) << path;
        hw_.Frames(2);
    }
    std::vector<std::string> Toasts() const { return hw_.TextsUnder("TopCanvas/toastMenu"); }
    // Checks the stored type together with the tip, the mask and the box, so a selection that is
    // only half closed does not pass.
    bool SelectionClosed() {
        return Bar().curPropType == 0 && !Shown(std::string(kBar) + "/propTip") && !Shown(std::string(kBar) + "/propMask") &&
               !Shown(std::string(kBar) + "/propBox");
    }
    // Works only for an owned prop that is not selected yet. Tapping a missing prop opens the
    // purchase offer, and tapping the selected one closes it, so neither would show the use
    // button.
    void Select(const std::string& name) {
        ASSERT_TRUE(ui_.Tap(Btn(name)));
        ASSERT_TRUE(Shown(Btn(name) + "/useBtn")) << name;
    }
    // Leaves the use_item request open if the bar sent one. The test decides when and how to
    // answer it.
    void Use(const std::string& name) {
        Select(name);
        ASSERT_TRUE(ui_.Tap(Btn(name) + "/useBtn"));
    }
    // Taps "buy" on the open confirmation and lets it animate out.
    void ConfirmBuy() {
        // The half second before the tap lets the confirmation finish opening, and the one after
        // it lets it close, so the next step does not meet a moving panel.
        ASSERT_TRUE(Shown(kTip));
        hw_.Seconds(0.5f);
        ASSERT_TRUE(ui_.Tap(std::string(kTip) + "/BG/buyBtn"));
        hw_.Seconds(0.5f);
    }
    void Cancel() {
        hw_.Seconds(0.5f);
        ASSERT_TRUE(ui_.Tap(std::string(kTip) + "/BG/cancelBtn"));
        hw_.Seconds(0.5f);
    }
    // Picks the block at row 4, column 4. The list can hold references to blocks that are gone and
    // blocks outside the board, so both are ruled out before the cell is compared.
    engine::Node& AnyBlock() {
        for (const auto& ref : Board().blockList) {
            eliminate_block* block = ref.TryGet();
            if (block && block->isInsidePos() && block->blockRow == 4 && block->blockCol == 4) return block->GetNode();
        }
        throw std::runtime_error("no block at 4,4");
    }

    // Must stay the first member, because ui_ is built from its world. Members are destroyed in
    // reverse order, so the world also outlives the driver.
    kesh::test::HeadlessWorld hw_;
    kesh::test::UiDriver ui_{hw_.World()};
    kesh::test::FakeGameServer server_;
};

TEST_F(PropBarFixture, SlidesInUnderTheMenusAndShowsTheCountsOwned) {
    // Before the bag arrives the bar waits more than 500 units below its place and its count reads
    // "0". Only the reply brings it in.
    EXPECT_LT(hw_.Get(kBar).LocalPosition().y, -500.0f);
    EXPECT_EQ(server_.Sent("/app/game/get_my_items"), 1);
    EXPECT_EQ(hw_.TextAt(Btn("addBtn/num")), "0");
    Open();
    EXPECT_NEAR(hw_.Get(kBar).LocalPosition().y, 0.0f, 0.01f);
    const std::pair<const char*, const char*> counts[] = {
        {"addBtn", "2"}, {"singleBtn", "1"}, {"nineBtn", "0"}, {"colorBtn", "0"}, {"resetBtn", "1"}};
    for (const auto& [name, count] : counts) EXPECT_EQ(hw_.TextAt(Btn(std::string(name) + "/num")), count) << name;
    // The bar must come before the settings and end menus among the children of the canvas, so
    // that those menus lie over it when they open.
    const engine::Node& top = hw_.Get("TopCanvas");
    for (const char* menu : {"setMenu", "endMenu"}) {
        ASSERT_NE(top.Find(menu), nullptr) << menu;
        EXPECT_LT(hw_.Get(kBar).SiblingIndex(), top.Find(menu)->SiblingIndex()) << "under " << menu;
    }
    EXPECT_TRUE(SelectionClosed());
}

TEST_F(PropBarFixture, WhileTheBoardIsPausedTheButtonsDoNothing) {
    Open();
    Board().isPause = true;  // as during the target intro
    ASSERT_TRUE(ui_.Tap(Btn("addBtn")));
    ASSERT_TRUE(ui_.Tap(Btn("nineBtn")));
    hw_.Seconds(0.5f);
    EXPECT_TRUE(SelectionClosed());
    EXPECT_FALSE(Shown(kTip));

    // Here the pause falls between selecting and using. The use button is still there to tap, but
    // no use_item request may leave.
    Board().isPause = false;
    Select("singleBtn");
    Board().isPause = true;
    ASSERT_TRUE(ui_.Tap(Btn("singleBtn/useBtn")));
    hw_.Frames(2);
    EXPECT_EQ(server_.Sent("/app/game/use_item"), 0);
}

TEST_F(PropBarFixture, ASecondPressDeselectsAndAnotherOwnedPropMovesTheSelection) {
    Open();
    Select("addBtn");
    EXPECT_EQ(hw_.TextAt(std::string(kBar) + "/propTip/propName"), "加三步");
    EXPECT_EQ(hw_.TextAt(std::string(kBar) + "/propTip/propIntroduce"), "步数增加3步");
    // No deselecting tap is needed in between: the new prop takes over the name in the tip, the
    // stored type and the box, and the old use button goes away.
    Select("singleBtn");
    EXPECT_FALSE(Shown(Btn("addBtn/useBtn")));
    EXPECT_EQ(hw_.TextAt(std::string(kBar) + "/propTip/propName"), "锤子");
    EXPECT_EQ(Bar().curPropType, 1002);
    // The box frames the selected button, so their world x positions must agree. Local positions
    // would not compare, since the two have different parents.
    const engine::Vec3 box = hw_.Get(std::string(kBar) + "/propBox").Position();
    EXPECT_NEAR(box.x, hw_.Get(Btn("singleBtn")).Position().x, 0.01f);

    ASSERT_TRUE(ui_.Tap(Btn("singleBtn")));
    EXPECT_TRUE(SelectionClosed());
    EXPECT_FALSE(Shown(Btn("singleBtn/useBtn")));
    EXPECT_FALSE(Shown(kTip));
}

TEST_F(PropBarFixture, APropNotOwnedIsOfferedAtItsOwnPriceAndCurrency) {
    Open();
    ASSERT_TRUE(ui_.Tap(Btn("nineBtn")));
    EXPECT_TRUE(Shown(kTip));
    EXPECT_TRUE(SelectionClosed());  // the tip is not shown for a prop not owned
    EXPECT_EQ(hw_.TextAt(kTipText), "是否花费100游戏币购买炸弹");
    // The reward line belongs to coin packages and must stay hidden when the same confirmation
    // offers a prop.
    EXPECT_FALSE(Shown(std::string(kTipText) + "/rewards/Text"));
    Cancel();
    EXPECT_FALSE(Shown(kTip));

    ASSERT_TRUE(ui_.Tap(Btn("colorBtn")));
    EXPECT_EQ(hw_.TextAt(kTipText), "是否花费20钻石购买魔法棒");
    ConfirmBuy();
    // Only the item id is sent. The price shown to the player is not part of the request.
    EXPECT_EQ(server_.LastBody("/app/game/exchange_item"), "item_id=1004");
    Answer("/app/game/exchange_item", kOk);
    EXPECT_THAT(Toasts(), Contains("购买成功"));
    EXPECT_EQ(server_.Sent("/app/game/get_my_items"), 2);  // the counts are asked for again
}

TEST_F(PropBarFixture, ARefusedPurchaseOpensTheShopOfThePropsCurrency) {
    Open();
    ASSERT_TRUE(ui_.Tap(Btn("nineBtn")));  // gold
    ConfirmBuy();
    ASSERT_TRUE(server_.AnswerCode("/app/game/exchange_item", 0, "金币不足"));
    hw_.Frames(2);
    EXPECT_THAT(Toasts(), Contains("金币不足"));
    EXPECT_TRUE(Shown(std::string(kGoldShop) + "/gold_store"));
    EXPECT_FALSE(Shown(std::string(kGoldShop) + "/diamond_store"));
    EXPECT_FALSE(Shown(std::string(kGoldShop) + "/heart_store"));
    // A refusal over gold must open the gold shop alone and not create the diamond store as well.
    EXPECT_EQ(hw_.Find(kDiamondStore), nullptr);
    // The gold shop is closed here so that the last check of this test can show that the diamond
    // refusal did not open it again.
    ASSERT_TRUE(ui_.Tap(std::string(kGoldShop) + "/gold_store/exitBtn"));
    EXPECT_FALSE(Shown(kGoldShop));

    ASSERT_TRUE(ui_.Tap(Btn("colorBtn")));  // diamonds
    ConfirmBuy();
    ASSERT_TRUE(server_.AnswerCode("/app/game/exchange_item", 0, "钻石不足"));
    hw_.Frames(2);
    // The store is created on demand, so it must be found before its component can be asked for.
    engine::Node* store = hw_.Find(kDiamondStore);
    ASSERT_NE(store, nullptr);
    EXPECT_NE(store->GetComponent<Quon::Kesh::IAPManager>(), nullptr);
    EXPECT_FALSE(Shown(kGoldShop));
}

TEST_F(PropBarFixture, ACoinPackageIsConfirmedWithTheTextsItShowsAtThatMoment) {
    Open();
    ASSERT_TRUE(ui_.Tap(Btn("nineBtn")));
    ConfirmBuy();
    ASSERT_TRUE(server_.AnswerCode("/app/game/exchange_item", 0, "金币不足"));
    hw_.Frames(2);
    const std::string pack = std::string(kGoldShop) + "/gold_store/itemGroup/item1/Button";

    // Before the goods list: the template's own texts.
    ASSERT_TRUE(ui_.Tap(pack));
    // The offer takes its numbers from the texts on the package button at the moment of the tap:
    // 10 diamonds for 500 coins now, 15 for 800 once the goods list has filled the button in.
    EXPECT_EQ(hw_.TextAt(kTipText), "是否消费10钻石购买 ");
    EXPECT_EQ(hw_.TextAt(std::string(kTipText) + "/rewards/Text"), "500");
    EXPECT_TRUE(Shown(std::string(kTipText) + "/rewards/Text"));
    Cancel();

    Answer("/app/game/goods", R"({"code":1,"msg":"","data":{"coins":[{"coin":800,"diamond":15}]}})");
    ASSERT_TRUE(ui_.Tap(pack));
    EXPECT_EQ(hw_.TextAt(kTipText), "是否消费15钻石购买 ");
    EXPECT_EQ(hw_.TextAt(std::string(kTipText) + "/rewards/Text"), "800");
    ConfirmBuy();
    // The package is named to the server by its diamond price, so a stale text on the button would
    // also send the wrong amount.
    EXPECT_EQ(server_.LastBody("/app/game/get_coin"), "diamond=15");
    Answer("/app/game/get_coin", kOk);
    EXPECT_THAT(Toasts(), Contains("购买成功"));
    EXPECT_TRUE(Shown(kGoldShop));  // the shop stays open

    // The second purchase is refused for want of diamonds, which must lead to the diamond store
    // although the gold shop is already open.
    ASSERT_TRUE(ui_.Tap(pack));
    ConfirmBuy();
    ASSERT_TRUE(server_.AnswerCode("/app/game/get_coin", 0, "钻石不足"));
    hw_.Frames(2);
    EXPECT_NE(hw_.Find(kDiamondStore), nullptr);
}

TEST_F(PropBarFixture, APropTheBoardWouldRefuseIsNeitherSpentNorLeftArmed) {
    Open();
    struct Case {
        const char* button;
        const char* why;
        std::function<void(eliminate_menu&)> set;
    };
    const Case cases[] = {
        {"addBtn", "no steps left", [](eliminate_menu& b) { b.MenuMgr->numberOfSteps = 0; }},
        {"addBtn", "win countdown", [](eliminate_menu& b) { b.isWinTime = 100.0f; }},
        {"resetBtn", "blocks still moving", [](eliminate_menu& b) { b.EliminateMgr->isClearAll = false; }},
        {"singleBtn", "win countdown", [](eliminate_menu& b) { b.isWinTime = 100.0f; }},
    };
    // Each case selects the prop on a healthy board and spoils the state only afterwards, so it is
    // the tap on the use button that has to refuse. The count of use_item requests runs through
    // all the cases and must stay 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + ": " + c.why);
        eliminate_menu& board = Board();
        const int steps = board.MenuMgr->numberOfSteps;
        Select(c.button);
        board.isLoad = false;  // the board's tick stands still in that state
        c.set(board);
        ASSERT_TRUE(ui_.Tap(Btn(c.button) + "/useBtn"));
        hw_.Frames(2);
        EXPECT_EQ(server_.Sent("/app/game/use_item"), 0);
        EXPECT_THAT(Toasts(), Contains(eliminate_propMenu::kRefusedToast));
        EXPECT_TRUE(SelectionClosed());
        EXPECT_EQ(board.propType, 0);
        // The board is shared by all the cases, so everything a case may have changed is put back.
        // Otherwise the next refusal could come from the previous state.
        board.MenuMgr->numberOfSteps = steps;
        board.isWinTime = 0.0f;
        board.EliminateMgr->isClearAll = true;
        board.isLoad = true;
        hw_.Seconds(1.1f);  // one new toast a second
    }
}

TEST_F(PropBarFixture, APropSpentWhileTheBoardMovedOnIsNotAppliedAndSaysSo) {
    Open();
    const int steps = Board().MenuMgr->numberOfSteps;
    // The request leaves while the board still accepts the prop, and the win countdown starts
    // before the reply. By then the server has spent the prop, so the toast differs from that of a
    // refusal before sending.
    Use("addBtn");
    EXPECT_EQ(server_.LastBody("/app/game/use_item"), "game_id=4&item_id=1001");
    EXPECT_TRUE(Shown(std::string(kBar) + "/propMask"));
    Board().isLoad = false;
    Board().isWinTime = 100.0f;  // the win sequence began meanwhile
    Answer("/app/game/use_item", kOk);
    EXPECT_EQ(Board().MenuMgr->numberOfSteps, steps);
    EXPECT_THAT(Toasts(), Contains(eliminate_propMenu::kSpentToast));
    EXPECT_TRUE(SelectionClosed());
}

TEST_F(PropBarFixture, ThreeMoreStepsActAtOnceAndTheBoardClosesTheSelection) {
    Open();
    const int steps = Board().MenuMgr->numberOfSteps;
    Use("addBtn");
    Answer("/app/game/use_item", kOk);
    // The bar needs no tap on the board for this prop: the reply alone adds the three steps and
    // clears the board's prop type.
    EXPECT_EQ(Board().MenuMgr->numberOfSteps, steps + 3);
    EXPECT_TRUE(SelectionClosed());
    EXPECT_EQ(Board().propType, 0);
    // The first request came from the scene start and the second follows the use, to bring the
    // count up to date.
    EXPECT_EQ(server_.Sent("/app/game/get_my_items"), 2);
}

TEST_F(PropBarFixture, AHammerIsArmedByTheReplyAndSpentOnTheNextBlockTapped) {
    Open();
    Use("singleBtn");
    EXPECT_EQ(Board().propType, 0);  // nothing armed before the server has spent it
    Answer("/app/game/use_item", kOk);
    // An armed prop is stored as its item id plus kArmed, which sets it apart from the plain id
    // the bar keeps in curPropType.
    EXPECT_EQ(Board().propType, 1002 + eliminate_propMenu::kArmed);
    EXPECT_FALSE(Shown(Btn("singleBtn/useBtn")));
    EXPECT_TRUE(Shown(std::string(kBar) + "/propMask"));  // open until the board has used it
    // The score is still 0 here, so the rise after the tap can only come from the hammer.
    EXPECT_EQ(Board().MenuMgr->score, 0);

    ASSERT_TRUE(ui_.Tap(AnyBlock()));
    hw_.Seconds(1.5f);
    EXPECT_EQ(Board().propType, 0);
    EXPECT_TRUE(SelectionClosed());
    EXPECT_GT(Board().MenuMgr->score, 0);  // the block was cleared
}

TEST_F(PropBarFixture, AMissingCatalogueEntryShowsNoPriceAndAsksForTheCatalogueAgain) {
    Open();
    // The colour prop stays in as a decoy. A lookup that fell back to whatever entry is there
    // would offer the bomb for 20 diamonds.
    Eliminate_Net::PropList = {Prop(1004, "魔法棒", 20, 2)};  // no bomb in it
    ASSERT_TRUE(ui_.Tap(Btn("nineBtn")));
    EXPECT_FALSE(Shown(kTip)) << "never the colour prop's price";
    EXPECT_THAT(Toasts(), Contains(eliminate_propMenu::kNoPriceToast));
    // One request came from the scene and the second from this tap.
    EXPECT_EQ(server_.Sent("/app/game/get_items"), 2);
    ASSERT_TRUE(ui_.Tap(Btn("nineBtn")));
    EXPECT_EQ(server_.Sent("/app/game/get_items"), 2);  // one request out at a time

    Eliminate_Net::PropList.clear();
    // Two catalogue requests are open by now, the scene's and the bar's. Both must end before the
    // next tap can send a third.
    Answer("/app/game/get_items", "<html>502</html>");  // the scene's own request
    Answer("/app/game/get_items", "<html>502</html>");
    ASSERT_TRUE(ui_.Tap(Btn("nineBtn")));
    EXPECT_FALSE(Shown(kTip));
    EXPECT_EQ(server_.Sent("/app/game/get_items"), 3);

    // The price is 60 instead of the 100 set in the constructor, so the text below proves that the
    // offer uses the reloaded catalogue.
    Answer("/app/game/get_items",
           R"({"code":1,"msg":"","data":{"items":[{"id":1003,"item_name":"炸弹","game_id":4,"price":60,"itype":1}]}})");
    ASSERT_TRUE(ui_.Tap(Btn("nineBtn")));
    EXPECT_TRUE(Shown(kTip));
    EXPECT_EQ(hw_.TextAt(kTipText), "是否花费60游戏币购买炸弹");
}

TEST_F(PropBarFixture, RepliesThatAreNotJsonFreeTheBarForAnotherTry) {
    Open();
    Use("addBtn");
    Answer("/app/game/use_item", "<html>502 Bad Gateway</html>");
    EXPECT_TRUE(SelectionClosed());
    EXPECT_THAT(Toasts(), Contains(eliminate_propMenu::kNetworkToast));
    Use("addBtn");
    // The second request shows that the failed reply released the bar. If it still counted the
    // first as running, this tap would send nothing.
    EXPECT_EQ(server_.Sent("/app/game/use_item"), 2);
    // An empty body is one more reply that is not JSON. The purchase below shows that the bar
    // recovers from it too.
    Answer("/app/game/use_item", "");

    ASSERT_TRUE(ui_.Tap(Btn("nineBtn")));
    ConfirmBuy();
    Answer("/app/game/exchange_item", "not json");
    ASSERT_TRUE(ui_.Tap(Btn("nineBtn")));
    ConfirmBuy();
    EXPECT_EQ(server_.Sent("/app/game/exchange_item"), 2);
}

// Pictures in build/screens: the bar under the board with the hammer
// selected, the buy confirmation of the bomb, a coin package over the gold shop.
TEST_F(PropBarFixture, ScreensOfTheBarAndTheBuyConfirmation) {
    Open();
    Select("singleBtn");
    hw_.Seconds(0.5f);
    kesh::test::ScreenShots shots;
    shots.Take(hw_.World(), "match3_propbar", {});
    // The hammer is deselected first, so that the second picture shows only the confirmation.
    ASSERT_TRUE(ui_.Tap(Btn("singleBtn")));
    ASSERT_TRUE(ui_.Tap(Btn("nineBtn")));
    hw_.Seconds(0.5f);
    shots.Take(hw_.World(), "match3_buytip", {});
    ConfirmBuy();
    ASSERT_TRUE(server_.AnswerCode("/app/game/exchange_item", 0, "金币不足"));
    hw_.Frames(2);
    ASSERT_TRUE(ui_.Tap(std::string(kGoldShop) + "/gold_store/itemGroup/item2/Button"));
    hw_.Seconds(0.5f);
    shots.Take(hw_.World(), "match3_goldshop", {});
}

}  // namespace
