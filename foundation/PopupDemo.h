#pragma once
// The scene "PopupDemo": the shared popups all on screen at once for a
// picture — a toast queue, a one-button and a two-button alert, and the
// reward popup flying icons from three reward slots into its totals. Not
// part of the product's scene flow.

#include "platform/core/Component.h"

namespace engine {
class World;
}

class PopupDemo : public engine::Component {
public:
    static constexpr const char* kSceneName = "PopupDemo";
    // Seconds after the start at which the popups are all in view.
    static constexpr float kPictureTime = 1.5f;

    static void Register(engine::World& world);

    void Start() override;

private:
    void ShowAward();
};
