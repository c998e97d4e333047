/*
 * Shows toasts and alerts on a headless canvas and checks what is on screen and which callbacks
 * run. The first test times two overlapping toasts, the second taps alert buttons and compares a
 * log of calls, and the last swaps in templates with parts missing and expects a log entry and
 * nothing left behind. They share Copies, which reads the canvas's direct children, so a popup has
 * to be hosted on the canvas itself to be counted.
 */
#include "foundation/Notice.h"
#include "tests/popups/PopupFixture.h"

#include <vector>

namespace popups_test {
namespace {

using Quon::Kesh::Notice;

class NoticeTest : public PopupFixture {
protected:
    // A node being destroyed can still be listed among the children. It is filtered out here, or a
    // popup that has just closed would still be counted.
    std::vector<engine::Node*> Copies(const std::string& name) {
        std::vector<engine::Node*> out;
        for (engine::Node* child : canvas->Children()) {
            if (child->Name() == name && !child->IsDestroying()) out.push_back(child);
        }
        return out;
    }
};

TEST_F(NoticeTest, ToastsAreNotQueuedAndEachRemovesItself) {
    Notice::ShowToast(canvas, "one");
    Notice::ShowToast(canvas, "two");
    Frames(1);
    const auto toasts = Copies("toastMenu");
    ASSERT_EQ(toasts.size(), 2u) << "both show at once";
    for (engine::Node* toast : toasts) {
        const engine::Node& tip = *toast->Find("toastTip");
        EXPECT_FLOAT_EQ(tip.LocalPosition().y, -0.25f * 1334.0f) << "both at the same place";
        EXPECT_FLOAT_EQ(tip.LocalScale().x, 0.1f);
    }
    EXPECT_EQ(TextAt(*toasts[1], "toastTip/Text"), "two");
    // The two waits bracket the end of the toast: 1.68 s is just short of 1.7 s, and 1.68 + 0.04 =
    // 1.72 s is just past it. If the toast's timing changes, both must move.
    Seconds(1.68f);
    EXPECT_EQ(Copies("toastMenu").size(), 2u);
    Seconds(0.04f);
    EXPECT_TRUE(Copies("toastMenu").empty()) << "gone about 1.7 s after it started";
}

TEST_F(NoticeTest, AlertButtonsCallOnlyTheirOwnCallback) {
    struct Case {
        const char* name;
        std::function<void(engine::Node*, std::vector<std::string>&)> show;
        std::vector<std::string> presses;
        std::vector<std::string> calls;
        bool alertStays;
    };
    // The returned callback holds a reference to the vector and a copy of the text pointer, so the
    // vector must outlive any alert that can still call it. The loop below destroys leftover
    // alerts while its local vector is still in scope.
    const auto log = [](std::vector<std::string>& calls, const char* what) {
        return [&calls, what] { calls.push_back(what); };
    };
    const std::vector<Case> cases = {
        {"one button closes, then calls",
         [&](engine::Node* host, auto& calls) { Notice::ShowOneButtonAlert(host, "t", "c", Notice::Call(log(calls, "ok"))); },
         {"Button_oneButton"}, {"ok"}, false},
        {"one button with the alert: stays, and can be pressed again",
         [](engine::Node* host, auto& calls) {
             // A callback wrapped in AlertCall is handed the alert and leaves it open, so two taps
             // log the node's name twice. The same press with a plain Call closes the alert.
             Notice::ShowOneButtonAlert(host, "t", "c", Notice::AlertCall([&calls](engine::Node& alert) {
                 calls.push_back(alert.Name());
             }));
         },
         {"Button_oneButton", "Button_oneButton"}, {"Alert", "Alert"}, true},
        {"cancel",
         [&](engine::Node* host, auto& calls) {
             Notice::ShowTwoButtonAlert(host, "t", "c", log(calls, "cancel"), log(calls, "confirm"));
         },
         {"Button_twoButton/Button_cancel"}, {"cancel"}, false},
        {"confirm",
         [&](engine::Node* host, auto& calls) {
             Notice::ShowTwoButtonAlert(host, "t", "c", log(calls, "cancel"), log(calls, "confirm"));
         },
         {"Button_twoButton/Button_confirm"}, {"confirm"}, false},
        {"missing callbacks still close",
         [](engine::Node* host, auto&) { Notice::ShowTwoButtonAlert(host, "t", "c", nullptr, nullptr); },
         {"Button_twoButton/Button_confirm"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> calls;
        c.show(canvas, calls);
        Frames(1);
        ASSERT_EQ(Copies("Alert").size(), 1u);
        EXPECT_EQ(TextAt(*Copies("Alert")[0], "BG/title"), "t");
        EXPECT_EQ(TextAt(*Copies("Alert")[0], "BG/tipText"), "c");
        for (const std::string& press : c.presses) EXPECT_TRUE(driver.Tap("Canvas/Alert/BG/" + press)) << press;
        Frames(1);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(Copies("Alert").size(), c.alertStays ? 1u : 0u);
        // The case that stays open leaves its alert behind. Without this, the next case would find
        // two alerts and stop at the size check above.
        for (engine::Node* left : Copies("Alert")) World().Destroy(*left);
        Frames(1);
    }
}

}  // namespace
}  // namespace popups_test

namespace popups_test {
namespace {

// A notice whose template lacks a part leaves nothing on screen (no alert
// without working buttons) and throws nothing into the caller's flow.
TEST_F(NoticeTest, ADamagedTemplateIsLoggedAndLeavesNoHalfMadeCopy) {
    // A null alert or toast means the case puts no replacement in for that template.
    struct Case {
        const char* name;
        nlohmann::json alert;
        nlohmann::json toast;
        std::function<void(engine::Node*)> show;
        const char* copyName;
        const char* logged;
    };
    const nlohmann::json bareAlert = {{"name", "Alert"}, {"children", {{{"name", "BG"}}}}};
    const nlohmann::json bareToast = {{"name", "toastMenu"}};
    const std::vector<Case> cases = {
        {"toast without its text", nullptr, bareToast, [](engine::Node* host) { Notice::ShowToast(host, "x"); },
         "toastMenu", "toastTip/Text"},
        {"one-button alert without a title", bareAlert, nullptr,
         [](engine::Node* host) { Notice::ShowOneButtonAlert(host, "t", "c", Notice::Call{}); }, "Alert", "BG/title"},
        {"two-button alert without a title", bareAlert, nullptr,
         [](engine::Node* host) { Notice::ShowTwoButtonAlert(host, "t", "c", nullptr, nullptr); }, "Alert",
         "BG/title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes before the damaged templates go in, so a case starts without the one
        // installed by the case before it.
        Notice::MB::ResetProcessState();
        if (!c.alert.is_null()) Notice::MB::AlertGo = std::make_shared<const nlohmann::json>(c.alert);
        if (!c.toast.is_null()) Notice::MB::ToastGo = std::make_shared<const nlohmann::json>(c.toast);
        // Both alert cases expect the same text, BG/title. Without clearing the log, the second
        // could pass on the first one's entry.
        hw.Log().Clear();
        EXPECT_NO_THROW(c.show(canvas));
        Frames(1);
        EXPECT_TRUE(Copies(c.copyName).empty());
        EXPECT_TRUE(hw.Log().Contains(c.logged));
    }
}

}  // namespace
}  // namespace popups_test
