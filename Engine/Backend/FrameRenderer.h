// Draws one frame of the render model and the UI into the current GL context: the passes in their order.
#pragma once
#include <filesystem>
#include <string>

#include "Engine/Backend/GlContext.h"
#include "Engine/Backend/MeshPass.h"
#include "Engine/Backend/ParticlePass.h"
#include "Engine/Backend/PostPass.h"
#include "Engine/Backend/SkyPass.h"
#include "Engine/Backend/TrailPass.h"
#include "Engine/Backend/UiPass.h"

namespace Engine {

class Application;

class FrameRenderer {
public:
    FrameRenderer() = default;
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;
    // Lets go of what the passes hold on the GPU (the context must still be current).
    ~FrameRenderer();

    // With the context current: loads the entry points, builds the programs, bakes the font.
    bool Init(const std::filesystem::path& font, std::string& error);
    // Draws the frame at the drawable's size.
    void Draw(int width, int height);
    // The draw calls of the last frame drawn.
    int LastDrawCalls() const { return _lastDrawCalls; }

private:
    void DrawWorld(Application& app, int width, int height, const std::vector<TextBlock*>& texts);

    GlContext _gl;
    SkyPass _sky;
    MeshPass _meshes;
    TrailPass _trails;
    ParticlePass _particles;
    UiPass _ui;
    PostPass _post;
    int _lastDrawCalls = 0;
};

}  // namespace Engine
