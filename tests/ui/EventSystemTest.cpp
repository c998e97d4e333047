/*
 * Sends taps and drags through the canvas and checks which node receives the pointer events, and
 * in what order. Buttons made by the fixture count their clicks by name in a shared map, while a
 * probe component writes what it receives into a journal owned by the test. Input is either a
 * whole gesture from the driver or single presses and releases, which the tests follow with a
 * frame so that they take effect. A frame also runs between building the nodes and the first
 * input, and a probe's journal is cleared after it.
 */
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask.h"

#include "tests/ui/UiFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Node;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::PointerEventData;
using ::testing::ElementsAre;

namespace kesh::test {
namespace {

using Journal = std::vector<std::string>;

// Writes every pointer event and update it receives into a journal.
class Probe : public engine::Component,
              public engine::ui::IPointerDownHandler,
              public engine::ui::IPointerUpHandler,
              public engine::ui::IPointerClickHandler,
              public engine::ui::IBeginDragHandler,
              public engine::ui::IDragHandler,
              public engine::ui::IEndDragHandler {
public:
    // Only a pointer to the journal is kept, so the journal must outlive every frame in which the
    // probe runs.
    Probe(Journal& journal, std::string tag) : journal_(&journal), tag_(std::move(tag)) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    // Drags are counted and not written down, so the journal shows only where a drag begins and
    // ends, however many steps it has.
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    // Having updates in the same journal is what lets a test see whether input came before or
    // after them.
    void Update(float) override { Note("update"); }
    int drags = 0;

private:
    void Note(const char* what) { journal_->push_back(tag_ + "." + what); }
    Journal* journal_;
    std::string tag_;
};

class EventSystemTest : public UiTest {
protected:
    Button& MakeButton(Node& parent, const std::string& name, Vec2 size, Vec2 at = {}) {
        Node& node = MakeImage(parent, name, size, at);
        Button& b = node.AddComponent<Button>();
        // The listener keeps a pointer into the map. Adding further names does not move a std::map
        // element, so the pointer holds until the map is cleared. Two buttons of one name share a
        // count.
        int* count = &clicks_[name];
        b.AddListener([count] { ++*count; });
        return b;
    }
    // A name that was never used reads as 0, and is added to the map by the lookup.
    int ClickCount(const std::string& name) { return clicks_[name]; }

