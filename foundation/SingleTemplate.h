#pragma once
// Base of a scene component that wants one instance: Instance finds it in the
// loaded scenes, or makes a persistent object for it when there is none. Its
// two conflicts (several instances, an object of that name without one) go to
// the engine log, which always prints, and never raise.

#include "foundation/TypeName.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <string>

template <typename T>
class SingleTemplate : public engine::Component {
public:
    // The one T, or nullptr when an object named after T exists without one.
    static T* Instance() {
        if (T* kept = _instance.TryGet()) return kept;
        _instance = nullptr;

        engine::World& world = engine::World::Current();
        const std::vector<T*> found = world.FindComponents<T>();
        if (!found.empty()) {
            _instance = found.front();
            if (found.size() > 1) {
                engine::Log::Error("场景中的单例脚本数量 > 1:" + Quon::Kesh::TypeName(typeid(*found.front())));
            }
            return found.front();
        }

        const std::string fullName = Quon::Kesh::TypeName(typeid(T));
        const std::string name(Quon::Kesh::WithoutNamespace(fullName));
        if (engine::Node* taken = world.Find(name)) {
            engine::Log::Error("场景中已存在单例脚本所挂载的游戏物体:" + taken->Name());
            return nullptr;
        }
        engine::Node& holder = world.CreateRoot(name);
        world.MakePersistent(holder);
        T& made = holder.AddComponent<T>();
        _instance = &made;
        return &made;
    }

private:
    // A weak handle: a destroyed instance reads as none, so the next call
    // looks again.
    static inline engine::Ref<T> _instance;
};
