// Every lobby and login template, as authored at 750 x 1334: each text fits its
// rect at its font size, nothing sticks out of the panel it sits on (unless
// marked as overhanging) and no two buttons overlap. Templates added to these
// folders later are held to the same rules.

#include "tests/hall/HallFixture.h"

#include "platform/assets/Resources.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Overhang.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiWalk.h"

#include <algorithm>
#include <filesystem>

using hall_test::HallFixture;
using engine::Node;
using engine::ui::Rect;
using engine::ui::RectTransform;

namespace {

constexpr float kSlack = 1.0f;        // units
constexpr float kFrameStroke = 6.0f;  // units the frames' outlines take

// Template paths ("Pub_Hall/levelMenu") of every JSON file in the lobby and login folders.
std::vector<std::string> Templates() {
    const auto assets = kesh::test::HeadlessWorld::SourceDir() / "assets";
    std::vector<std::string> out;
    for (const char* folder : {"Pub_Hall", "Pub_Hall/Islands", "Pub_login", "Pub_UI", "Hall/UI", "Hall/Prefabs",
                               "Hall/prefabs"}) {
        for (const auto& entry : std::filesystem::directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".json") continue;
            out.push_back(std::string(folder) + "/" + entry.path().stem().string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string PathIn(const Node& node, const Node& root) {
    std::string path = node.Name();
    for (const Node* n = node.Parent(); n && n != root.Parent(); n = n->Parent()) path = n->Name() + "/" + path;
    return path;
}

// Shown when the template's root is shown.
bool ShownIn(const Node& node, const Node& root) {
    for (const Node* n = &node; n && n != root.Parent(); n = n->Parent()) {
        if (!n->ActiveSelf()) return false;
    }
    return true;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.XMin() >= outer.XMin() - kSlack && inner.XMax() <= outer.XMax() + kSlack &&
           inner.YMin() >= outer.YMin() - kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

std::string Describe(const Rect& r) {
    return "[" + std::to_string(static_cast<int>(r.XMin())) + "," + std::to_string(static_cast<int>(r.YMin())) +
           " .. " + std::to_string(static_cast<int>(r.XMax())) + "," + std::to_string(static_cast<int>(r.YMax())) + "]";
}

// The world bounds of a text's glyphs (its rect when it has none).
Rect InkOf(engine::ui::Text& text) {
    const RectTransform& rect = text.GetRectTransform();
    const Rect local = rect.GetRect();
    const Rect world = rect.WorldRect();
    const auto& glyphs = text.Layout().glyphs;
    if (glyphs.empty() || local.width <= 0 || local.height <= 0) return world;
    engine::Vec2 min = glyphs.front().min, max = glyphs.front().max;
    for (const auto& g : glyphs) {
        min = {std::min(min.x, g.min.x), std::min(min.y, g.min.y)};
        max = {std::max(max.x, g.max.x), std::max(max.y, g.max.y)};
    }
    const float sx = world.width / local.width, sy = world.height / local.height;
    const auto map = [&](engine::Vec2 p) {
        return engine::Vec2{world.x + (p.x - local.x) * sx, world.y + (p.y - local.y) * sy};
    };
    return Rect::MinMax(map(min), map(max));
}

// What a node draws, in world space: a text's ink, an image's rect.
std::optional<Rect> DrawnRect(Node& node) {
    if (auto* text = node.GetComponent<engine::ui::Text>()) {
        if (text->GetText().empty()) return std::nullopt;
        return InkOf(*text);
    }
    if (node.GetComponent<engine::ui::Image>()) {
        if (const auto* rect = RectTransform::Of(node)) return rect->WorldRect();
    }
    return std::nullopt;
}

bool PlacedByLayout(const Node& node) {
    const Node* parent = node.Parent();
    return parent && (parent->GetComponent<engine::ui::HorizontalLayoutGroup>() ||
                      parent->GetComponent<engine::ui::VerticalLayoutGroup>() ||
                      parent->GetComponent<engine::ui::GridLayoutGroup>());
}

// The nearest panel (a sliced image: a frame, a card, a bar) above `node`, or null when it is
// clipped by a mask, placed by a layout group at run time or marked as
// overhanging.
Node* PanelOf(Node& node, const Node& root) {
    if (node.GetComponent<engine::ui::Overhang>()) return nullptr;
    if (PlacedByLayout(node)) return nullptr;
    for (Node* n = node.Parent(); n && n != root.Parent(); n = n->Parent()) {
        if (n->GetComponent<engine::ui::RectMask>() || n->GetComponent<engine::ui::Overhang>()) return nullptr;
        const auto* image = n->GetComponent<engine::ui::Image>();
        const auto* rect = RectTransform::Of(*n);
        if (image && image->GetType() == engine::ui::Image::Type::Sliced && rect && rect->Size().x > 0 &&
            rect->Size().y > 0) {
            return n;
        }
    }
    return nullptr;
}

class TemplateLayoutTest : public HallFixture {
protected:
    Node& Make(const std::string& path) {
        engine::World& world = hw_.World();
        if (!host_) {
            host_ = &world.CreateRoot("Host");
            host_->SetActive(false);  // instantiate without waking the screens' components
            auto& canvas = host_->AddComponent<engine::ui::Canvas>();
            host_->AddComponent<engine::ui::CanvasScaler>();
            RectTransform::Ensure(*host_).SetDrivenBy(&canvas);
        }
        Node* made = engine::InstantiateTemplate(world, path, host_);
        EXPECT_NE(made, nullptr) << path;
        engine::ui::SyncAllRects(world);  // anchoring, top-down, as the UI pass does
        return *made;
    }

    // Nodes of the template that show with it.
    static std::vector<Node*> Shown(Node& root) {
        std::vector<Node*> out;
        const auto visit = [&](const auto& self, Node& node) -> void {
            if (!ShownIn(node, root)) return;
            out.push_back(&node);
            for (Node* child : node.Children()) self(self, *child);
        };
        visit(visit, root);
        return out;
    }

    Node* host_ = nullptr;
};

TEST_F(TemplateLayoutTest, EveryTextFitsItsRectAtItsFontSize) {
    for (const std::string& path : Templates()) {
        Node& root = Make(path);
        for (auto* text : root.GetComponentsInChildren<engine::ui::Text>(true)) {
            Node& node = text->GetNode();
            if (text->GetText().empty() || node.GetComponent<engine::ui::ContentSizeFitter>()) continue;
            const Rect rect = text->GetRectTransform().GetRect();
            const engine::Vec2 size = text->Layout().size;
            EXPECT_LE(size.y, rect.height + kSlack)
                << path << ": " << PathIn(node, root) << " needs " << size.y << " of " << rect.height
                << " units of height for \"" << text->GetText() << "\"";
            if (!text->Wrap()) {
                EXPECT_LE(size.x, rect.width + kSlack)
                    << path << ": " << PathIn(node, root) << " needs " << size.x << " of " << rect.width
                    << " units of width for \"" << text->GetText() << "\"";
            }
        }
    }
}

TEST_F(TemplateLayoutTest, NothingSticksOutOfItsPanelUnlessMarked) {
    for (const std::string& path : Templates()) {
        Node& root = Make(path);
        for (Node* node : Shown(root)) {
            Node* panel = PanelOf(*node, root);
            if (!panel) continue;
            const auto drawn = DrawnRect(*node);
            const auto* panelRect = RectTransform::Of(*panel);
            if (!drawn || !panelRect) continue;
            // Text keeps off the frame's outline as well.
            Rect area = panelRect->WorldRect();
            if (node->GetComponent<engine::ui::Text>()) {
                area = {area.x + kFrameStroke, area.y + kFrameStroke, area.width - 2 * kFrameStroke,
                        area.height - 2 * kFrameStroke};
            }
            EXPECT_TRUE(Inside(*drawn, area))
                << path << ": " << PathIn(*node, root) << " " << Describe(*drawn) << " sticks out of "
                << PathIn(*panel, root) << " " << Describe(area);
        }
    }
}

TEST_F(TemplateLayoutTest, NoTwoButtonsOverlap) {
    // Rows that are alternatives: the code shows one of them at a time.
    const std::vector<std::pair<std::string, std::string>> alternatives = {
        {"Button_oneButton", "Button_twoButton"}};
    const auto alternative = [&](const Node& a, const Node& b) {
        for (const auto& [x, y] : alternatives) {
            const bool ab = (a.Name() == x && b.Parent()->Name() == y) || (b.Name() == x && a.Parent()->Name() == y);
            if (ab) return true;
        }
        return false;
    };
    for (const std::string& path : Templates()) {
        Node& root = Make(path);
        std::vector<Node*> buttons;
        for (Node* node : Shown(root)) {
            // Buttons a layout group places sit where it puts them at run time.
            if (node->GetComponent<engine::ui::Button>() && RectTransform::Of(*node) && !PlacedByLayout(*node)) {
                buttons.push_back(node);
            }
        }
        for (size_t i = 0; i < buttons.size(); ++i) {
            for (size_t k = i + 1; k < buttons.size(); ++k) {
                if (buttons[k]->IsChildOf(*buttons[i]) || buttons[i]->IsChildOf(*buttons[k])) continue;
                if (alternative(*buttons[i], *buttons[k])) continue;
                const Rect a = RectTransform::Of(*buttons[i])->WorldRect();
                const Rect b = RectTransform::Of(*buttons[k])->WorldRect();
                const float w = std::min(a.XMax(), b.XMax()) - std::max(a.XMin(), b.XMin());
                const float h = std::min(a.YMax(), b.YMax()) - std::max(a.YMin(), b.YMin());
                EXPECT_FALSE(w > kSlack && h > kSlack)
                    << path << ": " << PathIn(*buttons[i], root) << " " << Describe(a) << " overlaps "
                    << PathIn(*buttons[k], root) << " " << Describe(b);
            }
        }
    }
}

}  // namespace

namespace {

// A bordered frame: a shown sliced image whose sprite has a border.
bool IsFrame(const Node& node) {
    const auto* image = node.GetComponent<engine::ui::Image>();
    return image && image->GetType() == engine::ui::Image::Type::Sliced && image->GetColor().a > 0.0f &&
           image->GetSprite() && !image->GetSprite()->border.IsZero();
}

TEST_F(TemplateLayoutTest, MasksClipInsideTheFrameTheyShowIn) {
    // A mask clips at its own rect: on a bordered frame (or flush with the
    // frame above it) the content would draw over the frame's border.
    for (const std::string& path : Templates()) {
        Node& root = Make(path);
        for (auto* mask : root.GetComponentsInChildren<engine::ui::RectMask>(true)) {
            Node& node = mask->GetNode();
            EXPECT_FALSE(IsFrame(node)) << path << ": " << PathIn(node, root)
                                        << " masks on its own frame: put the frame on a node above";
            Node* frame = node.Parent();
            if (!frame || !IsFrame(*frame) || !RectTransform::Of(node)) continue;
            const Rect inner = RectTransform::Of(node)->WorldRect();
            const Rect outer = RectTransform::Of(*frame)->WorldRect();
            const Rect inset{outer.x + kFrameStroke, outer.y + kFrameStroke, outer.width - 2 * kFrameStroke,
                             outer.height - 2 * kFrameStroke};
            EXPECT_TRUE(Inside(inner, inset)) << path << ": " << PathIn(node, root) << " " << Describe(inner)
                                              << " reaches over the border of " << PathIn(*frame, root);
        }
    }
}

}  // namespace
