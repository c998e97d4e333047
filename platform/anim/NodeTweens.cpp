// Tweens of a node's transform: moves, scale, rotation, paths and shakes.

#include "platform/anim/CatmullRomPath.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenManager.h"
#include "platform/anim/TweenState.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

namespace {

// Selects which node property a tweener reads and writes, so one tweener class can serve moves and
// scales alike.
enum class Channel { WorldPosition, LocalPosition, LocalScale };

Vec3 Read(const Node& node, Channel channel) {
    switch (channel) {
        case Channel::WorldPosition: return node.Position();
        case Channel::LocalPosition: return node.LocalPosition();
        case Channel::LocalScale: return node.LocalScale();
    }
    return {};
}

void Write(Node& node, Channel channel, const Vec3& v) {
    switch (channel) {
        case Channel::WorldPosition: node.SetPosition(v); break;
        case Channel::LocalPosition: node.SetLocalPosition(v); break;
        case Channel::LocalScale: node.SetLocalScale(v); break;
    }
}

// Which axes a tween drives. The default drives all three, which is what passing {} to VectorState
// means.
struct AxisMask {
    bool x = true;
    bool y = true;
    bool z = true;
    bool All() const { return x && y && z; }
};

// The node, while it lives.
class NodeTweener : public detail::Tweener {
public:
    explicit NodeTweener(Node& node) : node_(&node) {}
    bool TargetAlive() const override { return node_.Alive(); }

protected:
    // The tween does not keep the node usable: the node can go away mid-tween, so the methods of
    // the derived tweeners go through TryGet and do nothing when it yields null.
    Ref<Node> node_;
};

// Blends a position or scale from its value at Begin to a target, on the axes in the mask. Begin
// must run before Apply, since it fills both ends of the blend.
class VectorTweener final : public NodeTweener {
public:
    VectorTweener(Node& node, Channel channel, Vec3 to, AxisMask mask)
        : NodeTweener(node), channel_(channel), to_(to), mask_(mask) {}

    // The start is read here rather than in the constructor, so the tween sets out from where the
    // node is when it begins, not where it was when the tween was created.
    void Begin() override {
        if (Node* node = node_.TryGet()) {
            from_ = Read(*node, channel_);
            // Axes outside the mask end where they began, so the zeros that MoveX and its like
            // pass for them are never used as targets.
            end_ = {mask_.x ? to_.x : from_.x, mask_.y ? to_.y : from_.y, mask_.z ? to_.z : from_.z};
        }
    }
    void Apply(float eased) override {
        Node* node = node_.TryGet();
        if (!node) return;
        const Vec3 v = Lerp(from_, end_, eased);
        if (mask_.All()) {
            Write(*node, channel_, v);
            return;
        }
        // One axis only: leave the others to whoever else moves them.
        Vec3 current = Read(*node, channel_);
        // For MoveX from (0, 5, 0) to 10, a halfway blend writes x = 5 and keeps the y just read,
        // even if something else has changed it since Begin.
        if (mask_.x) current.x = v.x;
        if (mask_.y) current.y = v.y;
        if (mask_.z) current.z = v.z;
        Write(*node, channel_, current);
    }

private:
    Channel channel_;
    Vec3 to_;
    AxisMask mask_;
    Vec3 from_;
    Vec3 end_;
};

// Turns a node to an angle in degrees, in world or local terms, either straight through the
// numbers or by the shortest way round.
class RotateTweener final : public NodeTweener {
public:
    RotateTweener(Node& node, float to, RotateMode mode, bool local)
        : NodeTweener(node), to_(to), mode_(mode), local_(local) {}

    void Begin() override {
        Node* node = node_.TryGet();
        if (!node) return;
        from_ = local_ ? node->LocalRotation() : node->Rotation();
        // Full keeps the target as given, so going from 0 to 720 makes two whole turns.
        if (mode_ == RotateMode::Full) {
            end_ = to_;
            return;
        }
        // Brings the difference into the range above -180 up to 180. From 350 to 10, fmod gives
        // -340, which becomes 20, so the end is 370 and the node turns 20 degrees forward. From 10
        // to 350, 340 becomes -20 and the end is -10. An exact half turn always goes the positive
        // way.
        float delta = std::fmod(to_ - from_, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        if (delta <= -180.0f) delta += 360.0f;
        end_ = from_ + delta;
    }
    void Apply(float eased) override {
        Node* node = node_.TryGet();
        if (!node) return;
        const float angle = Lerp(from_, end_, eased);
        if (local_) {
            node->SetLocalRotation(angle);
        } else {
            node->SetRotation(angle);
        }
    }

private:
    float to_;
    RotateMode mode_;
    bool local_;
    float from_ = 0.0f;
    float end_ = 0.0f;
};

// Moves a node along a curve through the waypoints, with the eased progress used as the fraction
// of the curve's length.
class PathTweener final : public NodeTweener {
public:
    PathTweener(Node& node, std::vector<Vec3> waypoints, int resolution, Space space)
        : NodeTweener(node), waypoints_(std::move(waypoints)), resolution_(resolution), space_(space) {}

