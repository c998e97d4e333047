/*
 * Rebuilds the step list, placing the first two holes relative to the canvas's bottom edge at
 * minus half its height.
 */
#include "hall/Hall_NoviceData.h"

void Hall_NoviceData::setOneLevel(float canvasHeight) {
    const float bottom = -canvasHeight / 2;
    noviceList = {
        {{0, bottom + 347, 700, 260}, "点击进行下一关", false, {50, bottom + 335}},
        {{55, bottom + 517, 150, 200}, "开始小关卡", false, {115, bottom + 442}},
        {{0, -180, 400, 130}, "开始小关卡", false, {0, -225}},
    };
}
