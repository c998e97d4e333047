/*
 * Merges mouse and touch into a single pointer and turns keys and text into engine input. Handle
 * converts an event's position to letterbox pixels, then Press, Move and Lift change held_ and
 * forward the action, so a Down is followed by exactly one Up before another Down. finger_ records
 * whether a touch owns the pointer; while it does, mouse events are kept out. SetLayout has to run
 * whenever the window's size changes, or positions are converted with old values.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

namespace engine::sdl {

void SdlInput::SetLayout(const Viewport& viewport, int drawableWidth, int drawableHeight, float pixelsPerPoint) {
    viewport_ = viewport;
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
    pixelsPerPoint_ = pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f;
}

// With 2 pixels per point and a viewport starting at x = 100, window x 80 becomes 160 - 100 = 60.
// Nothing is clamped, so a point over the left bar comes out negative.
Vec2 SdlInput::FromWindow(float x, float y) const {
    return {x * pixelsPerPoint_ - static_cast<float>(viewport_.x), y * pixelsPerPoint_ - static_cast<float>(viewport_.y)};
}

// SDL gives touch positions as fractions of the window, so they scale by the drawable size and
// pixelsPerPoint_ plays no part.
Vec2 SdlInput::FromTouch(float nx, float ny) const {
    return {nx * static_cast<float>(drawableWidth_) - static_cast<float>(viewport_.x),
            ny * static_cast<float>(drawableHeight_) - static_cast<float>(viewport_.y)};
}

void SdlInput::Press(Input& input, Vec2 p) {
    if (held_) return;
    held_ = true;
    last_ = p;
    input.Pointer(PointerAction::Down, p);
}

void SdlInput::Move(Input& input, Vec2 p) {
    if (!held_) return;
    last_ = p;
    input.Pointer(PointerAction::Move, p);
}

void SdlInput::Lift(Input& input, Vec2 p) {
    if (!held_) return;
    held_ = false;
    // Cleared on any lift, including Release, so the next finger or mouse press can take the
    // pointer.
    finger_.reset();
    last_ = p;
    input.Pointer(PointerAction::Up, p);
}

// There is no event position here, so the Up goes to the last known point.
void SdlInput::Release(Input& input) { Lift(input, last_); }

bool SdlInput::Handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive again as finger events; SDL's copies are ignored.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            if (finger_) return true;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                Press(input, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            } else {
                Lift(input, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) return false;
            Move(input, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_FINGERDOWN:
            if (held_) return true;  // single touch: later fingers are ignored
            Press(input, FromTouch(e.tfinger.x, e.tfinger.y));
            // held_ was false, so Press has just taken the pointer and this finger is its owner.
            finger_ = e.tfinger.fingerId;
            return true;
        case SDL_FINGERMOTION:
            if (finger_ && *finger_ == e.tfinger.fingerId) Move(input, FromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP:
            if (finger_ && *finger_ == e.tfinger.fingerId) Lift(input, FromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    // Key repeat is dropped, so holding the key goes back once.
                    if (e.key.repeat == 0) input.PressBack();
                    return true;
                case SDLK_BACKSPACE:
                    if (textWanted_) input.PressKey(Input::kBackspace);
                    return true;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    if (textWanted_) input.PressKey(Input::kEnter);
                    return true;
                case SDLK_v:
                    if (textWanted_ && (e.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
                        char* text = SDL_GetClipboardText();
                        if (text) input.TypeText(text);
                        // The text from SDL belongs to the caller and must go back through
                        // SDL_free.
                        SDL_free(text);
                    }
                    return true;
                default:
                    return false;
            }
        case SDL_TEXTINPUT:
            if (textWanted_) input.TypeText(e.text.text);
            return true;
        default:
            return false;
    }
}

void SdlInput::WantText(bool wanted) {
    if (wanted == textWanted_) return;
    textWanted_ = wanted;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace engine::sdl
