#pragma once
// The hall tutorial's fixed steps: where the hole is, what the tip says and
// where the finger points, for the first island, the first level button and
// the level-start dialog's start button.

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

#include <deque>
#include <string>

class Hall_NoviceData {
public:
    struct NoveiceData {
        engine::ui::Rect tipRect;  // x, y: the hole's local position (its centre); width, height: its size
        std::string tipStr;
        bool isNext = false;       // a tap on the dimmed area moves on
        engine::Vec2 fingerPos;
    };

    std::deque<NoveiceData> noviceList;
    NoveiceData curNovice;

    // The three steps for a canvas `canvasHeight` units high.
    void setOneLevel(float canvasHeight);
};
