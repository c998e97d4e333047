#pragma once
// The board's effects, called where the rules fire them. Pictures and
// particles belong to the effects layer; here each call is counted by name
// (so tests can see what fired) and the fly effects report their landing
// after their flight time.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Node;
struct Sprite;
}  // namespace engine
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
    // A picture flies from start to target (world positions); call runs on landing.
    void flyTargetSprite(engine::Vec3 start, engine::Vec3 target, const std::shared_ptr<const engine::Sprite>& sprite,
                         std::function<void()> call, bool isHave);
    int Count(const std::string& name) const;

    // The hammer and 3x3 effects play for their length; a prop waits for its own.
    static constexpr float kHammerTime = 1.0f;
    static constexpr float kNineTime = 1.0f;
    void playHammer(engine::Vec3 pos);
    void playNine(engine::Vec3 pos);
    bool GetHammerStop() const { return hammerStop; }
    bool GetNineStop() const { return nineStop; }

private:
    bool hammerStop = true;
    bool nineStop = true;
};
