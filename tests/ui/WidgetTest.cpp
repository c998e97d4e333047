/*
 * Builds small widget trees under a shared canvas, presses them through `driver` or feeds text and
 * keys to the world's input, and checks what the widgets report. Listeners append to plain
 * vectors, so one comparison covers the values, the order and the number of notifications.
 * `Frames(1)` comes after building and after queued input, and the checks that depend on it
 * follow. Two trees come from JSON templates that tests share or clone; the others are assembled
 * node by node. The text field tests get their field, listeners and a second tap target from a
 * fixture constructor.
 */
#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include "tests/ui/UiFixture.h"

#include <gmock/gmock.h>

using engine::Node;
using engine::Vec2;
using engine::ui::Dropdown;
using engine::ui::InputField;
using engine::ui::RectTransform;
using engine::ui::Slider;
using engine::ui::Text;
using engine::ui::Toggle;
using engine::ui::ToggleGroup;
using ::testing::ElementsAre;

namespace kesh::test {
namespace {

class WidgetTest : public UiTest {};

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    Node& row = MakeRect(*canvas, "row", {600, 100});
    auto& group = row.AddComponent<ToggleGroup>();
    std::vector<std::string> journal;
    std::vector<Toggle*> toggles;
    for (const char* name : {"a", "b", "c"}) {
        // The offset grows with the number of toggles already made: x is -150, 0 and 150, which
        // leaves 50 units between the 100-wide images, so a tap hits just one.
        Node& node = MakeImage(row, name, {100, 100}, {static_cast<float>(toggles.size()) * 150.0f - 150.0f, 0});
        Node& tick = MakeImage(node, "tick", {50, 50});
        Toggle& t = node.AddComponent<Toggle>();
        // Only the first toggle starts on. This runs without notifying and before the listener is
        // added, so the journal holds nothing but the effects of taps.
        t.SetIsOnWithoutNotify(toggles.empty());
        t.SetGraphic(tick.GetComponent<engine::ui::Image>());
        t.SetGroup(&group);
        t.OnValueChanged().Add([&journal, name](bool on) { journal.push_back(std::string(name) + (on ? "+" : "-")); });
        toggles.push_back(&t);
    }
    Frames(1);
    driver.Tap("Canvas/row/b");
    // The order matters: the old toggle reports off before the new one reports on.
    EXPECT_THAT(journal, ElementsAre("a-", "b+"));
    // The tick graphic follows the state, so a's is disabled and b's enabled.
    EXPECT_FALSE(toggles[0]->GetGraphic()->Enabled());
    EXPECT_TRUE(toggles[1]->GetGraphic()->Enabled());

    // The last one on stays on...
    journal.clear();
    driver.Tap("Canvas/row/b");
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(toggles[1]->IsOn());
    // ...unless the group allows switching off.
    group.SetAllowSwitchOff(true);
    // The same tap that was ignored above now switches b off, which leaves the group with none on.
    driver.Tap("Canvas/row/b");
    EXPECT_THAT(journal, ElementsAre("b-"));
    EXPECT_FALSE(group.AnyTogglesOn());
}

// Gives each test a fresh field limited to four characters. `changes` collects the text of every
// change and `ends` the text of every finished edit.
class InputFieldTest : public UiTest {
public:
    InputFieldTest() {
        World().Instantiate(R"({"name": "InputField", "components": [
              {"type": "RectTransform", "size": [400, 80]}, {"type": "Image"},
              {"type": "InputField", "characterLimit": 4}],
            "children": [
              {"name": "Placeholder", "components": [{"type": "Text", "text": "请输入"}]},
              {"name": "Text", "components": [{"type": "Text"}]}]})"_json,
                            canvas);
        // A second raycast target, 400 units from the centre and so clear of the 80-high field;
        // tapping it takes the focus away.
        MakeImage(*canvas, "elsewhere", {100, 100}, {0, 400});
        field = World().FindPath("Canvas/InputField")->GetComponent<InputField>();
        field->OnValueChanged().Add([this](const std::string& s) { changes.push_back(s); });
        field->OnEndEdit().Add([this](const std::string& s) { ends.push_back(s); });
        Frames(1);
    }
    InputField* field = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, FocusTypingLimitAndEndEdit) {
    EXPECT_TRUE(field->Placeholder()->Enabled());
    driver.Tap("Canvas/InputField");
    ASSERT_TRUE(field->IsFocused());
    // Five characters but nine bytes, three for each Chinese one. The limit of 4 keeps "你好ab",
    // which is eight bytes; a limit counted in bytes would cut into the second character.
    World().GetInput().TypeText("你好abc");
    Frames(1);
    // Four characters, whatever their byte length.
    EXPECT_EQ(field->GetText(), "你好ab");
    EXPECT_EQ(field->TextComponent()->GetText(), "你好ab");
    EXPECT_FALSE(field->Placeholder()->Enabled());
    World().GetInput().PressKey(engine::Input::kBackspace);
    World().GetInput().PressKey(engine::Input::kBackspace);
    Frames(1);
    EXPECT_EQ(field->GetText(), "你好");
    // Deleting characters changes the text but does not count as ending the edit.
    EXPECT_TRUE(ends.empty());

    // Pressing elsewhere ends the edit, once; typing then goes nowhere.
    driver.Tap("Canvas/elsewhere");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(ends, ElementsAre("你好"));
    World().GetInput().TypeText("x");
    Frames(1);
    EXPECT_EQ(field->GetText(), "你好");
    // The typed run reports once, already cut to the limit, while two backspaces in one frame
    // report separately. The "x" typed without focus adds nothing.
    EXPECT_THAT(changes, ElementsAre("你好ab", "你好a", "你好"));
}

