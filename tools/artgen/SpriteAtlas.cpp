/*
 * Collects named canvases and turns them into one packed page and a JSON list of rectangles. Add
 * stores entries in call order; Write claims their names, packs their sizes, then copies each
 * sprite and records its place. Entry, size and place share one index, so that order must not
 * change between the steps.
 */
#include "tools/artgen/SpriteAtlas.h"

#include "tools/artgen/AtlasPacker.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace artgen {
namespace {

// Gap around every sprite, filled with the sprite's own edge pixels so that
// bilinear filtering at the border never picks up a neighbour or a seam.
constexpr int kPadding = 2;

void BlitExtruded(cairo_t* page, cairo_surface_t* sprite, int x, int y, int w, int h) {
    cairo_save(page);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(sprite);
    // Samples outside the sprite repeat its nearest edge pixel. With the sprite at x = 10, page
    // column 8 maps to sprite column -2 and takes column 0.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t shift;
    // A pattern matrix maps page coordinates to sprite coordinates, hence the negative shift.
    cairo_matrix_init_translate(&shift, -x, -y);
    cairo_pattern_set_matrix(pattern, &shift);
    cairo_set_source(page, pattern);
    // Replaces the page pixels, alpha included, instead of blending over them.
    cairo_set_operator(page, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(page, x - kPadding, y - kPadding, w + 2 * kPadding, h + 2 * kPadding);
    cairo_fill(page);
    cairo_pattern_destroy(pattern);
    cairo_restore(page);
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string resourcePath) : resourcePath_(std::move(resourcePath)) {}

void SpriteAtlas::Add(std::string name, ArtCanvas canvas, SliceBorder border) {
    // The check runs before the push, so a duplicate throws and leaves the entries as they were.
    for (const Entry& entry : entries_)
        if (entry.name == name)
            throw std::runtime_error(fmt::format("{}: sprite \"{}\" added twice", resourcePath_, name));
    entries_.push_back({std::move(name), std::move(canvas), border});
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& entry : entries_) names.push_back(entry.name);
    return names;
}

void SpriteAtlas::Write(AssetWriter& out) const {
    out.ClaimSpriteNames(resourcePath_, Names());

    std::vector<PackSize> sizes;
    sizes.reserve(entries_.size());
    for (const Entry& entry : entries_) sizes.push_back({entry.canvas.Width(), entry.canvas.Height()});
    const PackResult packed = PackShelves(sizes, kPadding);

    ArtCanvas page(packed.width, packed.height);
    std::string list = "[\n";
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        const PackPlace place = packed.places[i];
        cairo_surface_flush(entry.canvas.Surface());
        BlitExtruded(page.Context(), entry.canvas.Surface(), place.x, place.y, entry.canvas.Width(),
                     entry.canvas.Height());

        // Ordered JSON keeps the keys in insertion order. The rectangle is the sprite itself,
        // without the extruded gap around it.
        nlohmann::ordered_json item;
        item["name"] = entry.name;
        item["x"] = place.x;
        item["y"] = place.y;
        item["w"] = entry.canvas.Width();
        item["h"] = entry.canvas.Height();
        if (entry.border.Any())
            item["border"] = {entry.border.left, entry.border.top, entry.border.right, entry.border.bottom};
        list += "  " + item.dump();
        // One object per line with commas only between them; an empty atlas still gives a valid
        // empty array.
        list += i + 1 < entries_.size() ? ",\n" : "\n";
    }
    list += "]\n";

    out.WritePng(resourcePath_, page);
    out.WriteText(resourcePath_ + ".json", list);
}

}  // namespace artgen
