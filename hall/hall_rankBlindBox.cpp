/*
 * Shows box pictures in turn, sliding one out to the left and the next in from the right. Update
 * counts down the idle time and calls Change, which starts the slide; isAnimation stops the
 * countdown until the slide is over, so the full kIdle pause lies between two slides.
 */
#include "hall/hall_rankBlindBox.h"

#include "foundation/Hall_DataMgr.h"
#include "platform/anim/Tween.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace {

constexpr float kSlide = 0.5f;
constexpr float kOutX = -200.0f;
constexpr engine::Vec3 kInFrom{200.0f, 58.0f, 0.0f};

}  // namespace

void hall_rankBlindBox::Awake() { blindBoxImage = GetNode().GetComponent<engine::ui::Image>(); }

void hall_rankBlindBox::Update(float dt) {
    if (isAnimation) return;
    idleTime -= dt;
    if (idleTime <= 0.0f) Change();
}

void hall_rankBlindBox::Change() {
    idleTime = kIdle;
    isAnimation = true;
    // Runs from 1 to kBoxes and then wraps: at kBoxes the remainder is 0, which gives 1 again.
    imageIndex = imageIndex % kBoxes + 1;
    engine::ui::Image* image = blindBoxImage.TryGet();
    if (!image) return;
    engine::Node& box = GetNode();
    engine::Ref<hall_rankBlindBox> self(this);
    // Two halves of 0.5 s each. The picture is swapped and the box moved to x 200 between them,
    // while it is fully faded, so the jump is not seen.
    engine::anim::Sequence::Create(GetWorld())
        .Append(engine::anim::Tween::LocalMoveX(box, kOutX, kSlide))
        .Join(engine::anim::Tween::Fade(*image, 0.0f, kSlide))
        .AppendCallback([self] {
            hall_rankBlindBox* me = self.TryGet();
            if (!me) return;
            if (engine::ui::Image* img = me->blindBoxImage.TryGet())
                img->SetSprite(Hall_DataMgr::GetRankSprite("box_" + std::to_string(me->imageIndex)));
            me->GetNode().SetLocalPosition(kInFrom);
        })
        .Append(engine::anim::Tween::LocalMoveX(box, 0.0f, kSlide))
        .Join(engine::anim::Tween::Fade(*image, 1.0f, kSlide))
        .AppendCallback([self] {
            if (hall_rankBlindBox* me = self.TryGet()) me->isAnimation = false;
        });
}
