#pragma once
// Small pictures shared by several sheets. Each one is drawn in a 100 x 100
// box centred on the origin; MotifScope places and scales it.

#include "tools/artgen/Colour.h"

#include <cairo.h>

namespace artgen {

class MotifScope {
public:
    MotifScope(cairo_t* cr, double cx, double cy, double size, double turn = 0.0);
    ~MotifScope();
    MotifScope(const MotifScope&) = delete;
    MotifScope& operator=(const MotifScope&) = delete;

private:
    cairo_t* cr_;
};

namespace motif {

// Currencies and rewards.
void Heart(cairo_t* cr, Colour base = palette::Red);
void Coin(cairo_t* cr);
void Gem(cairo_t* cr, Colour base = palette::Sky);
void Ticket(cairo_t* cr);
void Star(cairo_t* cr, Colour base = palette::Yellow);
void StarSlot(cairo_t* cr);  // the empty star: a recessed shape
void GiftBox(cairo_t* cr, bool opened);
void Envelope(cairo_t* cr, bool opened);
void Padlock(cairo_t* cr, Colour base = palette::Gold);

// Props.
void Hammer(cairo_t* cr);
void Bomb(cairo_t* cr, Colour base = Hex(0x4a4e69));
void ColourBall(cairo_t* cr);
void ShuffleArrows(cairo_t* cr);
void Shield(cairo_t* cr);
void Ball(cairo_t* cr, Colour base = palette::Sky);
void FireBall(cairo_t* cr);
void Lightning(cairo_t* cr, Colour base = palette::Yellow);
void Bulb(cairo_t* cr);
void Badge(cairo_t* cr, const char* text, Colour base);  // a round sticker with a number

// Interface glyphs: white pictures with a dark outline, drawn over a
// coloured button or alone.
void User(cairo_t* cr);
void Gear(cairo_t* cr);
void Feedback(cairo_t* cr);
void Share(cairo_t* cr);
void Bag(cairo_t* cr);
void Menu(cairo_t* cr);
void Note(cairo_t* cr);
void Speaker(cairo_t* cr);
void Vibrate(cairo_t* cr);
void Mic(cairo_t* cr);
void Door(cairo_t* cr);
void Trophy(cairo_t* cr);
void Shop(cairo_t* cr);
void Gamepad(cairo_t* cr);
void Clock(cairo_t* cr);
void Pencil(cairo_t* cr);
void Copy(cairo_t* cr);
void Tick(cairo_t* cr, Colour base = palette::White);
void Cross(cairo_t* cr, Colour base = palette::White);
void ArrowLeft(cairo_t* cr);
void PauseBars(cairo_t* cr);
void Plus(cairo_t* cr);
void Question(cairo_t* cr);
void Pointer(cairo_t* cr);  // the tutorial's pointing hand
void Pin(cairo_t* cr);

// Match-3 candies: the five colours (0 blue, 1 green, 2 orange, 3 purple,
// 4 red), each with its own shape so colours never have to be told apart
// by hue alone; then the specials and the target block.
void Candy(cairo_t* cr, int colour);
constexpr int kCandyColours = 5;
void StripedCandy(cairo_t* cr, bool horizontal);
void WrappedCandy(cairo_t* cr);
void Acorn(cairo_t* cr);

// Fruits for link-up tiles, kinds 1 to 10.
void Fruit(cairo_t* cr, int kind);
constexpr int kFruitKinds = 10;

// Farm pictures for tile-stack cards, kinds 1 to 16.
void CardPicture(cairo_t* cr, int kind);
constexpr int kCardKinds = 16;

}  // namespace motif
}  // namespace artgen
