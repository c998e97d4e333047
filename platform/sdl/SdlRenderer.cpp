/*
 * Draws a world by clearing the target, letting the scene drawer fill list_, and submitting that
 * list batch by batch. SubmitBatch splits a batch into axis-aligned rectangles, which go to
 * DrawQuad as fills or copies, and remaining triangles, which gather in pending_ until
 * FlushTriangles draws them from the vertices in scratch_. SDL keeps clip, blend and texture tint
 * settings between calls, so each path sets what it needs before drawing.
 */
#include "platform/sdl/SdlRenderer.h"

#include "platform/core/World.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

Uint8 ToByte(float channel) { return static_cast<Uint8>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), textures_(renderer) {}

FrameStats SdlRenderer::Render(World& world) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    // Build only adds to the list, so the last frame's batches have to go first.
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
        // A null texture means plain colour further down, so a picture that could not be had is
        // skipped rather than drawn as a solid block.
        if (batch.texture && !texture) continue;
        if (batch.clip) {
            const SDL_Rect r{batch.clip->x, batch.clip->y, batch.clip->w, batch.clip->h};
            SDL_RenderSetClipRect(renderer_, &r);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        SubmitBatch(batch, texture);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::SubmitBatch(const DrawBatch& batch, SDL_Texture* texture) {
    // Texture coordinates stay half a texel inside the picture: the
    // software renderer reads the next row's first pixel at u = 1.
    Vec2 uvMin{0.0f, 0.0f}, uvMax{1.0f, 1.0f};
    if (batch.texture) {
        // For a picture 64 wide this is 0.0078125, so u stays within 0.0078125 to 0.9921875.
        uvMin = {0.5f / batch.texture->Width(), 0.5f / batch.texture->Height()};
        uvMax = {1.0f - uvMin.x, 1.0f - uvMin.y};
    }
    scratch_.clear();
    for (const DrawVertex& v : batch.vertices) {
        scratch_.push_back({{v.position.x, v.position.y},
                            {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                            {std::clamp(v.uv.x, uvMin.x, uvMax.x), std::clamp(v.uv.y, uvMin.y, uvMax.y)}});
    }
    // Rectangles go as copies, the rest as triangles, in the list's order.
    pending_.clear();
    const size_t count = batch.indices.size();
    for (size_t i = 0; i < count;) {
        if (auto quad = MatchAxisQuad(batch, i)) {
            // Earlier triangles must reach the screen before this rectangle, or they would end up
            // on top of it.
            FlushTriangles(texture);
            DrawQuad(*quad, batch.texture.get(), texture);
            i += 6;
        } else {
            // The indices still count from the batch's first vertex, since scratch_ holds all of
            // them.
            pending_.insert(pending_.end(), batch.indices.begin() + i, batch.indices.begin() + std::min(count, i + 3));
            i += 3;
        }
    }
    FlushTriangles(texture);
}

void SdlRenderer::FlushTriangles(SDL_Texture* texture) {
    if (pending_.empty()) return;
    if (texture) {
        // DrawQuad may have left its tint on this texture; the colour here is already in the
        // vertices.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(scratch_.size()), pending_.data(),
                       static_cast<int>(pending_.size()));
    pending_.clear();
}

void SdlRenderer::DrawQuad(const AxisQuad& quad, const Texture* source, SDL_Texture* texture) {
    // Each edge is rounded on its own: SDL would truncate a float rect's
    // position and size separately, so quads sharing an edge (the slices of a
    // nine-slice image under a fractional scale) could miss a pixel between them.
    const int left = static_cast<int>(std::lround(quad.min.x));
    const int top = static_cast<int>(std::lround(quad.min.y));
    const int right = static_cast<int>(std::lround(quad.max.x));
    const int bottom = static_cast<int>(std::lround(quad.max.y));
    if (right <= left || bottom <= top) return;
    // Slices from 10.4 to 20.6 and from 20.6 to 30.2 become 10 to 21 and 21 to 30, so they meet
    // exactly.
    const SDL_Rect dst{left, top, right - left, bottom - top};
    const Uint8 r = ToByte(quad.color.r), g = ToByte(quad.color.g), b = ToByte(quad.color.b);
    const Uint8 a = ToByte(quad.color.a);
    // source is null too in this case, so nothing below may run.
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        SDL_RenderFillRect(renderer_, &dst);
        return;
    }
    const float w = static_cast<float>(source->Width());
    const float h = static_cast<float>(source->Height());
    // uv times size gives texels: u from 0.25 to 0.5 of a picture 128 wide is x 32 to 64.
    const int x0 = static_cast<int>(std::lround(quad.uvMin.x * w));
    const int y0 = static_cast<int>(std::lround(quad.uvMin.y * h));
    const int x1 = static_cast<int>(std::lround(quad.uvMax.x * w));
    const int y1 = static_cast<int>(std::lround(quad.uvMax.y * h));
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    // Opaque pictures (backgrounds) need no blending, which the software renderer pays dearly for.
    const bool blend = a < 255 || !textures_.IsOpaque(*source);
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0) {
        SDL_RenderCopy(renderer_, texture, &src, &dst);
    } else {
        SDL_RenderCopyEx(renderer_, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
}

}  // namespace engine::sdl
