/*
 * Holds a renderer's sorting layer as an index into the layer table and turns it into a name only
 * for callers and saved fields. Because the name is what gets saved, stored data does not depend
 * on the table's order. Loading starts from the current values, and an empty layer name keeps the
 * layer.
 */
#include "platform/render/Renderer.h"

#include "platform/assets/SpriteAtlas.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/UiJson.h"

namespace engine::render {

std::string_view Renderer::SortingLayerName() const { return SortingLayers::NameOf(layer_); }

void Renderer::SetSortingLayer(std::string_view name) {
    const int index = SortingLayers::IndexOf(name);
    if (index < 0) {
        Log::Warningf("no sorting layer \"{}\"", name);
        return;
    }
    layer_ = index;
}

std::shared_ptr<const Sprite> Renderer::ResolveSprite(const std::string& reference) {
    if (reference.empty()) return nullptr;
    return SpriteLibrary::Get().Resolve(reference);
}

float Renderer::Depth() const {
    // The world z alone: a sum of local z, without the xy transform.
    float z = 0.0f;
    // Includes this node and all its ancestors: a child at z 1 under a parent at z 2 has depth 3.
    for (const Node* n = &GetNode(); n; n = n->Parent()) z += n->LocalPosition().z;
    return z;
}

void Renderer::Load(const nlohmann::json& fields) {
    const std::string layer = ui::json::ReadString(fields, "sortingLayer");
    if (!layer.empty()) SetSortingLayer(layer);
    order_ = ui::json::ReadInt(fields, "sortingOrder", order_);
}

void Renderer::Save(nlohmann::json& fields) const {
    fields["sortingLayer"] = std::string(SortingLayerName());
    fields["sortingOrder"] = order_;
}

}  // namespace engine::render
