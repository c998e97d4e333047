#pragma once
// Something that shows one sprite, so that animator sprite tracks and game
// code swap pictures the same way on UI images and world sprite renderers.

#include <memory>

namespace engine {

struct Sprite;

class SpriteTarget {
public:
    virtual ~SpriteTarget() = default;

    virtual const std::shared_ptr<const Sprite>& GetSprite() const = 0;
    virtual void SetSprite(std::shared_ptr<const Sprite> sprite) = 0;
};

}  // namespace engine
