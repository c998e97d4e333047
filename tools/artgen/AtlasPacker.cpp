/*
 * Packs rectangles by sorting them once, tallest first, then laying them out in rows at each
 * power-of-two page width and keeping the best page. Results go back under the original indices,
 * so callers never see the sorting.
 */
#include "tools/artgen/AtlasPacker.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>

namespace artgen {
namespace {

std::vector<size_t> TallestFirst(const std::vector<PackSize>& sizes) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable and fully keyed so the layout never depends on the sort's whims.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // Taller goes first, then wider; full ties keep their input order.
        if (sizes[a].h != sizes[b].h) return sizes[a].h > sizes[b].h;
        return sizes[a].w > sizes[b].w;
    });
    return order;
}

std::optional<PackResult> PackAtWidth(const std::vector<PackSize>& sizes, const std::vector<size_t>& order,
                                      int pageWidth, int padding, int maxSide) {
    PackResult result;
    result.width = pageWidth;
    result.places.resize(sizes.size());
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    for (size_t index : order) {
        const int w = sizes[index].w + 2 * padding;
        const int h = sizes[index].h + 2 * padding;
        if (w > pageWidth) return std::nullopt;
        // With width 64 and padding 2, two 30 x 20 sprites need 34 each; 68 is too wide, so the
        // second starts a shelf at y 24 and lands at (2, 26).
        if (shelfX + w > pageWidth) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        result.places[index] = {shelfX + padding, shelfY + padding};
        shelfX += w;
        shelfHeight = std::max(shelfHeight, h);
    }
    // Heights rounded up to 4 keep row strides friendly to every uploader.
    result.height = std::max(4, (shelfY + shelfHeight + 3) / 4 * 4);
    // Checked after rounding, so a height of 61 counts as 64.
    if (result.height > maxSide) return std::nullopt;
    return result;
}

}  // namespace

PackResult PackShelves(const std::vector<PackSize>& sizes, int padding, int maxSide) {
    for (const PackSize& size : sizes)
        if (size.w <= 0 || size.h <= 0) throw std::runtime_error("atlas sprite with an empty size");
    const std::vector<size_t> order = TallestFirst(sizes);
    std::optional<PackResult> best;
    // No sprites gives a 64 x 4 page; a maxSide below 64 tries no width and ends in the throw.
    for (int width = 64; width <= maxSide; width *= 2) {
        std::optional<PackResult> candidate = PackAtWidth(sizes, order, width, padding, maxSide);
        if (!candidate) continue;
        // Squarish pages first (some uploaders cap the longer side), then the
        // smallest area.
        auto key = [](const PackResult& r) {
            return std::pair{std::max(r.width, r.height), long{r.width} * r.height};
        };
        // The strict comparison keeps the narrower page on a tie, such as 256 x 512 against 512 x
        // 256.
        if (!best || key(*candidate) < key(*best)) best = std::move(candidate);
    }
    if (!best) throw std::runtime_error("atlas sprites do not fit on one page");
    return *best;
}

}  // namespace artgen
