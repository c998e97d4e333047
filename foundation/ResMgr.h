#pragma once
// Templates by resource path, loaded once and kept for the life of the
// process. A path that names no template is remembered too, so it is not
// looked for again.

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

class ResMgr {
public:
    using Prefab = std::shared_ptr<const nlohmann::json>;

    // nullptr when `name` names no template (now and on every later call).
    static Prefab GetPrefab(std::string_view name);

    // How many paths have been asked for (tests).
    static size_t CachedCount();
    // Back to a fresh start (tests).
    static void ResetProcessState();

private:
    static std::map<std::string, Prefab, std::less<>>& PrefabDic();
};
