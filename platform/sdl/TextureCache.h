#pragma once
// GPU copies of engine textures for one SDL renderer, keyed by texture id and
// uploaded again when the texture's pixels change. Copies unused for a while
// are dropped, so pictures that come and go do not pile up.

#include "platform/assets/Texture.h"

#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

class TextureCache {
public:
    static constexpr int64_t kUnusedFrames = 600;

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The uploaded copy; nullptr when SDL refuses the texture.
    SDL_Texture* Get(const Texture& texture);
    // Whether every pixel of the uploaded copy is fully opaque (it can then
    // be copied without blending).
    bool IsOpaque(const Texture& texture) const;
    // Call once per rendered frame: ages copies and drops stale ones.
    void EndFrame();

    size_t Size() const { return entries_.size(); }
    int64_t UploadCount() const { return uploads_; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
        bool opaque = false;
    };

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Entry> entries_;
    int64_t frame_ = 0;
    int64_t uploads_ = 0;
};

}  // namespace engine::sdl