    void Begin() override {
        Node* node = node_.TryGet();
        if (!node) return;
        std::vector<Vec3> points;
        points.reserve(waypoints_.size() + 1);
        // The node's present position becomes the first point, so the move starts without a jump.
        // The waypoints are copied and not moved out, so a further Begin can build a new path from
        // wherever the node is then.
        points.push_back(Read(*node, PathChannel()));
        points.insert(points.end(), waypoints_.begin(), waypoints_.end());
        path_ = CatmullRomPath(std::move(points), resolution_);
    }
    void Apply(float eased) override {
        // The path clamps its fraction, so an ease that overshoots, such as OutBack, holds at the
        // end of the path instead of passing it.
        if (Node* node = node_.TryGet()) Write(*node, PathChannel(), path_.At(eased));
    }

private:
    // Begin and Apply both use this, so the start point is read in the same space the path is
    // written in.
    Channel PathChannel() const { return space_ == Space::World ? Channel::WorldPosition : Channel::LocalPosition; }

    std::vector<Vec3> waypoints_;
    int resolution_;
    Space space_;
    CatmullRomPath path_;
};

// Random offsets around the start value, each turned by about 180 degrees
// (give or take `randomness`) from the last, shrinking towards the end when
// fading out; the first and last offsets are zero.
class ShakeTweener final : public NodeTweener {
public:
    ShakeTweener(Node& node, Channel channel, float duration, Vec3 strength, int vibrato, float randomness,
                 bool snapping, bool fadeOut)
        : NodeTweener(node),
          channel_(channel),
          duration_(duration),
          strength_(strength),
          vibrato_(vibrato),
          randomness_(std::clamp(randomness, 0.0f, 180.0f)),
          snapping_(snapping),
          fadeOut_(fadeOut) {}

    void Begin() override {
        Node* node = node_.TryGet();
        if (!node) return;
        start_ = Read(*node, channel_);
        // The vibrato counts shakes per second: 10 over 0.5 seconds gives 5 segments between 6
        // offsets. At least 2 segments are needed for one offset to lie between the two zero ends.
        const int shakes = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato_) * duration_)));
        // Filling with zeros also discards offsets from an earlier Begin. The loop below writes
        // only indexes 1 to shakes - 1, which leaves both ends at zero.
        offsets_.assign(static_cast<size_t>(shakes + 1), Vec3{});
        float angle = Random::Range(0.0f, 360.0f);
        for (int i = 1; i < shakes; ++i) {
            // The first direction is fully random, and the turn applies from the second on. With a
            // randomness of 0 the shake swings back and forth along one line.
            if (i > 1) angle += 180.0f + Random::Range(-randomness_, randomness_);
            // With 5 segments the inner offsets are scaled by 0.8, 0.6, 0.4 and 0.2.
            const float fade = fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(shakes) : 1.0f;
            const float rad = angle * kDegToRad;
            offsets_[static_cast<size_t>(i)] = {std::cos(rad) * strength_.x * fade, std::sin(rad) * strength_.y * fade,
                                                0.0f};
        }
    }
    void Apply(float eased) override {
        Node* node = node_.TryGet();
        // The offsets are empty until Begin has filled them, and the indexing below needs at least
        // two.
        if (!node || offsets_.size() < 2) return;
        const int shakes = static_cast<int>(offsets_.size()) - 1;
        // Finds the segment and the place within it: with 5 segments, 0.5 gives t = 2.5, halfway
        // between offsets 2 and 3. At 1.0, t is 5 and k is held at 4, so k + 1 stays in range and
        // the blend lands on the last offset, which is zero.
        const float t = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(shakes);
        const int k = std::min(static_cast<int>(t), shakes - 1);
        Vec3 offset = Lerp(offsets_[static_cast<size_t>(k)], offsets_[static_cast<size_t>(k + 1)],
                           t - static_cast<float>(k));
        if (snapping_) {
            // Whole units away from the start, so the shake still ends on it.
            offset.x = std::round(offset.x);
            offset.y = std::round(offset.y);
        }
        // The offset is added to the stored start and not to the current value, so errors do not
        // build up. Other changes to this channel during the shake are overwritten.
        Write(*node, channel_, start_ + offset);
    }

