#pragma once
// A Catmull-Rom curve through a list of points, walked at constant speed:
// each segment is sampled `resolution` times to measure its length, and a
// position along the path is found by arc length. The curve passes through
// every point; the ends use mirrored neighbours, so it leaves the first point
// towards the second and arrives at the last from the one before.

#include "platform/core/Math.h"

#include <vector>

namespace engine::anim {

class CatmullRomPath {
public:
    CatmullRomPath() = default;
    CatmullRomPath(std::vector<Vec3> points, int resolution);

    // The point a fraction of the way along the path's length (clamped to 0..1).
    Vec3 At(float fraction) const;
    float Length() const { return samples_.empty() ? 0.0f : samples_.back().length; }
    const std::vector<Vec3>& Points() const { return points_; }

private:
    struct Sample {
        float length;  // from the start of the path
        int segment;
        float u;  // curve parameter within the segment
    };
    Vec3 Evaluate(int segment, float u) const;

    std::vector<Vec3> points_;
    std::vector<Sample> samples_;
};

}  // namespace engine::anim
