/*
 * Runs a smooth curve through the given points and finds positions on it by distance travelled, so
 * equal steps of the fraction cover nearly equal lengths. The constructor walks the curve once and
 * stores cumulative length against segment and u. At searches that table, and both rely on
 * Evaluate for the curve itself.
 */
#include "platform/anim/CatmullRomPath.h"

#include <algorithm>

namespace engine::anim {

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points, int resolution) : points_(std::move(points)) {
    if (points_.size() < 2) return;
    const int steps = std::max(1, resolution);
    const int segments = static_cast<int>(points_.size()) - 1;
    // One sample for the start plus `steps` per segment: 4 points at resolution 10 give 31.
    samples_.reserve(static_cast<size_t>(segments * steps + 1));
    samples_.push_back({0.0f, 0, 0.0f});
    Vec3 previous = points_.front();
    float length = 0.0f;
    for (int s = 0; s < segments; ++s) {
        for (int i = 1; i <= steps; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(steps);
            const Vec3 p = Evaluate(s, u);
            length += (p - previous).Length();
            samples_.push_back({length, s, u});
            previous = p;
        }
    }
}

Vec3 CatmullRomPath::Evaluate(int segment, float u) const {
    const int last = static_cast<int>(points_.size()) - 1;
    const Vec3 p1 = points_[static_cast<size_t>(segment)];
    const Vec3 p2 = points_[static_cast<size_t>(segment + 1)];
    // An end segment lacks an outer neighbour, so one is mirrored: p1 = 0 and p2 = 4 give p0 = -4.
    const Vec3 p0 = segment > 0 ? points_[static_cast<size_t>(segment - 1)] : p1 * 2.0f - p2;
    const Vec3 p3 = segment + 1 < last ? points_[static_cast<size_t>(segment + 2)] : p2 * 2.0f - p1;
    // Returns the points themselves, so adjoining segments meet without rounding error.
    if (u <= 0.0f) return p1;
    if (u >= 1.0f) return p2;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // 0.5 * (2 p1 + (-p0 + p2) u + (2 p0 - 5 p1 + 4 p2 - p3) u^2 + (-p0 + 3 p1 - 3 p2 + p3) u^3)
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vec3 CatmullRomPath::At(float fraction) const {
    if (points_.empty()) return {};
    if (samples_.size() < 2) return points_.front();
    const float total = Length();
    // When all points coincide the length is 0 and there is nothing to search.
    if (fraction >= 1.0f || total <= 0.0f) return fraction >= 1.0f ? points_.back() : points_.front();
    if (fraction <= 0.0f) return points_.front();
    const float target = fraction * total;
    auto it = std::lower_bound(samples_.begin(), samples_.end(), target,
                               [](const Sample& s, float len) { return s.length < len; });
    if (it == samples_.begin()) return points_.front();
    if (it == samples_.end()) return points_.back();
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    const float span = hi.length - lo.length;
    const float k = span > 0.0f ? (target - lo.length) / span : 0.0f;
    // Within one sample step the parameter is taken as proportional to length.
    const float loU = lo.segment == hi.segment ? lo.u : 0.0f;
    // Halfway between samples at u 0.2 and 0.4 this evaluates u 0.3.
    return Evaluate(hi.segment, loU + (hi.u - loU) * k);
}

}  // namespace engine::anim