private:
    Channel channel_;
    float duration_;
    Vec3 strength_;
    int vibrato_;
    float randomness_;
    bool snapping_;
    bool fadeOut_;
    Vec3 start_;
    std::vector<Vec3> offsets_;
};

// Common setup for the node tweens: creates the state in the manager of the node's world, gives it
// ownership of the tweener and records the node as its target. A negative duration becomes 0.
std::shared_ptr<detail::TweenState> NodeState(Node& node, float duration, std::unique_ptr<detail::Tweener> tweener) {
    auto state = TweenManager::Of(node.GetWorld()).Create();
    state->duration = std::max(0.0f, duration);
    state->tweener = std::move(tweener);
    state->target = Ref<Object>(&node);
    state->hasTarget = true;
    return state;
}

std::shared_ptr<detail::TweenState> VectorState(Node& node, Channel channel, Vec3 to, AxisMask mask, float duration) {
    return NodeState(node, duration, std::make_unique<VectorTweener>(node, channel, to, mask));
}

constexpr AxisMask kX{true, false, false};
constexpr AxisMask kY{false, true, false};

}  // namespace

Tween Tween::Move(Node& node, Vec3 to, float duration) {
    return Tween(VectorState(node, Channel::WorldPosition, to, {}, duration));
}
Tween Tween::MoveX(Node& node, float to, float duration) {
    return Tween(VectorState(node, Channel::WorldPosition, {to, 0.0f, 0.0f}, kX, duration));
}
Tween Tween::MoveY(Node& node, float to, float duration) {
    return Tween(VectorState(node, Channel::WorldPosition, {0.0f, to, 0.0f}, kY, duration));
}
Tween Tween::LocalMove(Node& node, Vec3 to, float duration) {
    return Tween(VectorState(node, Channel::LocalPosition, to, {}, duration));
}
Tween Tween::LocalMoveX(Node& node, float to, float duration) {
    return Tween(VectorState(node, Channel::LocalPosition, {to, 0.0f, 0.0f}, kX, duration));
}
Tween Tween::LocalMoveY(Node& node, float to, float duration) {
    return Tween(VectorState(node, Channel::LocalPosition, {0.0f, to, 0.0f}, kY, duration));
}
// One number scales all three axes, z included.
Tween Tween::Scale(Node& node, float to, float duration) { return Scale(node, Vec3{to, to, to}, duration); }
Tween Tween::Scale(Node& node, Vec3 to, float duration) {
    return Tween(VectorState(node, Channel::LocalScale, to, {}, duration));
}

Tween Tween::Rotate(Node& node, float degrees, float duration, RotateMode mode) {
    return Tween(NodeState(node, duration, std::make_unique<RotateTweener>(node, degrees, mode, false)));
}
Tween Tween::LocalRotate(Node& node, float degrees, float duration, RotateMode mode) {
    return Tween(NodeState(node, duration, std::make_unique<RotateTweener>(node, degrees, mode, true)));
}

Tween Tween::Path(Node& node, std::vector<Vec3> waypoints, float duration, int resolution, Space space) {
    return Tween(
        NodeState(node, duration, std::make_unique<PathTweener>(node, std::move(waypoints), resolution, space)));
}

Tween Tween::ShakePosition(Node& node, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                           bool fadeOut) {
    auto state = NodeState(node, duration,
                           std::make_unique<ShakeTweener>(node, Channel::LocalPosition, duration, strength, vibrato,
                                                          randomness, snapping, fadeOut));
    // The shake times its own segments, so progress must be linear for them to last equally long.
    // The default OutQuad would rush the early shakes and drag the last ones.
    state->ease = Ease::Linear;
    return Tween(state);
}

Tween Tween::ShakeScale(Node& node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    // Snapping is off here: rounding to whole units would turn any scale offset below 0.5 into
    // none.
    auto state = NodeState(node, duration,
                           std::make_unique<ShakeTweener>(node, Channel::LocalScale, duration, strength, vibrato,
                                                          randomness, false, fadeOut));
    state->ease = Ease::Linear;
    return Tween(state);
}

}  // namespace engine::anim
