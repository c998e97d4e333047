#pragma once
// The ranking tab (right of the chapter map): the weekly challenge and its
// level list.
// Its behaviour arrives with its own screen; until then it keeps the lobby's
// calls working and stays hidden until opened.

#include "platform/core/Component.h"
#include "hall/Hall_Net.h"

#include <vector>

class hall_rankMenu : public engine::Component {
public:
    void initChallenge();
    void initRankShare();
    void initRankLevelList(const std::vector<Hall_Net::Rank_Level_Data>& data);
    void GetShareLink(int id);
    void openRankLevel();
    void sendRankData();
    void updataRankChallenge(int num);
    void Awake() override;
};
