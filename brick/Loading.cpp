/*
 * Fills the shared Data caches from three tables of name and resource path, then switches the app
 * state to the hall. Start puts up the background, finds the progress text and works out the total
 * before it schedules LoadRes, which walks the tables and updates the text after each item it
 * stores. The names are the cache keys under which other code, such as Menu, later asks for the
 * resources.
 */
#include "brick/Loading.h"

#include "brick/AppStateManage.h"
#include "brick/Data.h"
#include "brick/Debug.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/core/Guard.h"
#include "platform/core/World.h"
#include "platform/services/AudioClipReader.h"
#include "platform/ui/Text.h"

namespace Quon::DZK {

// The first name of a pair is the cache key and must match what callers ask for; Menu looks up its
// two prompts by 回到首页提示 and 重新开始菜单. Several keys may share a path: the win and fail menus are one
// template stored under two names.
const Loading::DirTable& Loading::PrefabDirArr() {
    static const DirTable table = {
        {"Hall", "DZK/Prefab/Hall"},
        {"Loading", "DZK/Prefab/Loading"},
        {"Playing", "DZK/Prefab/Playing"},
        {"Ball", "DZK/Prefab/Playing/Ball/Ball"},
        {"Brick", "DZK/Prefab/Playing/Brick/Brick"},
        {"Prop", "DZK/Prefab/Playing/Prop/Prop"},
        {"breakFX", "DZK/Prefab/VFX/breakFX"},
        {"开始游戏菜单", "DZK/Prefab/Playing/Menu/开始游戏菜单"},
        {"暂停菜单", "Pub_UI/setMenu"},
        {"没球了复活菜单", "DZK/Prefab/Playing/Menu/没球了复活菜单"},
        {"闯关成功菜单", "Pub_DZk/Playing/DZK_endMenu"},
        {"闯关失败菜单", "Pub_DZk/Playing/DZK_endMenu"},
        {"星星评分", "DZK/Prefab/Playing/Menu/星星评分"},
        {"回到首页提示", "Pub_UI/backtohomeMenu"},
        {"重新开始菜单", "Pub_UI/restartMenu"},
        {"Guide1", "DZK/Prefab/Playing/Guide/Guide1"},
        {"Guide2", "DZK/Prefab/Playing/Guide/Guide2"},
        {"Guide3", "DZK/Prefab/Playing/Guide/Guide3"},
        {"Guide4", "DZK/Prefab/Playing/Guide/Guide4"},
        {"Guide5", "DZK/Prefab/Playing/Guide/Guide5"},
        {"Guide6", "DZK/Prefab/Playing/Guide/Guide6"},
        {"DZK_toplevelBG", "Pub_DZk/Playing/DZK_toplevelBG"},
        {"购买道具", "Pub_DZk/Playing/Prop/buyItem"},
    };
    return table;
}

const Loading::DirTable& Loading::spriteDirArr() {
    // Built once, on the first call, and kept for the whole run, so the returned reference stays
    // good. For these names the file name is also the cache key: brick-red-b loads from
    // DZK/Images/brick-base/brick-red-b.
    static const DirTable table = [] {
        DirTable out;
        for (const char* name : {"brick-black-b", "brick-blue-b", "brick-green-b", "brick-grey-b", "brick-orange-b",
                                 "brick-pink-b", "brick-red-b", "brick-yellow-b"}) {
            out.emplace_back(name, std::string("DZK/Images/brick-base/") + name);
        }
        for (const char* name : {"game_Onselecticon", "game_selecticon"}) {
            out.emplace_back(name, std::string("DZK/Images/UI/") + name);
        }
        return out;
    }();
    return table;
}

const Loading::DirTable& Loading::audioDirArr() {
    static const DirTable table = [] {
        DirTable out = {{"BGM", "DZK/Voice/BGM/BGM"}};
        for (const char* name : {"Prohibit", "Touch", "Touch1", "Touch2", "Touch3"}) {
            out.emplace_back(name, std::string("DZK/Voice/") + name);
        }
        // Added by hand because it lies in the BGM folder, while the names in the loop below share
        // the Voice folder.
        out.emplace_back("arkanoid_game_BGM", "DZK/Voice/打砖块ogg/BGM/arkanoid_game_BGM");
        for (const char* name : {"arkanoid_game_ballfall", "arkanoid_game_boombroken", "arkanoid_game_broken",
                                 "arkanoid_game_buy", "arkanoid_game_gold", "arkanoid_game_lose", "arkanoid_game_pass",
                                 "arkanoid_game_stary", "arkanoid_game_tachwall", "arkanoid_game_tachwallbrick"}) {
            out.emplace_back(name, std::string("DZK/Voice/打砖块ogg/Voice/") + name);
        }
        return out;
    }();
    return table;
}

void Loading::Start() {
    // The background is optional: with no canvas or no template, the rest of Start goes on without
    // it.
    if (engine::Node* canvas = GetNode().Find("Canvas")) {
        engine::Guard("loading background", [&] {
            if (auto background = engine::Resources::Get().LoadTemplate("Pub_UI/loading_background")) {
                engine::Node& copy = GetWorld().Instantiate(*background, canvas);
                copy.SetName("loading_background");
                // Behind the progress text, which it would otherwise cover.
                copy.SetAsFirstSibling();
            }
        });
    }
    Debug::Log("Loading Start");
    if (engine::Node* text = GetNode().Find("Canvas/Text")) {
        if (auto* t = text->GetComponent<engine::ui::Text>()) showNumChangeText_ = engine::Ref<engine::ui::Text>(t);
    }
    Debug::Log("LoadDir end");
    // The total counts table entries, not successful loads: 23 templates, 10 sprites and 17 clips
    // make 50, so the text starts at 0/50.
    allNum_ = static_cast<int>(PrefabDirArr().size() + spriteDirArr().size() + audioDirArr().size());
    ShowProgress();
    // LoadRes does all its work in a single call, so the delay lets Start finish, with the first
    // progress text set, before that begins.
    Invoke(0.1f, [this] { LoadRes(); });
    Debug::Log("Loading Start End");
}

void Loading::ShowProgress() {
    // The text may be missing or already gone; the counting goes on without it.
    if (engine::ui::Text* text = showNumChangeText_.TryGet()) {
        text->SetText(std::to_string(loadingNum_) + "/" + std::to_string(allNum_));
    }
}

void Loading::LoadRes() {
    auto counted = [this] {
        ++loadingNum_;
        ShowProgress();
    };
    for (const auto& [name, path] : PrefabDirArr()) {
        // Entries already cached are skipped and not counted, so a second visit to this screen can
        // end well below the total. The sprite and audio loops follow the same rule.
        if (name.empty() || path.empty() || Data::HasPrefab(name)) continue;
        // A template that does not load is left out of the cache and the count, and the pass goes
        // on. Users of the cache must therefore cope with a missing entry, as Menu::AddPrompt
        // does.
        if (auto prefab = engine::Resources::Get().LoadTemplate(path)) {
            Data::SetPrefab(name, prefab);
            counted();
        }
    }
    for (const auto& [name, path] : spriteDirArr()) {
        if (name.empty() || path.empty() || Data::HasSprite(name)) continue;
        if (auto sprite = engine::SpriteLibrary::Get().Loose(path)) {
            Data::SetSprite(name, sprite);
            counted();
        }
    }
    for (const auto& [name, path] : audioDirArr()) {
        if (name.empty() || path.empty() || Data::HasAudioClip(name)) continue;
        if (auto clip = engine::ReadAudioClip(path)) {
            Data::SetAudioClip(name, clip);
            counted();
        }
    }
    Debug::Log("LoadRes end");
    // Reached whatever the count says; the move to the hall does not wait for loadingNum_ to equal
    // allNum_.
    AppStateManage::SetAppState(EnumAppState::DZKHall);
}

}  // namespace Quon::DZK
