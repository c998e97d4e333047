#pragma once
// One lazily made instance of T per process, reset with the process state.

#include "platform/core/ProcessState.h"

#include <memory>
#include <string>

namespace Quon::Kesh {

template <typename T>
class XiaoMiSingleton {
public:
    static T& Instance() {
        if (!_instance) _instance = std::make_unique<T>();
        return *_instance;
    }

private:
    static inline std::unique_ptr<T> _instance;
    static inline const engine::ProcessState::Registration processState_{"Quon::Kesh::XiaoMiSingleton",
                                                                         [] { _instance.reset(); }};
};

}  // namespace Quon::Kesh