    std::map<std::string, int> clicks_;
};

TEST_F(EventSystemTest, TapDeliversDownUpClickBeforeUpdatesOfTheSameFrame) {
    Journal journal;
    Node& target = MakeImage(*canvas, "target", {200, 100});
    target.AddComponent<Probe>(journal, "target");
    Frames(1);
    journal.clear();
    ASSERT_TRUE(driver.Tap("Canvas/target"));
    // The list has to match exactly. A single "target.update" at its end means that the whole tap
    // fitted into one frame and was delivered before that frame's updates.
    EXPECT_THAT(journal, ElementsAre("target.down", "target.up", "target.click", "target.update"));
}

TEST_F(EventSystemTest, FrontMostCatchesTheTap) {
    struct Case {
        const char* what;
        std::function<void(EventSystemTest&, Node& cover)> setup;
        bool coverWins;
    };
    const Case cases[] = {
        {"a later sibling covers", [](EventSystemTest&, Node&) {}, true},
        {"a cover that is no hit target", [](EventSystemTest&, Node& cover) {
             cover.GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
         }, false},
        {"an inactive cover", [](EventSystemTest&, Node& cover) { cover.SetActive(false); }, false},
        {"a cover whose group blocks no raycasts", [](EventSystemTest&, Node& cover) {
             cover.AddComponent<engine::ui::CanvasGroup>().SetBlocksRaycasts(false);
         }, false},
        {"a transparent cover still covers", [](EventSystemTest&, Node& cover) {
             cover.GetComponent<engine::ui::Image>()->SetAlpha(0.0f);
         }, true},
        {"a cover masked away from the point", [](EventSystemTest& t, Node& cover) {
             // The mask sits off to the side, so the cover is clipped at the tap point.
             Node& mask = t.MakeRect(*t.canvas, "mask", {100, 100}, {300, 0});
             mask.AddComponent<engine::ui::RectMask>();
             cover.SetParent(&mask, true);
         }, false},
        {"a cover on a canvas sorted in front", [](EventSystemTest& t, Node& cover) {
             Node& front = t.MakeCanvas("Front", 5);
             // Being the first sibling would put this canvas behind the main one, so only its sort
             // order can bring the cover to the front.
             front.SetAsFirstSibling();
             cover.SetParent(&front, true);
         }, true},
        {"a cover on a canvas sorted behind", [](EventSystemTest& t, Node& cover) {
             // The reverse of the case above: this canvas is made after the main one, and the
             // order of -1 has to outweigh that.
             Node& back = t.MakeCanvas("Back", -1);
             cover.SetParent(&back, true);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing frees the counters that listeners point to. It is done here because the buttons
        // of the previous case are already destroyed and the new ones not yet made.
        clicks_.clear();
        Node& covered = MakeButton(*canvas, "covered", {200, 200}).GetNode();
        Node& cover = MakeButton(*canvas, "cover", {400, 400}).GetNode();
        c.setup(*this, cover);
        Frames(1);
        // This is the centre of a 750 x 1334 screen, where both buttons overlap.
        driver.TapAt({375, 667});
        EXPECT_EQ(ClickCount("cover"), c.coverWins ? 1 : 0);
        // Both counts are checked, so a tap that reached both buttons, or neither, fails too.
        EXPECT_EQ(ClickCount("covered"), c.coverWins ? 0 : 1);
        World().Destroy(covered);
        World().Destroy(cover);
        for (const char* extra : {"Front", "Back", "Canvas/mask"}) {
            // Each case makes at most one of these nodes, so a path that is not found is normal.
            if (Node* n = World().FindPath(extra)) World().Destroy(*n);
        }
        Frames(1);
    }
}

TEST_F(EventSystemTest, TapOnAChildReachesTheHandlerAbove) {
    Button& button = MakeButton(*canvas, "Button_confirm", {200, 80});
    // The icon is an image without a handler of its own, so the click has to travel up to its
    // parent.
    MakeImage(button.GetNode(), "icon", {40, 40});
    Frames(1);
    ASSERT_TRUE(driver.Tap("Canvas/Button_confirm/icon"));
    EXPECT_EQ(ClickCount("Button_confirm"), 1);
}

TEST_F(EventSystemTest, ButtonRunsEveryHandlerInOrderUnlessNotInteractable) {
    Button& button = MakeButton(*canvas, "button", {200, 80});
    Journal journal;
    // Drops the counting listener that MakeButton added, which leaves only the four below.
    button.RemoveAllListeners();
    button.AddListener([&] { journal.push_back("first"); });
    const int second = button.AddListener([&] { journal.push_back("second"); });
    // The exception must not stop the fourth handler, nor escape from the tap; its message ends up
    // in the log.
    button.AddListener([&] { throw std::runtime_error("handler failed"); });
    button.AddListener([&] { journal.push_back("fourth"); });
    Frames(1);

    driver.Tap("Canvas/button");
    EXPECT_THAT(journal, ElementsAre("first", "second", "fourth"));
    EXPECT_TRUE(hw.Log().Contains("handler failed"));

    journal.clear();
    EXPECT_TRUE(button.RemoveListener(second));
    // The throwing handler is still registered, and taking out the second leaves the order of the
    // rest as it was.
    driver.Tap("Canvas/button");
    EXPECT_THAT(journal, ElementsAre("first", "fourth"));

    journal.clear();
    button.SetInteractable(false);
    driver.Tap("Canvas/button");
    // The button's own flag is set back first, so the second tap can only be stopped by the group
    // on the canvas above it.
    button.SetInteractable(true);
    canvas->AddComponent<engine::ui::CanvasGroup>().SetInteractable(false);
    driver.Tap("Canvas/button");
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventSystemTest, ButtonTintsItsGraphicWhilePressedAndWhenDisabled) {
    Button& button = MakeButton(*canvas, "button", {200, 80});
    auto& image = *button.GetNode().GetComponent<engine::ui::Image>();
    image.SetColor({1, 0, 0, 1});
    Frames(1);
    const Vec2 at = *UiDriver::ScreenPoint(button.GetNode());
    // Press and release are sent apart, with a frame after each, because the pressed tint exists
    // only between them.
    World().GetInput().Pointer(engine::PointerAction::Down, at);
    Frames(1);
    // The tints are compared with the button's own colour set, so the test holds whatever those
    // colours are.
    EXPECT_EQ(image.Tint(), button.Colors().pressed);
    World().GetInput().Pointer(engine::PointerAction::Up, at);
    Frames(1);
    EXPECT_EQ(image.Tint(), button.Colors().normal);
    button.SetInteractable(false);
    Frames(1);
    EXPECT_EQ(image.Tint(), button.Colors().disabled);
    // The authored colour is left alone: fades and tints do not fight.
    EXPECT_EQ(image.GetColor(), (engine::Color{1, 0, 0, 1}));
}

TEST_F(EventSystemTest, DragPastTheThresholdTakesThePressFromTheButton) {
    Journal journal;
    Node& list = MakeImage(*canvas, "list", {600, 600});
    Probe& probe = list.AddComponent<Probe>(journal, "list");
    Button& item = MakeButton(list, "item", {300, 100});
    Frames(1);

    journal.clear();
    ASSERT_TRUE(driver.Drag("Canvas/list/item", {0, -120}, 6));
    EXPECT_EQ(ClickCount("item"), 0);
    std::vector<std::string> events;
    for (const auto& e : journal) {
        // How many frames a drag takes does not matter here, so the updates are left out before
        // comparing.
        if (e != "list.update") events.push_back(e);
    }
    // There is no "list.down" or "list.up": the press belonged to the item, and the list came in
    // only when the drag began.
    EXPECT_THAT(events, ElementsAre("list.begin", "list.end"));
    EXPECT_EQ(probe.drags, 6);

    // A wobble under the threshold is still a tap.
    journal.clear();
    // The offset (4, 3) has a length of 5, which is too short to begin a drag, so the item keeps
    // its press and gets the click.
    driver.DragAt(*UiDriver::ScreenPoint(item.GetNode()), {4, 3}, 2);
    EXPECT_EQ(ClickCount("item"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "list.begin"), 0);
}

TEST_F(EventSystemTest, PressedNodeDestroyedBeforeTheReleaseGetsNothing) {
    Button& button = MakeButton(*canvas, "button", {200, 80});
    Frames(1);
    // The point is worked out while the button exists, as the release is sent to the same place
    // after it is gone.
    const Vec2 at = *UiDriver::ScreenPoint(button.GetNode());
    World().GetInput().Pointer(engine::PointerAction::Down, at);
    Frames(1);
    World().Destroy(button.GetNode());
    Frames(1);
    World().GetInput().Pointer(engine::PointerAction::Up, at);
    Frames(1);
    // The count lives in the fixture's map and can still be read after the button is destroyed.
    EXPECT_EQ(ClickCount("button"), 0);
}

TEST_F(EventSystemTest, RaycastAllListsHitsFrontMostFirst) {
    MakeImage(*canvas, "back", {500, 500});
    Node& middle = MakeImage(*canvas, "middle", {300, 300});
    MakeImage(middle, "front", {100, 100});
    MakeImage(*canvas, "elsewhere", {50, 50}, {300, 500});
    Frames(1);
    auto& events = engine::ui::EventSystem::Of(World());
    std::vector<std::string> names;
    for (const auto& hit : events.RaycastAll({375, 667})) names.push_back(hit.node->Name());
    // A child lies in front of its parent, and a later sibling in front of an earlier one. The
    // fourth image does not contain the point and is not listed.
    EXPECT_THAT(names, ElementsAre("front", "middle", "back"));
    // Near the upper left screen corner no image is hit, and the single raycast answers null.
    EXPECT_EQ(events.Raycast({5, 5}), nullptr);
}

}  // namespace
}  // namespace kesh::test
