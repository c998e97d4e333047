#pragma once
// Scene changes and device questions shared by the hall and the games.
// `DataMgr` inherits these, so callers write DataMgr::LoadScene(...).

#include "platform/core/Routine.h"

#include <string>

namespace engine {
class Node;
}

class DataMgrScenes {
public:
    // Starts the background load of scene `name`; the routine ends when the
    // load has landed (or at once when there is no such scene, which the
    // engine logs). Run it on one of the caller's own components.
    static engine::Routine LoadScene(std::string name);
    // Drops cached resources that nothing holds any more. The template cache
    // of ResMgr holds its entries, so they stay.
    static void ClearRes();
    // Tablets fit the canvas by height (match 1), phones by width (match 0).
    // Nothing happens for a node without a canvas scaler.
    static void judgeISIpad(engine::Node* canvas);
    // The phone family whose camera cut-out covers the top row.
    static bool judgeIPhone14();
    // The device model as both questions read it: lower case, trimmed.
    static std::string NormalizedModel();
};
