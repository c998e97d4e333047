/*
 * Starts scene loads, frees cached resources and answers device questions from the model name.
 * Both device checks compare the start of NormalizedModel's text, so their literals must be lower
 * case.
 */
#include "foundation/DataMgrScenes.h"

#include "foundation/NumberMgr.h"
#include "platform/assets/Resources.h"
#include "platform/core/World.h"
#include "platform/services/DeviceInfo.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cctype>

engine::Routine DataMgrScenes::LoadScene(std::string name) {
    // name is taken by value, so the coroutine has its own copy; load stays held by the routine
    // across the wait.
    std::shared_ptr<engine::SceneLoad> load = engine::World::Current().LoadSceneAsync(name);
    co_await load;
}

void DataMgrScenes::ClearRes() {
    // No collector to run here: shared ownership frees the rest at once.
    engine::Resources::Get().UnloadUnused();
}

std::string DataMgrScenes::NormalizedModel() {
    std::string model(NumberMgr::Trim(engine::DeviceInfo::Model()));
    // tolower is undefined for negative values other than EOF, which a plain char may hold, hence
    // the unsigned char.
    std::transform(model.begin(), model.end(), model.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return model;
}

void DataMgrScenes::judgeISIpad(engine::Node* canvas) {
    if (!canvas) return;
    auto* scaler = canvas->GetComponent<engine::ui::CanvasScaler>();
    if (!scaler) return;
    // A model text shorter than three characters is no tablet.
    scaler->SetMatchWidthOrHeight(NormalizedModel().starts_with("ipa") ? 1.0f : 0.0f);
}

bool DataMgrScenes::judgeIPhone14() { return NormalizedModel().starts_with("iphone14"); }
