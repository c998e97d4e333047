#pragma once
// SDL events to engine input: the left mouse button and the first finger are
// the one primary pointer (screen pixels inside the letterbox, y down),
// Escape and the Android back key are the back key, typed text and
// backspace/enter go to a focused input field, Ctrl+V pastes the clipboard.

#include "platform/core/Input.h"
#include "platform/sdl/Letterbox.h"

#include <cstdint>
#include <optional>

union SDL_Event;

namespace engine::sdl {

class SdlInput {
public:
    // Where the screen sits in the window: the letterbox in drawable pixels,
    // and drawable pixels per window coordinate (above 1 on high-DPI screens).
    void SetLayout(const Viewport& viewport, int drawableWidth, int drawableHeight, float pixelsPerPoint);

    // Feeds one event to `input`; false when the event is not input.
    bool Handle(const SDL_Event& event, Input& input);
    // Lets go of a held pointer (the window lost focus mid-press).
    void Release(Input& input);

    // Whether typed text is wanted (an input field has focus); starts and
    // stops SDL's text input on a change.
    void WantText(bool wanted);
    bool TextWanted() const { return textWanted_; }

    bool PointerHeld() const { return held_; }

private:
    Vec2 FromWindow(float x, float y) const;
    Vec2 FromTouch(float nx, float ny) const;
    void Press(Input& input, Vec2 p);
    void Move(Input& input, Vec2 p);
    void Lift(Input& input, Vec2 p);

    Viewport viewport_{0, 0, kPhoneWidth, kPhoneHeight};
    int drawableWidth_ = kPhoneWidth;
    int drawableHeight_ = kPhoneHeight;
    float pixelsPerPoint_ = 1.0f;
    bool held_ = false;
    std::optional<int64_t> finger_;  // the finger that holds the pointer
    Vec2 last_;
    bool textWanted_ = false;
};

}  // namespace engine::sdl