TEST_F(InputFieldTest, EnterEndsTheEditAndScriptsTypeThroughTheDriver) {
    driver.Tap("Canvas/InputField");
    // Text and Enter are both queued before a single frame, so this also checks that they are
    // handled in order: "ab" must arrive before Enter closes the edit.
    World().GetInput().TypeText("ab");
    World().GetInput().PressKey(engine::Input::kEnter);
    Frames(1);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(ends, ElementsAre("ab"));
    field->SetText("");
    // No frame runs in between: clearing the text from code brings the placeholder back at once.
    EXPECT_TRUE(field->Placeholder()->Enabled());
    // One driver call focuses, types and ends the edit, as the new entry in `ends` shows. The
    // character limit applies here too, so "12345" becomes "1234".
    ASSERT_TRUE(driver.Type("Canvas/InputField", "12345"));
    EXPECT_EQ(field->GetText(), "1234");
    EXPECT_THAT(ends, ElementsAre("ab", "1234"));
    field->SetInteractable(false);
    driver.Tap("Canvas/InputField");
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(WidgetTest, SliderFollowsThePressAndMovesItsFill) {
    Node& node = MakeImage(*canvas, "Slider", {400, 40});
    Node& area = MakeRect(node, "Fill Area", {400, 40});
    // The fill starts with no size, so any width it has later comes from the slider.
    Node& fill = MakeImage(area, "Fill", {0, 0});
    auto& slider = node.AddComponent<Slider>();
    slider.SetRange(0, 10);
    slider.SetFillRect(RectTransform::Of(fill));
    std::vector<float> values;
    slider.OnValueChanged().Add([&](float v) { values.push_back(v); });
    Frames(1);
    // Three quarters along the 400-unit track, left edge at -200.
    driver.TapAt(RectTransform::Of(area)->LocalToScreen({100, 0}));
    // Local x 100 is 300 units from the left edge; 300 / 400 of the range 0..10 is 7.5.
    EXPECT_NEAR(slider.Value(), 7.5f, 1e-3f);
    Frames(1);
    // The fill covers the same share of its area: 0.75 * 400 = 300.
    EXPECT_NEAR(RectTransform::Of(fill)->WorldRect().width, 300.0f, 0.01f);
    // Switching to whole numbers rounds the current 7.5 to 8 straight away and notifies, without
    // waiting for a new press.
    slider.SetWholeNumbers(true);
    EXPECT_EQ(slider.Value(), 8.0f);
    // Values outside the range are clamped, so -3 becomes 0, and the listener receives the clamped
    // value.
    slider.SetValue(-3);
    EXPECT_EQ(slider.Value(), 0.0f);
    EXPECT_THAT(values, ElementsAre(7.5f, 8.0f, 0.0f));
    // Not interactable: a press changes nothing.
    slider.SetInteractable(false);
    // This point would give (150 + 200) / 400 * 10 = 8.75, far from the current 0, so an accepted
    // press could not go unnoticed.
    driver.TapAt(RectTransform::Of(area)->LocalToScreen({150, 0}));
    EXPECT_EQ(slider.Value(), 0.0f);
}

TEST_F(WidgetTest, DropdownListChoosesAnOptionAndShowsItsLabel) {
    World().Instantiate(R"({"name": "Dropdown", "components": [
          {"type": "RectTransform", "size": [300, 60], "anchoredPosition": [0, 200]}, {"type": "Image"},
          {"type": "Dropdown", "options": ["建议", "故障", "其他"]}],
        "children": [{"name": "Label", "components": [{"type": "Text"}]}]})"_json,
                        canvas);
    auto* dropdown = World().FindPath("Canvas/Dropdown")->GetComponent<Dropdown>();
    std::vector<int> values;
    dropdown->OnValueChanged().Add([&](int v) { values.push_back(v); });
    Frames(1);
    EXPECT_EQ(dropdown->CaptionLabel()->GetText(), "建议");

    driver.Tap("Canvas/Dropdown");
    ASSERT_TRUE(dropdown->IsExpanded());
    Frames(1);
    // The open list hangs under the canvas, not under the dropdown, and its items count from 0:
    // "Item 2" is the third option, "其他".
    ASSERT_TRUE(driver.Tap("Canvas/Dropdown List/Item 2"));
    Frames(1);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(dropdown->CaptionLabel()->GetText(), "其他");
    // After a choice the list node can no longer be found, so a later opening has to provide it
    // again.
    EXPECT_EQ(World().FindPath("Canvas/Dropdown List"), nullptr);

    // A tap outside the open list closes it without a choice.
    driver.Tap("Canvas/Dropdown");
    driver.TapAt({20, 1300});
    Frames(1);
    EXPECT_FALSE(dropdown->IsExpanded());
    // Still one entry: opening the list and closing it by an outside tap reports no value.
    EXPECT_THAT(values, ElementsAre(2));
}

