/*
 * Loads templates through the engine's resources and keeps each result in one map keyed by path.
 */
#include "foundation/ResMgr.h"

#include "platform/assets/Resources.h"
#include "platform/core/ProcessState.h"

std::map<std::string, ResMgr::Prefab, std::less<>>& ResMgr::PrefabDic() {
    // Built on first use, so static initialisers elsewhere can call in at any time.
    static std::map<std::string, Prefab, std::less<>> dic;
    return dic;
}

namespace {
const engine::ProcessState::Registration kProcessState{"ResMgr", [] { ResMgr::ResetProcessState(); }};
}  // namespace

ResMgr::Prefab ResMgr::GetPrefab(std::string_view name) {
    auto& dic = PrefabDic();
    auto it = dic.find(name);
    // A null result is stored like any other. Callers share ownership, so a template they hold
    // outlives ResetProcessState.
    if (it == dic.end()) it = dic.emplace(std::string(name), engine::Resources::Get().LoadTemplate(name)).first;
    return it->second;
}

size_t ResMgr::CachedCount() { return PrefabDic().size(); }

void ResMgr::ResetProcessState() { PrefabDic().clear(); }
