// Draws one frame of the render model and the UI into the current GL context: the passes in their order.
#include "Engine/Backend/FrameRenderer.h"

#include "Engine/Backend/GlMath.h"
#include "Engine/Backend/WorldTextPass.h"
#include "Engine/Core/Application.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/PostProcessVolume.h"
#include "Engine/UI/TextBlock.h"

namespace Engine {

FrameRenderer::~FrameRenderer() {
    // Without the entry points Init stopped before any pass was built, and the pointers used to
    // free things may be null.
    if (!_gl.G.Loaded) return;
    _meshes.Free(_gl);
    _ui.Free(_gl);
    _trails.Free(_gl);
    _particles.Free(_gl);
    _sky.Free(_gl);
    _post.Free(_gl);
    // After an Init that failed midway this name is still 0, which OpenGL ignores.
    _gl.G.glDeleteVertexArrays(1, &_gl.ScreenVao);
}

bool FrameRenderer::Init(const std::filesystem::path& font, std::string& error) {
    // Must come first: the passes build their programs through these pointers.
    if (!_gl.G.Load()) {
        error = "OpenGL 3.3 functions are missing";
        return false;
    }
    // Stops at the first pass that fails, so the error is the one handed to that pass.
    if (!_meshes.Init(_gl, error) || !_trails.Init(_gl, error) || !_ui.Init(_gl, font, error) ||
        !_sky.Init(_gl, error) || !_post.Init(_gl, error) || !_particles.Init(_gl, error))
        return false;
    _gl.G.glGenVertexArrays(1, &_gl.ScreenVao);
    return true;
}

void FrameRenderer::DrawWorld(Application& app, int width, int height, const std::vector<TextBlock*>& texts) {
    Camera* cam = Camera::Main();
    if (!cam) return;
    const Mat4 vp = ViewProjection(*cam);
    const Vector3 eye = cam->Position();
    const Quaternion camRot = cam->GetTransform().Rotation();
    // The camera's right and up in world space, handed to the particles along with the eye.
    const Vector3 camRight = camRot * Vector3{1, 0, 0};
    const Vector3 camUp = camRot * Vector3{0, 1, 0};

    glEnable(GL_DEPTH_TEST);
    _meshes.Draw(_gl, app, vp, eye);
    // Trails, particles and world texts are still hidden by nearer meshes, but write no depth and
    // so cannot cut holes in one another.
    glDepthMask(GL_FALSE);
    _trails.Draw(_gl, app, vp, eye);
    _particles.Draw(_gl, app, vp, eye, camRight, camUp);
    WorldTextPass::DrawInWorld(_gl, _ui, texts, width, height, vp, eye);
    // Must be on again before the next frame, since glClear leaves the depth buffer alone while
    // depth writes are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void FrameRenderer::Draw(int width, int height) {
    const Gl& G = _gl.G;
    _gl.DrawCalls = 0;
    glViewport(0, 0, width, height);
    const PostProcessState post = PostProcessVolume::Evaluate();
    // Tested in this order so that targets are only asked for when an effect is on; if they cannot
    // be had, the scene goes straight to framebuffer 0, the window.
    const bool postOn = Application::HasCurrent() && PostPass::On(post) && _post.EnsureTargets(_gl, width, height);
    if (!postOn) _post.Skip();
    G.glBindFramebuffer(GL_FRAMEBUFFER, postOn ? _post.SceneFramebuffer() : 0);
    const Color sky = SkyPass::SkyColor();
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (Application::HasCurrent()) {
        Application& app = Application::Current();
        _meshes.DropStaleMeshes(_gl);
        _sky.Draw(_gl);
        const std::vector<TextBlock*>& texts = app.Running<TextBlock>();
        DrawWorld(app, width, height, texts);
        // Comes after the world and before the UI, so the effects work on the scene and leave the
        // UI and overlay texts as they are.
        if (postOn) _post.Composite(_gl, post, width, height);
        _ui.DrawList(_gl, width, height);
        WorldTextPass::DrawOverlay(_gl, _ui, app, width, height, texts);
    }
    G.glBindVertexArray(0);
    // Kept apart from the running count, which starts again from 0 with the next Draw.
    _lastDrawCalls = _gl.DrawCalls;
}

}  // namespace Engine
