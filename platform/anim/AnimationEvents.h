#pragma once
// Animation events: a clip names a method and an argument at a point of its
// time, and the animator calls that method on the components of its own node.
// A component answers by deriving from AnimationEventReceiver and binding its
// methods by name, usually in its constructor:
//
//   class StarRating : public engine::Component, public engine::anim::AnimationEventReceiver {
//   public:
//       StarRating() {
//           AnswerAnimationEvent("starShock", [this](const engine::anim::AnimationEvent& e) {
//               StarShock(e.intArgument);
//           });
//       }
//   };

#include <functional>
#include <string>
#include <unordered_map>

namespace engine::anim {

struct AnimationEvent {
    float time = 0.0f;  // clip seconds
    std::string method;
    int intArgument = 0;
    float floatArgument = 0.0f;
    std::string stringArgument;
};

class AnimationEventReceiver {
public:
    using Handler = std::function<void(const AnimationEvent&)>;

    virtual ~AnimationEventReceiver() = default;

    bool AnswersAnimationEvent(const std::string& method) const { return handlers_.count(method) != 0; }
    // Runs the handler bound to the event's method; false when there is none.
    bool ReceiveAnimationEvent(const AnimationEvent& event) {
        auto it = handlers_.find(event.method);
        if (it == handlers_.end()) return false;
        Handler handler = it->second;  // the handler may rebind methods
        handler(event);
        return true;
    }

protected:
    void AnswerAnimationEvent(std::string method, Handler handler) { handlers_[std::move(method)] = std::move(handler); }

private:
    std::unordered_map<std::string, Handler> handlers_;
};

}  // namespace engine::anim
