#pragma once
// One colour that tweens and animator tracks set, whoever draws it: UI
// graphics and world renderers alike implement it, so a fade or a colour key
// reaches either through the same calls.

#include "platform/core/Math.h"

namespace engine {

class ColorTarget {
public:
    virtual ~ColorTarget() = default;

    virtual Color GetColor() const = 0;
    virtual void SetColor(Color c) = 0;
    virtual void SetAlpha(float alpha) {
        Color c = GetColor();
        c.a = alpha;
        SetColor(c);
    }
};

}  // namespace engine
