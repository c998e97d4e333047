#include "hall/hall_novice.h"

#include "platform/core/Node.h"

void hall_novice::Awake() { GetNode().SetActive(false); }

void hall_novice::initNovice() {}

void hall_novice::setResetTime() {}
