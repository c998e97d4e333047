#include "platform/sdl/SdlRenderer.h"

#include "platform/core/World.h"

#include <SDL.h>

#include <algorithm>

namespace engine::sdl {

namespace {

Uint8 ToByte(float channel) { return static_cast<Uint8>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), textures_(renderer) {}

FrameStats SdlRenderer::Render(World& world) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    list_.Clear();
    drawer_.Build(world, list_);
    Submit(list_);
    textures_.EndFrame();
    return {list_.Batches().size(), list_.TriangleCount()};
}

void SdlRenderer::Submit(const DrawList& list) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawBatch& batch : list.Batches()) {
        SDL_Texture* texture = batch.texture ? textures_.Get(*batch.texture) : nullptr;
        if (batch.texture && !texture) continue;
        if (batch.clip) {
            const SDL_Rect r{batch.clip->x, batch.clip->y, batch.clip->w, batch.clip->h};
            SDL_RenderSetClipRect(renderer_, &r);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        scratch_.clear();
        for (const DrawVertex& v : batch.vertices) {
            scratch_.push_back({{v.position.x, v.position.y},
                                {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                                {v.uv.x, v.uv.y}});
        }
        SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(scratch_.size()),
                           batch.indices.data(), static_cast<int>(batch.indices.size()));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace engine::sdl
