#pragma once
// Input state written by the front end (or by tests) and read by the event
// system and by code that polls the primary button. Positions are screen
// pixels with y pointing down.

#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace engine {

enum class PointerAction { Down, Move, Up };

struct PointerEvent {
    PointerAction action;
    Vec2 position;
};

class Input {
public:
    // Front end side.
    void Pointer(PointerAction action, Vec2 position);
    void PressBack() { backPending_ = true; }
    void TypeText(const std::string& utf8) { textPending_ += utf8; }
    void PressKey(int key) { keysPending_.push_back(key); }

    // Called once per frame before the input systems run.
    void BeginFrame();

    // Reader side.
    const std::vector<PointerEvent>& PointerEvents() const { return events_; }
    bool PrimaryButton() const { return primaryDown_; }
    bool PrimaryButtonDown() const { return pressedThisFrame_; }
    bool PrimaryButtonUp() const { return releasedThisFrame_; }
    Vec2 PointerPosition() const { return position_; }
    bool BackPressed() const { return back_; }
    const std::string& TypedText() const { return text_; }
    const std::vector<int>& KeysPressed() const { return keys_; }

    // Special keys reported through PressKey.
    static constexpr int kBackspace = 8;
    static constexpr int kEnter = 13;

private:
    std::vector<PointerEvent> pending_, events_;
    std::vector<int> keysPending_, keys_;
    std::string textPending_, text_;
    Vec2 position_;
    bool primaryDown_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool backPending_ = false;
    bool back_ = false;
};

// The size of the screen in pixels (the window, or the headless canvas).
struct Screen {
    int width = 750;
    int height = 1334;
};

}  // namespace engine
