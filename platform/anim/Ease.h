#pragma once
// Easing curves: the standard set (Penner's formulas) mapping the linear
// progress t in 0..1 to the eased progress. Back overshoots by 1.70158;
// Elastic uses a period of 0.3 (0.45 for InOut) of the tween's length.

namespace engine::anim {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// What a tween uses unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for t in 0..1 (t outside is clamped).
float Evaluate(Ease ease, float t);

}  // namespace engine::anim
