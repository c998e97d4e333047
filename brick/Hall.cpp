/*
 * Chooses the level and starts play, either from the typed number or, outside isDZK mode, at once
 * from the level manager. Both routes write Config before setting the Playing state, so whatever
 * reacts to the change finds the chosen level.
 */
#include "brick/Hall.h"

#include "brick/AppStateManage.h"
#include "brick/Config.h"
#include "brick/Debug.h"
#include "brick/Game.h"
#include "foundation/LevelDataMgr.h"
#include "platform/core/Node.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace Quon::DZK {

void Hall::Start() {
    Debug::Log("Hall running");
    engine::Node& self = GetNode();
    Game::BindTouch(self.Find("Canvas/开始游戏"), [this](engine::Node& n) { OnButton(n); });
    Game::BindTouch(self.Find("Canvas/加载方式"), [this](engine::Node& n) { OnButton(n); });
    ShowLoadMode();
    if (!LevelDataMgr::isDZK) {
        // Hides the hall, since this route skips its buttons.
        self.SetActive(false);
        // Without a current level, Config keeps its earlier values and play starts with those.
        if (LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel())) {
            const LevelDataMgr::LevelData& level = LevelDataMgr::GetLevelData();
            Config::Level = level.GameLevel;
            Config::HallLevel = level.HallLevel;
        }
        AppStateManage::SetAppState(EnumAppState::Playing);
    }
}

void Hall::ShowLoadMode() {
    engine::Node* label = GetNode().Find("Canvas/加载方式/Text");
    if (auto* text = label ? label->GetComponent<engine::ui::Text>() : nullptr) {
        text->SetText(Config::Playing::LoadingLevelInOnline ? "关卡加载方式：网络" : "关卡加载方式：本地");
    }
}

void Hall::OnButton(engine::Node& node) {
    Debug::Log("touch " + node.Name() + " button!");
    if (node.Name() == "开始游戏") {
        engine::Node* field = GetNode().Find("Canvas/InputField");
        auto* input = field ? field->GetComponent<engine::ui::InputField>() : nullptr;
        const std::string text = input && !input->GetText().empty() ? input->GetText() : "1";
        // An empty or missing field counts as "1". Text such as "abc" converts to 0 and "-3" to
        // -3, and both are raised to level 1; there is no upper limit here.
        Config::Level = std::max(1, Game::StringToInt(text));
        AppStateManage::SetAppState(EnumAppState::Playing);
    } else if (node.Name() == "加载方式") {
        Config::Playing::LoadingLevelInOnline = !Config::Playing::LoadingLevelInOnline;
        // The label is redrawn from the flag, so it must follow the toggle.
        ShowLoadMode();
    }
}

}  // namespace Quon::DZK
