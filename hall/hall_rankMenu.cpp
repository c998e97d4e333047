#include "hall/hall_rankMenu.h"

#include "platform/core/Node.h"

void hall_rankMenu::Awake() { GetNode().SetActive(false); }

void hall_rankMenu::initChallenge() {}

void hall_rankMenu::initRankShare() {}

void hall_rankMenu::initRankLevelList(const std::vector<Hall_Net::Rank_Level_Data>& /*data*/) {}

void hall_rankMenu::GetShareLink(int /*id*/) {}

void hall_rankMenu::openRankLevel() {}

void hall_rankMenu::sendRankData() {}

void hall_rankMenu::updataRankChallenge(int /*num*/) {}
