/*
 * Keeps one SDL texture per engine texture id and hands it out for drawing. Get creates or
 * refreshes the copy and stamps it with the current frame number; EndFrame advances that number
 * and destroys copies whose stamp has fallen too far behind. IsOpaque reads a flag that Get
 * computes at upload, so ask it after Get.
 */
#include "platform/sdl/TextureCache.h"

#include "platform/core/Log.h"

#include <SDL.h>

namespace engine::sdl {

// SDL frees a renderer's textures along with it, so the cache has to go before the renderer does.
TextureCache::~TextureCache() {
    for (auto& [id, entry] : entries_) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TextureCache::Get(const Texture& texture) {
    if (texture.Width() <= 0 || texture.Height() <= 0) return nullptr;
    // This inserts a blank entry for a new id, which the failure path below erases again.
    Entry& entry = entries_[texture.Id()];
    entry.lastUsed = frame_;
    if (entry.texture && entry.version == texture.Version() && entry.width == texture.Width() &&
        entry.height == texture.Height()) {
        return entry.texture;
    }
    if (!entry.texture || entry.width != texture.Width() || entry.height != texture.Height()) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          texture.Width(), texture.Height());
        if (!entry.texture) {
            Log::Errorf("cannot create a {}x{} texture: {}", texture.Width(), texture.Height(), SDL_GetError());
            entries_.erase(texture.Id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.width = texture.Width();
        entry.height = texture.Height();
    }
    SDL_UpdateTexture(entry.texture, nullptr, texture.Pixels().data(), texture.Width() * 4);
    const auto& pixels = texture.Pixels();
    entry.opaque = true;
    // Alpha is the last of four bytes per pixel, so the scan visits 3, 7, 11 and stops at the
    // first value below 255.
    for (size_t i = 3; i < pixels.size() && entry.opaque; i += 4) entry.opaque = pixels[i] == 255;
    entry.version = texture.Version();
    // The GPU holds the picture now; a later pixel read decodes it again.
    texture.ReleasePixels();
    ++uploads_;
    return entry.texture;
}

bool TextureCache::IsOpaque(const Texture& texture) const {
    auto it = entries_.find(texture.Id());
    return it != entries_.end() && it->second.opaque;
}

void TextureCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A copy last used in frame 0 goes when frame_ reaches 601.
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
