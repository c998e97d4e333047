// Match-3 word art: the praise words, "mission complete" and "reward time"
// that the word animations show.

#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/SpriteAtlas.h"
#include "tools/artgen/TextPainter.h"

namespace artgen {
namespace {

using namespace palette;

ArtCanvas Word(const char* text, int width, Colour top, Colour bottom) {
    constexpr int kHeight = 150;
    ArtCanvas canvas(width, kHeight);
    cairo_t* cr = canvas.Context();
    TextStyle style;
    style.family = "WenQuanYi Micro Hei";
    style.size = 96;
    style.fill = top;
    style.fillBottom = bottom;
    style.outline = White;
    style.outlineWidth = 26;
    // Dark rim first, then the white one, then the gradient letters.
    TextStyle rim = style;
    rim.outline = Mix(Darker(bottom, 0.5), Ink, 0.4);
    rim.outlineWidth = 40;
    rim.fillBottom.reset();
    rim.fill = rim.outline;
    cairo_save(cr);
    cairo_translate(cr, 0, 5);
    DrawText(cr, text, width / 2.0, kHeight / 2.0, rim, width - 40);
    cairo_restore(cr);
    DrawText(cr, text, width / 2.0, kHeight / 2.0, style, width - 40);
    DrawSparkle(cr, width - 30, 28, 14);
    DrawSparkle(cr, 26, kHeight - 30, 10);
    return canvas;
}

}  // namespace

void BuildWordSheet(AssetWriter& out) {
    SpriteAtlas atlas("Eliminate/SpriteAtlas/WordPacker");
    // Praise by score, highest first; the state names carry the same tags.
    atlas.Add("word_cjxcw", Word("超级消除王", 600, Hex(0xfff06a), Hex(0xff7a1c)));
    atlas.Add("word_jcjr", Word("精彩绝伦", 520, Hex(0xffb3f0), Hex(0xd03ad0)));
    atlas.Add("word_gdh", Word("干得好", 420, Hex(0xa8ffea), Hex(0x1cb0ff)));
    atlas.Add("word_lh", Word("厉害", 320, Hex(0xd0ff9a), Hex(0x2fb82a)));
    atlas.Add("word_wa", Word("哇", 200, Hex(0xffe0a0), Hex(0xff5a3c)));
    atlas.Add("word_wcmb", Word("完成目标", 520, Hex(0xfff06a), Hex(0xff9a1c)));
    atlas.Add("word_jlsj", Word("奖励时间", 520, Hex(0xffc0d8), Hex(0xff3d7a)));
    atlas.Write(out);
}

}  // namespace artgen
