#pragma once
// A headless world on a 750 x 1334 screen with one overlay canvas "Canvas",
// the game-server client on a scripted transport, and the process state of a
// fresh app (reset by the headless world).

#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/MusicMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/services/FakeHttpTransport.h"
#include "platform/services/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace popups_test {

class PopupFixture : public ::testing::Test {
protected:
    PopupFixture() : driver(hw.World()) {
        engine::Settings::Set("/server/release_url", "https://game.example.com");
        auto transport = std::make_unique<engine::FakeHttpTransport>();
        fake = transport.get();
        Quon::Kesh::Net::UseTransport(std::move(transport));
        canvas = &MakeCanvas("Canvas", 0);
    }
    engine::World& World() { return hw.World(); }

    engine::Node& MakeCanvas(const std::string& name, int sortOrder) {
        engine::Node& root = World().CreateRoot(name);
        root.AddComponent<engine::ui::Canvas>().SetSortOrder(sortOrder);
        root.AddComponent<engine::ui::CanvasScaler>();
        return root;
    }

    void Frames(int n) { hw.Frames(n); }
    void Seconds(float s) { hw.Seconds(s); }

    // Runs frames until `done` holds; the frames it took, or -1 after `limit`.
    template <typename Pred>
    int FramesUntil(Pred done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }

    // The text of the label at `path` under `from` ("" when there is none).
    static std::string TextAt(const engine::Node& from, const std::string& path) {
        const engine::Node* node = from.Find(path);
        const auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->GetText() : std::string();
    }

    // Answers the first pending request to `urlPart` and delivers it.
    void Reply(const std::string& urlPart, const std::string& body) {
        auto index = fake->FindPending(urlPart);
        ASSERT_TRUE(index.has_value()) << "no pending request to " << urlPart;
        fake->Answer(*index, 200, body);
        Frames(1);
    }

    kesh::test::HeadlessWorld hw;
    kesh::test::UiDriver driver;
    engine::FakeHttpTransport* fake = nullptr;  // owned by the client
    engine::Node* canvas = nullptr;
};

}  // namespace popups_test
