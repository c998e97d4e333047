#pragma once
// The loader screen: fills the brick-breaker's caches (templates, sprites,
// audio clips) in one pass, 0.1 s after it appears, counting what it loaded,
// then moves on to the in-game hall.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <utility>
#include <vector>

namespace engine::ui {
class Text;
}

namespace Quon::DZK {

class Loading : public engine::Component {
public:
    using DirTable = std::vector<std::pair<std::string, std::string>>;  // name, resource path

    static const DirTable& PrefabDirArr();
    static const DirTable& spriteDirArr();
    static const DirTable& audioDirArr();

    void Start() override;
    bool WantsUpdate() const override { return false; }

    void LoadRes();
    int AllNum() const { return allNum_; }
    int LoadingNum() const { return loadingNum_; }

private:
    void ShowProgress();

    int allNum_ = 0;
    int loadingNum_ = 0;
    engine::Ref<engine::ui::Text> showNumChangeText_;
};

}  // namespace Quon::DZK
