// Finding a template's children and binding clicks, as every screen does.

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/TemplateWiring.h"

#include "tests/ui/UiFixture.h"

#include <gmock/gmock.h>

using engine::Node;
using ::testing::HasSubstr;

namespace kesh::test {
namespace {

// Adds nothing to Component: the click test needs it only for its lifetime.
class Owner : public engine::Component {};

class TemplateWiringTest : public UiTest {
protected:
    // The base constructor has already set canvas. okBtn gets an image so taps can land on it, but
    // no button, which both tests rely on.
    TemplateWiringTest() : panel(MakeRect(*canvas, "BG", {400, 400})) {
        MakeImage(panel, "okBtn", {100, 100});
    }
    Node& panel;
};

TEST_F(TemplateWiringTest, AMissingChildOrComponentNamesWhereItWasLookedFor) {
    struct Case {
        const char* path;
        bool wantsButton;
        const char* named;
    };
    // A failed child search names the node it started from and the path as asked, even for a
    // nested path. A missing component names the node that was found but lacks it.
    const Case cases[] = {
        {"closeBtn", false, "Canvas/BG has no child \"closeBtn\""},
        {"okBtn/icon", false, "Canvas/BG has no child \"okBtn/icon\""},
        {"okBtn", true, "Canvas/BG/okBtn lacks"},
    };
    for (const Case& c : cases) {
        try {
            if (c.wantsButton) {
                engine::ui::NeedComponent<engine::ui::Button>(panel, c.path);
            } else {
                engine::ui::NeedChild(panel, c.path);
            }
            // Reached only when nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.path << " was found";
        } catch (const engine::ui::MissingChild& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.named)) << c.path;
        }
    }
    // Compares addresses: a nested path from the canvas must reach the very node a direct search
    // finds.
    EXPECT_EQ(&engine::ui::NeedChild(*canvas, "BG/okBtn"), panel.Find("okBtn"));
}

TEST_F(TemplateWiringTest, AClickRunsItsHandlersOnlyWhileTheOwnerLives) {
    // The owners sit on separate nodes outside the canvas, so destroying one leaves the other and
    // the button alone.
    Node& owners = World().CreateRoot("owners");
    auto& kept = owners.AddComponent<Owner>();
    auto& dropped = owners.AddChild("dropped").AddComponent<Owner>();
    Node& button = *panel.Find("okBtn");
    ASSERT_EQ(button.GetComponent<engine::ui::Button>(), nullptr);

    std::vector<std::string> calls;
    engine::ui::OnClick(button, kept, [&] { calls.push_back("kept"); });
    // A second binding adds to the first; both run, in binding order.
    engine::ui::OnClick(button, dropped, [&] { calls.push_back("dropped"); });
    EXPECT_NE(button.GetComponent<engine::ui::Button>(), nullptr) << "a node without a button gets one";

    ASSERT_TRUE(driver.Tap(button));
    EXPECT_EQ(calls, (std::vector<std::string>{"kept", "dropped"}));

    World().Destroy(dropped.GetNode());
    Frames(1);
    calls.clear();
    ASSERT_TRUE(driver.Tap(button));
    EXPECT_EQ(calls, std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace kesh::test
