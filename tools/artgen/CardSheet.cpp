// Tile-stack cards: one card per kind 1 to 16 and the seven-slot bar.

#include "tools/artgen/Motifs.h"
#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/SpriteAtlas.h"

#include <fmt/format.h>

namespace artgen {
namespace {

using namespace palette;

constexpr int kCardW = 88;  // slots on the bar are 90 units apart
constexpr int kCardH = 96;

ArtCanvas Card(int kind) {
    ArtCanvas canvas(kCardW, kCardH);
    cairo_t* cr = canvas.Context();
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 4, 10, 80, 82, 14); }, {Hex(0x57b846), 4, true, false});
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 4, 4, 80, 76, 14); }, {Hex(0xfffbea), 4, false, true, 0.2, 0.05});
    MotifScope scope(cr, 44, 42, 66);
    motif::CardPicture(cr, kind);
    return canvas;
}

ArtCanvas SlotBar() {
    // 9-slice: the rounded ends stay, the middle stretches to seven slots.
    ArtCanvas canvas(120, 120);
    cairo_t* cr = canvas.Context();
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 6, 6, 108, 104, 30); }, {Hex(0x8a5a2b), 6, true, false, 0.25, 0.2});
    cairo_new_path(cr);
    RoundedRectPath(cr, 18, 18, 84, 80, 20);
    FillVertical(cr, Hex(0x5c3a1a), Hex(0x7a4e27));
    return canvas;
}

}  // namespace

void BuildCardSheet(AssetWriter& out) {
    SpriteAtlas atlas("Sheep/SpriteAtlas/CardPacker");
    for (int kind = 1; kind <= motif::kCardKinds; ++kind) atlas.Add(fmt::format("card_{}", kind), Card(kind));
    atlas.Add("card_slot_bar", SlotBar(), {40, 40, 40, 40});
    atlas.Write(out);
}

}  // namespace artgen
