#include "match3/Eliminate_EffectMgr.h"

#include "match3/Eliminate_Timing.h"
#include "match3/eliminate_block.h"
#include "match3/eliminate_menu.h"

void Eliminate_EffectMgr::initEffectMgr(eliminate_menu& menu) { MainData = &menu; }

engine::Node* Eliminate_EffectMgr::GetIdleEffect(int /*type*/) { return nullptr; }

void Eliminate_EffectMgr::playEliminateEffect(engine::Vec3, int) { play("playEliminateEffect"); }

void Eliminate_EffectMgr::play(const std::string& name) { ++played[name]; }

void Eliminate_EffectMgr::flyTarget(engine::Vec3, const engine::Ref<eliminate_block>& to, std::function<void()> landed) {
    play("flyTarget");
    if (!to) return;
    Eliminate_Timing::After(to->GetNode(), kFlyTime, std::move(landed));
}

void Eliminate_EffectMgr::flyTargetSprite(engine::Vec3, engine::Vec3, const std::shared_ptr<const engine::Sprite>&,
                                          std::function<void()> call, bool) {
    play("flyTargetSprite");
    if (call && MainData) Eliminate_Timing::After(MainData->GetNode(), kFlyTime, std::move(call));
}

int Eliminate_EffectMgr::Count(const std::string& name) const {
    auto it = played.find(name);
    return it == played.end() ? 0 : it->second;
}

void Eliminate_EffectMgr::playHammer(engine::Vec3) {
    play("playHammer");
    hammerStop = false;
    Eliminate_Timing::After(MainData->GetNode(), kHammerTime, [this] { hammerStop = true; });
}

void Eliminate_EffectMgr::playNine(engine::Vec3) {
    play("playNine");
    nineStop = false;
    Eliminate_Timing::After(MainData->GetNode(), kNineTime, [this] { nineStop = true; });
}
