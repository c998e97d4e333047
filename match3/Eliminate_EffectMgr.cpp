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

void Eliminate_EffectMgr::flyTargetSprite(engine::Vec3, engine::Vec3) { play("flyTargetSprite"); }

int Eliminate_EffectMgr::Count(const std::string& name) const {
    auto it = played.find(name);
    return it == played.end() ? 0 : it->second;
}
