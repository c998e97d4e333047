#pragma once
// The fixed steps of the match-3 tutorial levels: where the hole is, what the
// tip says (eight spaces leave room for the picture), which block or terrain
// the picture shows and how the finger moves.

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

#include <deque>
#include <string>

namespace engine {
class Node;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class Eliminate_NoviceData {
public:
    struct NoveiceData {
        engine::ui::Rect tipRect;  // x, y: the hole's local position (its centre); width, height: its size
        std::string tipStr;
        bool isNext = false;       // an explanation step: a tap on the dark area moves on
        int type = 0;              // picture: 0 none, above 2000 a block, above 1000 a terrain
        engine::Vec2 pos;          // the picture's local position in the tip text
        int fingerDirection = 0;   // 0 no finger, 1 to 5 a gesture
        engine::Vec2 fingerPos;
    };

    std::deque<NoveiceData> noviceList;
    NoveiceData curNovice;

    // The steps of Eliminate_GameData::CurLevel; none on other levels.
    void initNoviceRect();
    // Shows the next step on the hole `node`, the tip and the finger; with no
    // step left hides the overlay (the hole's parent) and says so.
    void setLevelState(engine::Node& node, engine::ui::Text& tipText, engine::ui::Image& blockImage,
                       engine::Node& finger);
    // The same, only while an explanation step is shown.
    void jumpNext(engine::Node& node, engine::ui::Text& tipText, engine::ui::Image& blockImage, engine::Node& finger);
    void clearAll();

    void setOneLevel();
    void setTwoLevel();
    void setThreeLevel();
    void setFourLevel();
    void setSixLevel();
    void setElevenLevel();
    void setSixteenLevel();
    void setEightyOneLevel();

    static constexpr const char* kEndToast = "教程结束";
    static constexpr const char* kSlideState = "sliderFinger_H";
    static constexpr const char* kTapState = "ZoomFinger";

    // Places the finger for a gesture and plays its animation.
    static void ApplyFingerDirection(engine::Node& finger, int direction);
};
