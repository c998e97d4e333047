/*
 * Lays out a string with Pango, turns it into a Cairo path centred on a point, and paints outline
 * then fill. The drawing state is restored at the end, so the shift and scale stay local to one
 * call.
 */
#include "tools/artgen/TextPainter.h"

#include "tools/artgen/Painter.h"

#include <pango/pangocairo.h>

#include <memory>
#include <string>

namespace artgen {
namespace {

struct GObjectDeleter {
    void operator()(void* object) const { g_object_unref(object); }
};
struct FontDeleter {
    void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};

}  // namespace

void DrawText(cairo_t* cr, std::string_view utf8, double cx, double cy, const TextStyle& style,
              double maxWidth) {
    std::unique_ptr<PangoLayout, GObjectDeleter> layout(pango_cairo_create_layout(cr));
    std::unique_ptr<PangoFontDescription, FontDeleter> font(pango_font_description_new());
    pango_font_description_set_family(font.get(), style.family);
    pango_font_description_set_weight(font.get(), style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Absolute size is in Pango units per pixel, not points, so the result does not depend on font
    // resolution.
    pango_font_description_set_absolute_size(font.get(), style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));

    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
    double scale = 1.0;
    // Shrinks but never enlarges: ink 200 wide with maxWidth 100 gives 0.5.
    if (maxWidth > 0 && ink.width > maxWidth) scale = maxWidth / ink.width;

    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    // Centre on the ink box so digits sit in the middle of badges.
    cairo_translate(cr, -(ink.x + ink.width / 2.0), -(ink.y + ink.height / 2.0));
    cairo_new_path(cr);
    pango_cairo_layout_path(cr, layout.get());
    // Dividing by the scale cancels the shrinking, so a 6 pixel outline is set as 12 at scale 0.5.
    // Stroking first lets the fill cover the outline's inner half.
    if (style.outlineWidth > 0) StrokeKeep(cr, style.outline, style.outlineWidth / scale);
    if (style.fillBottom) {
        FillVertical(cr, style.fill, *style.fillBottom);
        cairo_new_path(cr);
    } else {
        SetColour(cr, style.fill);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace artgen
