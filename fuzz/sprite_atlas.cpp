// Sprite atlas lists as the art build writes them beside their picture:
// entries that do not fit the picture or lack a name are skipped, the rest
// can be looked up, and every sprite lies inside the picture.

#include "fuzz/FuzzSupport.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/assets/Texture.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = kesh::fuzz::AsText(data, size);
    if (kesh::fuzz::NestsDeeperThan(text, kesh::fuzz::kNestingGuard)) return -1;
    kesh::fuzz::SharedWorld();
    const auto list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_discarded()) return 0;
    static const auto texture = std::make_shared<const engine::Texture>(64, 32);
    const auto atlas = engine::SpriteAtlas::FromList("Fuzz/Atlas", texture, list);
    if (!atlas) return 0;
    for (const auto& sprite : atlas->Sprites()) {
        const engine::PixelRect& r = sprite->rect;
        const bool inside = r.x >= 0 && r.y >= 0 && r.w >= 0 && r.h >= 0 && r.x <= texture->Width() - r.w &&
                            r.y <= texture->Height() - r.h;
        if (!inside || atlas->Find(sprite->name) == nullptr) std::abort();
    }
    (void)atlas->Find("");
    return 0;
}
