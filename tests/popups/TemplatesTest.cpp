/*
 * Guards the contract between the popup templates and the code that looks nodes up in them by
 * path. One test instantiates the templates and checks that the listed nodes exist, carry the
 * needed component and are active; the other checks the sizes and anchors that the popups'
 * placement relies on. Renaming or moving a node in a template means changing its path here as
 * well as in the code that uses it.
 */
#include "foundation/ResMgr.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/popups/PopupFixture.h"

#include <vector>

namespace popups_test {
namespace {

// What a looked-up node must carry. Node asks for no component, just for the path to exist.
enum class Kind { Node, Text, Button, Image, Group };

bool Has(const engine::Node& node, Kind kind) {
    switch (kind) {
        case Kind::Node: return true;
        case Kind::Text: return node.GetComponent<engine::ui::Text>() != nullptr;
        case Kind::Button: return node.GetComponent<engine::ui::Button>() != nullptr;
        case Kind::Image: return node.GetComponent<engine::ui::Image>() != nullptr;
        case Kind::Group: return node.GetComponent<engine::ui::CanvasGroup>() != nullptr;
    }
    // Reached only by a value outside the enumerators, since the switch returns for all of them.
    return false;
}

class TemplatesTest : public PopupFixture {};

TEST_F(TemplatesTest, EveryNodeTheCodeLooksUpIsThere) {
    struct Case {
        const char* path;
        std::vector<std::pair<const char*, Kind>> nodes;
    };
    const std::vector<Case> cases = {
        {"Pub_UI/Alert",
         {{"BG", Kind::Node},
          {"BG/title", Kind::Text},
          {"BG/tipText", Kind::Text},
          {"BG/Button_oneButton", Kind::Button},
          {"BG/Button_twoButton", Kind::Node},
          {"BG/Button_twoButton/Button_confirm", Kind::Button},
          {"BG/Button_twoButton/Button_cancel", Kind::Button}}},
        {"Pub_UI/toastMenu", {{"toastTip", Kind::Group}, {"toastTip/Text", Kind::Text}}},
        {"Pub_UI/Pub_top",
         {{"status_physicalStrength/Text", Kind::Text},
          {"status_gold/Text", Kind::Text},
          {"status_diamonds/Text", Kind::Text},
          {"status_physicalStrength/Icon", Kind::Image},
          {"status_gold/Icon", Kind::Image},
          {"status_diamonds/Icon", Kind::Image}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ResMgr::Prefab prefab = ResMgr::GetPrefab(c.path);
        ASSERT_NE(prefab, nullptr);
        engine::Node& copy = World().Instantiate(*prefab, canvas);
        for (const auto& [path, kind] : c.nodes) {
            const engine::Node* node = copy.Find(path);
            // A missing node ends the whole test here, before the pointer is used, so templates
            // later in the list go unchecked until it is mended.
            ASSERT_NE(node, nullptr) << path;
            EXPECT_TRUE(Has(*node, kind)) << path;
            EXPECT_TRUE(node->ActiveSelf()) << path << " is shown in the template";
        }
    }
}

TEST_F(TemplatesTest, LayersAndTheBarHaveTheGeometryThePopupsPlaceThemBy) {
    // Each call adds a new copy under the canvas and leaves it there, which keeps the returned
    // reference valid for the rest of the test.
    const auto rectOf = [&](const char* path) -> const engine::ui::RectTransform& {
        engine::Node& copy = World().Instantiate(*ResMgr::GetPrefab(path), canvas);
        return *engine::ui::RectTransform::Of(copy);
    };
    // The toast layer and the alert cover the host: the toast's place is
    // a quarter of the layer's height, and the alert's backdrop takes taps.
    EXPECT_FLOAT_EQ(rectOf("Pub_UI/toastMenu").Size().y, 1334.0f);
    EXPECT_FLOAT_EQ(rectOf("Pub_UI/Alert").Size().y, 1334.0f);
    // The bar has a fixed height with a centred anchor and pivot, short
    // enough to be out of sight 200 above its resting place.
    const auto& bar = rectOf("Pub_UI/Pub_top");
    // With both anchors on one point the bar does not stretch with its parent, so its size is the
    // fixed one from the template.
    EXPECT_EQ(bar.AnchorMin(), bar.AnchorMax());
    EXPECT_EQ(bar.Pivot(), (engine::Vec2{0.5f, 0.5f}));
    // A centred bar of height 200 reaches 100 above and 100 below its resting centre. Moved up by
    // 200, its lower edge is at +100, so it has just cleared the space it rested in.
    EXPECT_LE(bar.Size().y, 200.0f);
}

}  // namespace
}  // namespace popups_test
