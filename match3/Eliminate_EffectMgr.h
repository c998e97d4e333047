#pragma once
// The board's effects, called where the rules fire them. Pictures and
// particles belong to the effects layer; here each call is counted by name
// (so tests can see what fired) and the fly effects report their landing
// after their flight time.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <functional>
#include <map>
#include <string>

namespace engine {
class Node;
}
class eliminate_menu;
class eliminate_block;

class Eliminate_EffectMgr {
public:
    static constexpr float kFlyTime = 0.3f;

    engine::Ref<eliminate_menu> MainData;
    std::map<std::string, int> played;

    void initEffectMgr(eliminate_menu& menu);
    engine::Node* GetIdleEffect(int type);
    void playEliminateEffect(engine::Vec3 pos, int type);
    void play(const std::string& name);
    void flyTarget(engine::Vec3 from, const engine::Ref<eliminate_block>& to, std::function<void()> landed);
    void flyTargetSprite(engine::Vec3 from, engine::Vec3 to);
    int Count(const std::string& name) const;
};
