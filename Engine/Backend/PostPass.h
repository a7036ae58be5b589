// The post-processing volumes' effects over the 3-D picture: the lens bend and the blend with the previous picture.
#pragma once
#include <string>

#include "Engine/Backend/GlContext.h"
#include "Engine/Render/PostProcessVolume.h"

namespace Engine {

class PostPass {
public:
    bool Init(GlContext& gl, std::string& error);
    void Free(GlContext& gl);

    // The post-processing of the frame: none while every effect is neutral.
    static bool On(const PostProcessState& post);
    // The targets at the drawable's size; false when they cannot be made
    // (the picture is then drawn without post-processing).
    bool EnsureTargets(GlContext& gl, int width, int height);
    // The framebuffer the 3-D scene is drawn into while the effects are on.
    GLuint SceneFramebuffer() const { return _scene.Fbo; }
    // A frame drawn without the effects: the next one has no previous picture to blend.
    void Skip() { _historyValid = false; }
    // Draws the scene target through the lens and the blend into the next
    // history picture and copies that to the screen.
    void Composite(GlContext& gl, const PostProcessState& post, int width, int height);

private:
    // The post-processing targets: the 3-D scene, and the last two finished pictures.
    struct Target {
        GLuint Fbo = 0, Texture = 0, Depth = 0;
    };
    void FreeTarget(GlContext& gl, Target& t);
    void FreeTargets(GlContext& gl);
    bool MakeTarget(GlContext& gl, Target& t, int width, int height, bool depth);

    GLuint _program = 0;
    struct {
        GLint Scene = -1, Previous = -1, Bend = -1, Zoom = -1, Aspect = -1, Cover = -1, Blend = -1;
    } _u;
    Target _scene, _history[2];
    int _targetWidth = 0, _targetHeight = 0;
    int _historyIndex = 0;       // the picture the next frame writes
    bool _historyValid = false;  // whether the other one holds the previous frame
};

}  // namespace Engine
