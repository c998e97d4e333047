#pragma once
// A menu of the play screen, told apart by the name its copy was given:
// the pause menu with its sound switches and its back-home and restart
// prompts, the fail menu (revive for diamonds, share to revive, give up),
// the win menu with the reward flight, and the star rating.

#include "account/WeChatModule.h"
#include "platform/core/Component.h"

#include <functional>
#include <string>

namespace engine::ui {
class Text;
}

namespace Quon::DZK {

class Menu : public engine::Component {
public:
    struct FHNumStruct {
        int code = 0;
        std::string msg;
        std::string number;
    };

    bool isTouch = false;

    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    // Revive price into `text`: the server's number, or "NaN".
    static void GetFHNum(engine::ui::Text* text);
    // Revive for diamonds: `callback` on success, `failed` on any refusal.
    static void FH(std::function<void()> callback, std::function<void()> failed = {});

private:
    void InitPause();
    bool AddPrompt(const std::string& name, const char* confirmPath, const char* confirmName, const char* closePath,
                   const char* closeName);
    void ShowSwitches();
    void InitFail();
    void InitWin();
    void InitStarRating();
    void InitStartMenu();
    void Bind(const std::string& path, const std::string& name);
    void OnButton(engine::Node& node);
    bool Switch(const std::string& name);
    void ShowPrompt(const std::string& name);
    void Revive();
    void Share();
    void ShareResult(Kesh::WeChatModule::wxCallbackStruct result);
    void Reward(std::function<void()> then);

    bool reviving_ = false;
    bool shareStarted_ = false;
    bool subscribed_ = false;
};

}  // namespace Quon::DZK
