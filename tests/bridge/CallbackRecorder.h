#pragma once
// A scene object that answers a bridge callback method and keeps what arrived
// with the frame it arrived in.

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <string>
#include <vector>

namespace kesh::test {

struct Arrival {
    std::string method;
    std::string text;
    long long frame;
};

class CallbackRecorder : public engine::Component {
public:
    void Answer(const std::string& method) {
        AnswerMessage(method, [this, method](const std::string& text) {
            arrivals.push_back({method, text, static_cast<long long>(engine::Time::FrameCount())});
        });
    }
    std::vector<Arrival> arrivals;
};

inline CallbackRecorder& AddReceiver(engine::World& world, const std::string& object, const std::string& method) {
    auto& recorder = world.CreateRoot(object).AddComponent<CallbackRecorder>();
    recorder.Answer(method);
    return recorder;
}

}  // namespace kesh::test
