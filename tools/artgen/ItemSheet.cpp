/*
 * Builds the item sheet by pairing sprite names with lambdas that paint motifs. IconCanvas runs
 * each lambda on a fresh 128-pixel canvas, the atlas collects the results, and they are written
 * out once at the end. Scopes opened in a lambda nest in the one IconCanvas holds, so their
 * numbers are motif units.
 */
#include "tools/artgen/IconCanvas.h"
#include "tools/artgen/Motifs.h"
#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/SpriteAtlas.h"

namespace artgen {
namespace {

constexpr int kIcon = 128;

// A prop picture with a small number sticker in its lower right corner.
void WithCorner(cairo_t* cr, const char* text, Colour colour) {
    // The disc's radius becomes 44 * 0.42 = 18.5, so it reaches 48.5 and stays inside the box edge
    // at 50.
    MotifScope corner(cr, 30, 30, 42);
    motif::Badge(cr, text, colour);
}

}  // namespace

void BuildItemSheet(AssetWriter& out) {
    using namespace palette;
    SpriteAtlas atlas("Sprite/SpriteAtlas/ItemPacker");
    auto add = [&](const char* name, const std::function<void(cairo_t*)>& draw) {
        atlas.Add(name, IconCanvas(kIcon, draw));
    };

    add("itemIcon_heart", [](cairo_t* c) { motif::Heart(c); });
    add("itemIcon_coin", [](cairo_t* c) { motif::Coin(c); });
    add("itemIcon_diamond", [](cairo_t* c) { motif::Gem(c); });
    add("itemIcon_challengeVouchers", [](cairo_t* c) { motif::Ticket(c); });

    add("item_step3", [](cairo_t* c) { motif::Badge(c, "+3", Green); });
    add("item_hammer", [](cairo_t* c) { motif::Hammer(c); });
    add("item_bomb9", [](cairo_t* c) {
        motif::Bomb(c);
        // A 3 x 3 grid on the bomb says what it clears.
        SetColour(c, WithAlpha(White, 0.85));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                // Steps of 13 leave 3 units between 10-unit cells; the grid spans x = -22 to 14,
                // centred on the bomb's middle at -4.
                RoundedRectPath(c, -22 + col * 13, -6 + row * 13, 10, 10, 2);
                cairo_fill(c);
            }
    });
    add("item_bombmeg", [](cairo_t* c) {
        motif::ColourBall(c);
        MotifScope wand(c, 24, -24, 46);
        motif::Star(c, Yellow);
    });
    add("item_swap", [](cairo_t* c) { motif::ShuffleArrows(c); });
    add("item_invincible", [](cairo_t* c) { motif::Shield(c); });
    add("item_10balls", [](cairo_t* c) {
        {
            // The braces end each scope before the next begins. Nested in this one, the second
            // ball would land at -20 + 20 * 0.56 = -8.8 and shrink again.
            MotifScope left(c, -20, 6, 56);
            motif::Ball(c, Sky);
        }
        {
            MotifScope right(c, 20, 6, 56);
            motif::Ball(c, Pink);
        }
        {
            MotifScope top(c, 0, -22, 56);
            motif::Ball(c, Green);
        }
        WithCorner(c, "10", Orange);
    });
    add("item_strive", [](cairo_t* c) { motif::FireBall(c); });
    add("itemIcon_forcelink", [](cairo_t* c) { motif::Lightning(c); });
    add("itemIcon_omen", [](cairo_t* c) { motif::Bulb(c); });

    add("gift_unlocked", [](cairo_t* c) { motif::GiftBox(c, true); });
    add("gift_lock", [](cairo_t* c) { motif::GiftBox(c, false); });
    add("mail_unlocked", [](cairo_t* c) { motif::Envelope(c, true); });
    add("mail_lock", [](cairo_t* c) { motif::Envelope(c, false); });

    atlas.Write(out);
}

}  // namespace artgen
