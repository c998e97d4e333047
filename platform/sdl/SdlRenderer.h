#pragma once
// Draws a frame of the node tree on an SDL renderer: the draw list's batches
// through SDL_RenderGeometry, clip rectangles as SDL clip rects. Works the
// same on a window's renderer and on the software renderer of a surface.

#include "platform/sdl/DrawList.h"
#include "platform/sdl/SceneDrawer.h"
#include "platform/sdl/TextureCache.h"

#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {
class World;
}

namespace engine::sdl {

struct FrameStats {
    size_t batches = 0;
    size_t triangles = 0;
};

class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);

    // Clears the current viewport to black and draws `world` into it.
    FrameStats Render(World& world);
    // Draws a prepared list (clip rects are relative to the viewport).
    void Submit(const DrawList& list);

    SDL_Renderer* Native() const { return renderer_; }
    TextureCache& Textures() { return textures_; }

private:
    void SubmitBatch(const DrawBatch& batch, SDL_Texture* texture);
    void FlushTriangles(SDL_Texture* texture);
    void DrawQuad(const AxisQuad& quad, const Texture* source, SDL_Texture* texture);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    SceneDrawer drawer_;
    DrawList list_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<int> pending_;  // triangles waiting to be drawn together
};

}  // namespace engine::sdl
