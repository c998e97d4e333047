// SDL events as engine input: one primary pointer from the mouse or the
// first finger, inside the letterbox; back key; text for focused fields.
#include "platform/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Input;
using engine::PointerAction;

// SDL_Event is a union, so the type decides whether the motion or the button member carries the
// position. The which argument tells a real mouse from the copy SDL makes of a touch, marked
// SDL_TOUCH_MOUSEID.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Finger positions are fractions of the window from 0 to 1, where mouse positions are whole window
// units, so the two take different routes to letterbox pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

struct Seen {
    PointerAction action;
    float x, y;
};

// The events are handed over first and read after BeginFrame, as the game would see them in its
// next frame. The Input is new on each call but the translator belongs to the caller, so a press
// left held would carry into the next call.
std::vector<Seen> Feed(engine::sdl::SdlInput& translator, const std::vector<SDL_Event>& events) {
    Input input;
    for (const SDL_Event& e : events) translator.Handle(e, input);
    input.BeginFrame();
    std::vector<Seen> out;
    for (const auto& p : input.PointerEvents()) out.push_back({p.action, p.position.x, p.position.y});
    return out;
}

TEST(SdlInputTest, PointerEventsInLetterboxPixels) {
    // A 900 x 800 window of 2x pixels: the letterbox starts 225 pixels in.
    engine::sdl::SdlInput translator;
    // A mouse position is doubled and then moved by the bars: x 200 becomes 200 * 2 - 225 = 175,
    // and y 100 becomes 200. A finger is scaled by the 900 x 800 pixels instead: 0.5 gives 0.5 *
    // 900 - 225 = 225 across and 400 down.
    translator.SetLayout({225, 0, 450, 800}, 900, 800, 2.0f);
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<Seen> expected;
    };
    const Case cases[] = {
        {"a click",
         {Mouse(SDL_MOUSEBUTTONDOWN, 200, 100), Mouse(SDL_MOUSEMOTION, 210, 110), Mouse(SDL_MOUSEBUTTONUP, 210, 110)},
         {{PointerAction::Down, 175, 200}, {PointerAction::Move, 195, 220}, {PointerAction::Up, 195, 220}}},
        {"hovering without a press is no pointer event", {Mouse(SDL_MOUSEMOTION, 10, 10)}, {}},
        {"SDL's mouse copy of a touch is ignored",
         {Mouse(SDL_MOUSEBUTTONDOWN, 200, 100, SDL_TOUCH_MOUSEID)}, {}},
        {"the first finger is the pointer, a second one is ignored",
         {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f),
          Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f), Finger(SDL_FINGERUP, 2, 0.2f, 0.2f),
          Finger(SDL_FINGERUP, 1, 0.5f, 0.25f)},
         {{PointerAction::Down, 225, 400}, {PointerAction::Up, 225, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto seen = Feed(translator, c.events);
        // The sizes have to match before the loop below indexes both lists, hence ASSERT and not
        // EXPECT.
        ASSERT_EQ(seen.size(), c.expected.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].action, c.expected[i].action) << i;
            EXPECT_FLOAT_EQ(seen[i].x, c.expected[i].x) << i;
            EXPECT_FLOAT_EQ(seen[i].y, c.expected[i].y) << i;
        }
        // One translator serves all the cases, so each has to end with the pointer let go, also
        // those whose press was ignored.
        EXPECT_FALSE(translator.PointerHeld());
    }
}

TEST(SdlInputTest, ReleaseLetsGoOfAHeldPointer) {
    engine::sdl::SdlInput translator;
    Input input;
    // No layout has been set, and the position comes through unchanged as (40, 50).
    translator.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 40, 50), input);
    // Release ends a press that gets no button-up from SDL. It sends an Up at the last known
    // position, so the game doesn't see the button stay down.
    translator.Release(input);
    translator.Release(input);  // nothing held any more
    input.BeginFrame();
    ASSERT_EQ(input.PointerEvents().size(), 2u);
    EXPECT_EQ(input.PointerEvents()[1].action, PointerAction::Up);
    EXPECT_EQ(input.PointerEvents()[1].position, (engine::Vec2{40, 50}));
    EXPECT_FALSE(input.PrimaryButton());
}

TEST(SdlInputTest, KeysGoToTheBackKeyAndToAFocusedField) {
    engine::sdl::SdlInput translator;
    Input input;
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // SDL delivers typed text as UTF-8 in a fixed array inside the event. This string takes four
    // bytes and a terminator: three for the first character and one for the second.
    SDL_strlcpy(typed.text.text, "好a", sizeof(typed.text.text));

    // Without a focused field, typing goes nowhere; Escape is the back key.
    for (const SDL_Event& e : {Key(SDLK_ESCAPE), Key(SDLK_BACKSPACE), typed}) translator.Handle(e, input);
    input.BeginFrame();
    EXPECT_TRUE(input.BackPressed());
    EXPECT_TRUE(input.KeysPressed().empty());
    EXPECT_TRUE(input.TypedText().empty());

    // From here on a field counts as focused, so the same text and Backspace that were dropped
    // above now get through.
    translator.WantText(true);
    for (const SDL_Event& e : {typed, Key(SDLK_BACKSPACE), Key(SDLK_RETURN)}) translator.Handle(e, input);
    // Starting the next frame also drops the Escape press of the one before, which is why
    // BackPressed is false again.
    input.BeginFrame();
    EXPECT_FALSE(input.BackPressed());
    EXPECT_EQ(input.TypedText(), "好a");
    EXPECT_EQ(input.KeysPressed(), (std::vector<int>{Input::kBackspace, Input::kEnter}));
    translator.WantText(false);
}

}  // namespace