TEST_F(WidgetTest, TemplateFieldsSurviveAClone) {
    Node& built = World().Instantiate(R"({"name": "menu", "children": [
        {"name": "Button_Close", "components": [
          {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
           "size": [80, 80], "anchoredPosition": [-10, -10]},
          {"type": "Image", "color": "#ff800080", "raycastTarget": true},
          {"type": "Button", "interactable": false}]},
        {"name": "title", "components": [
          {"type": "Text", "text": "<color=red>邮件</color>", "fontSize": 40, "alignment": "MiddleCenter"}]},
        {"name": "Scroll View", "components": [{"type": "ScrollView", "horizontal": false, "elasticity": 0.2}],
         "children": [{"name": "Viewport", "children": [{"name": "Content"}]}]}]})"_json,
                                      canvas);
    Frames(1);
    const auto* close = RectTransform::Of(*built.Find("Button_Close"));
    ASSERT_TRUE(close);
    // Anchor and pivot are both the top right corner, so the offset of -10 moves that corner
    // directly: 375 - 10 = 365 across and 667 - 10 = 657 up.
    EXPECT_NEAR(close->WorldRect().XMax(), 365.0f, 0.01f);
    EXPECT_NEAR(close->WorldRect().YMax(), 657.0f, 0.01f);
    EXPECT_FALSE(built.Find("Button_Close")->GetComponent<engine::ui::Button>()->Interactable());
    EXPECT_EQ(built.Find("title")->GetComponent<Text>()->FontSize(), 40);
    // The template type "ScrollView" yields a ScrollRect component. The template names no content
    // node, so `Content()` has to come from the child nodes.
    auto* scroll = built.Find("Scroll View")->GetComponent<engine::ui::ScrollRect>();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->Content()->GetNode().Name(), "Content");
    EXPECT_FALSE(scroll->Horizontal());

    Node& copy = World().Clone(built, canvas);
    Frames(1);
    auto described = engine::World::Describe(copy);
    auto original = engine::World::Describe(built);
    // Names are taken out of the comparison; everything else in the two descriptions must match.
    described["name"] = original["name"];
    EXPECT_EQ(described, original);
}

}  // namespace
}  // namespace kesh::test
