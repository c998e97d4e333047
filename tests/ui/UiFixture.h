#pragma once
// A headless world with the UI types registered and one overlay canvas
// (reference 750 x 1334, matching width) on a 750 x 1334 screen, plus small
// builders for rect nodes.

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

#include "tests/support/HeadlessWorld.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace kesh::test {

class UiTest : public ::testing::Test {
public:
    UiTest() : driver(hw.World()) {
        engine::ui::RegisterComponents();
        canvas = &MakeCanvas("Canvas", 0);
    }

    engine::World& World() { return hw.World(); }

    engine::Node& MakeCanvas(const std::string& name, int sortOrder) {
        engine::Node& root = World().CreateRoot(name);
        auto& c = root.AddComponent<engine::ui::Canvas>();
        c.SetSortOrder(sortOrder);
        root.AddComponent<engine::ui::CanvasScaler>();
        return root;
    }

    // A rect node (centre anchors) of `size` at `anchored` under `parent`.
    engine::Node& MakeRect(engine::Node& parent, const std::string& name, engine::Vec2 size,
                           engine::Vec2 anchored = {}) {
        engine::Node& node = parent.AddChild(name);
        auto& rect = engine::ui::RectTransform::Ensure(node);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(anchored);
        return node;
    }

    // A rect node with an image: something a tap can land on.
    engine::Node& MakeImage(engine::Node& parent, const std::string& name, engine::Vec2 size,
                            engine::Vec2 anchored = {}) {
        engine::Node& node = MakeRect(parent, name, size, anchored);
        node.AddComponent<engine::ui::Image>();
        return node;
    }

    void Frames(int n) { hw.Frames(n); }

    HeadlessWorld hw;
    UiDriver driver;
    engine::Node* canvas = nullptr;
};

}  // namespace kesh::test
