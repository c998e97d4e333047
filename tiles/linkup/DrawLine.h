#pragma once
// The link line of every accepted pair, the bursts at both tiles, the combo
// count with its shrinking window, and the link-up score.

#include "foundation/SingleTemplate.h"
#include "platform/core/Math.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <optional>

namespace engine {
namespace anim {
class LineRenderer;
class ParticleSystem;
}  // namespace anim
namespace ui {
class Text;
class Slider;
}  // namespace ui
}  // namespace engine

namespace Scripts::Base {
class Fruit;
}

class DrawLine : public SingleTemplate<DrawLine> {
public:
    static inline int score = 0;
    static inline int times = 0;
    static constexpr int standard = 20;

    void Awake() override;
    void Update(float dt) override;

    void CreatLine();
    // z1: the single corner or the one next to g2; z2: the one next to g1
    // (map-root coordinates).
    void DrawLinkLine(Scripts::Base::Fruit* g1, Scripts::Base::Fruit* g2, int linkType, engine::Vec3 z1, engine::Vec3 z2);
    void ShowComboTimes();
    void AddScore();
    void ResetBoard();  // a board start: score, combo and display back to 0
    void ShowScore(int value);

    float ComboTime() const { return ComboTime_; }
    bool ComboShown() const { return IsShow; }
    engine::anim::LineRenderer* Line(int index) const;
    // The burst colour of a tile kind; kinds not listed keep the last one.
    static std::optional<engine::Color> BurstColour(int kind);

    static void Reset() {
        score = 0;
        times = 0;
    }
    static inline const engine::ProcessState::Registration processState_{"DrawLine", &Reset};

private:
    engine::Routine DestoryLine();
    void SetLineWidthAndvertex(int vertex, float start, float end, engine::anim::LineRenderer& line);
    void CollapseLines();

    engine::Ref<engine::anim::LineRenderer> lines_[3];
    engine::Ref<engine::anim::ParticleSystem> particle1_, particle2_;
    engine::Ref<engine::Node> pImg1_, pImg2_, ComboTimesObj, Maps;
    engine::Ref<engine::ui::Text> scoreText, ComboText;
    engine::Ref<engine::ui::Slider> slider;
    float ComboTime_ = 2.0f;
    float second = 0.0f;
    bool IsShow = false;
    engine::Color burst_{1, 1, 1, 1};
};
