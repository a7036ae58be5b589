// The post-processing volumes' effects over the 3-D picture: the lens bend and the blend with the previous picture.
#include "Engine/Backend/PostPass.h"

#include <algorithm>
#include <cmath>

#include "Engine/Backend/GlProgram.h"

namespace Engine {
namespace {

// The picture after the 3-D scene: the lens bend (a barrel warp about the
// centre, then the zoom), then the blend with the previous picture.
const char* POST_FS = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uPrevious;
uniform float uBend;     // > 0 pushes the middle out, < 0 pinches the corners in
uniform float uZoom;
uniform float uAspect;   // width / height
uniform float uCover;    // >= 1: shrinks the lookup so the bent picture covers the screen
uniform float uBlend;    // share of the previous picture
out vec4 outColor;
void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec3 now;
    if (uBend == 0.0 && uZoom == 1.0) {
        now = texelFetch(uScene, pixel, 0).rgb;
    } else {
        vec2 p = vUv - vec2(0.5);
        vec2 q = vec2(p.x * uAspect, p.y);
        float r2 = dot(q, q) / (0.25 * (uAspect * uAspect + 1.0));  // 1 at the corners
        vec2 src = p * (1.0 - uBend * 0.5 * r2) / (max(uZoom, 0.01) * uCover) + vec2(0.5);
        now = texture(uScene, clamp(src, vec2(0.0), vec2(1.0))).rgb;
    }
    if (uBlend > 0.0) now = mix(now, texelFetch(uPrevious, pixel, 0).rgb, uBlend);
    outColor = vec4(now, 1.0);
})";

// std::clamp lets NaN through, so values that are not finite are caught first and become 0, no
// bend.
float Bend(const PostProcessState& post) {
    return std::isfinite(post.LensDistortionIntensity) ? std::clamp(post.LensDistortionIntensity, -1.0f, 1.0f) : 0;
}
// Falls back to 1, the neutral zoom. The lower limit keeps the division in the lens lookup away
// from zero.
float Zoom(const PostProcessState& post) {
    return std::isfinite(post.LensDistortionScale) ? std::clamp(post.LensDistortionScale, 0.01f, 100.0f) : 1;
}
// The share of the previous picture: the blur's intensity over an
// average of about SampleCount frames (at full intensity and 8 samples,
// 7/8 of the previous picture stays).
float Blend(const PostProcessState& post) {
    // A value that is not finite turns the blur off.
    const float intensity = std::isfinite(post.MotionBlurIntensity) ? std::clamp(post.MotionBlurIntensity, 0.0f, 1.0f) : 0;
    // At least 2 samples avoids a share of zero at full intensity, and at most 64 caps it at
    // 63/64, so some of the new picture always gets in. Intensity 0.5 with 4 samples gives 0.5 *
    // 0.75 = 0.375.
    const float samples = static_cast<float>(std::clamp(post.MotionBlurSamples, 2, 64));
    return intensity * (1.0f - 1.0f / samples);
}

// How much the lens lookup must shrink so that every point of the screen
// reads a point of the picture (no empty edges): the largest reach of the
// lookup over a grid of the screen, at least 1. Mirrors POST_FS.
float LensCover(float bend, float zoom, float aspect) {
    constexpr int STEPS = 32;
    // Starting at half the screen keeps the result at 1 or more, so zooming in is not undone: zoom
    // 2 reaches only 0.25 and the cover stays 1. Zoom 0.5 reaches 1.0 at the edge, giving cover 2,
    // which cancels the zoom-out in the shader.
    float reach = 0.5f;
    for (int i = 0; i <= STEPS; ++i)
        for (int j = 0; j <= STEPS; ++j) {
            // Both ends of the grid are included, so edges and corners are tested exactly.
            const float px = static_cast<float>(i) / STEPS - 0.5f, py = static_cast<float>(j) / STEPS - 0.5f;
            const float r2 = (px * px * aspect * aspect + py * py) / (0.25f * (aspect * aspect + 1.0f));
            // With bend -1 and zoom 1 the corner has r2 = 1 and k = 1.5; the reach is 0.75 and the
            // cover 1.5. This formula and the shader's must change together.
            const float k = (1.0f - bend * 0.5f * r2) / std::max(zoom, 0.01f);
            reach = std::max({reach, std::fabs(px * k), std::fabs(py * k)});
        }
    return reach / 0.5f;
}

}  // namespace

// Only the program is made here; the targets wait for EnsureTargets, which knows the size.
bool PostPass::Init(GlContext& gl, std::string& error) {
    const Gl& G = gl.G;
    _program = LinkProgram(G, SCREEN_VS, POST_FS, error);
    if (!error.empty()) return false;
    _u.Scene = G.glGetUniformLocation(_program, "uScene");
    _u.Previous = G.glGetUniformLocation(_program, "uPrevious");
    _u.Bend = G.glGetUniformLocation(_program, "uBend");
    _u.Zoom = G.glGetUniformLocation(_program, "uZoom");
    _u.Aspect = G.glGetUniformLocation(_program, "uAspect");
    _u.Cover = G.glGetUniformLocation(_program, "uCover");
    _u.Blend = G.glGetUniformLocation(_program, "uBlend");
    return true;
}

void PostPass::Free(GlContext& gl) {
    gl.G.glDeleteProgram(_program);
    FreeTargets(gl);
}

// Tests the cleaned-up values, so a setting that is not finite counts as neutral. Lens changes of
// up to 0.0001 are ignored, while any positive blend share switches the pass on.
bool PostPass::On(const PostProcessState& post) {
    return Blend(post) > 0.0f || std::abs(Bend(post)) > 1e-4f || std::abs(Zoom(post) - 1.0f) > 1e-4f;
}

// Names of 0 are skipped and the target is reset, so this also works on one that was only partly
// made or is already freed.
void PostPass::FreeTarget(GlContext& gl, Target& t) {
    if (t.Fbo) gl.G.glDeleteFramebuffers(1, &t.Fbo);
    if (t.Texture) glDeleteTextures(1, &t.Texture);
    if (t.Depth) gl.G.glDeleteRenderbuffers(1, &t.Depth);
    t = Target{};
}

// Clearing the size forces the next EnsureTargets to rebuild, and clearing the history flag keeps
// new, unwritten textures from being blended in.
void PostPass::FreeTargets(GlContext& gl) {
    FreeTarget(gl, _scene);
    FreeTarget(gl, _history[0]);
    FreeTarget(gl, _history[1]);
    _targetWidth = _targetHeight = 0;
    _historyValid = false;
}

// On failure the names already made stay in `t`, for the caller to free. Either way the default
// framebuffer is bound on return.
bool PostPass::MakeTarget(GlContext& gl, Target& t, int width, int height, bool depth) {
    const Gl& G = gl.G;
    glGenTextures(1, &t.Texture);
    glBindTexture(GL_TEXTURE_2D, t.Texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Edge clamping keeps linear filtering at the border from mixing in the opposite side of the
    // picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    G.glGenFramebuffers(1, &t.Fbo);
    G.glBindFramebuffer(GL_FRAMEBUFFER, t.Fbo);
    G.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.Texture, 0);
    if (depth) {
        G.glGenRenderbuffers(1, &t.Depth);
        G.glBindRenderbuffer(GL_RENDERBUFFER, t.Depth);
        G.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        G.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.Depth);
    }
    const bool complete = G.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    G.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// An unchanged size returns early and keeps the history. Any other size replaces all three targets
// together, since the shader fetches the previous picture by pixel position and needs them equal.
bool PostPass::EnsureTargets(GlContext& gl, int width, int height) {
    if (width == _targetWidth && height == _targetHeight && _scene.Fbo) return true;
    FreeTargets(gl);
    if (!MakeTarget(gl, _scene, width, height, true) || !MakeTarget(gl, _history[0], width, height, false) ||
        !MakeTarget(gl, _history[1], width, height, false)) {
        FreeTargets(gl);
        return false;
    }
    _targetWidth = width;
    _targetHeight = height;
    return true;
}

// The two history targets take turns, because a texture must not be read while it is being drawn
// into. EnsureTargets must have succeeded for this size, and the scene must already be in
// SceneFramebuffer. It leaves the default framebuffer bound, blending on and the depth test off.
void PostPass::Composite(GlContext& gl, const PostProcessState& post, int width, int height) {
    const Gl& G = gl.G;
    Target& out = _history[_historyIndex];
    const Target& previous = _history[1 - _historyIndex];
    G.glBindFramebuffer(GL_FRAMEBUFFER, out.Fbo);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    G.glUseProgram(_program);
    G.glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _scene.Texture);
    G.glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, previous.Texture);
    // Samplers take texture unit numbers, not texture names.
    G.glUniform1i(_u.Scene, 0);
    G.glUniform1i(_u.Previous, 1);
    G.glUniform1f(_u.Bend, Bend(post));
    G.glUniform1f(_u.Zoom, Zoom(post));
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    G.glUniform1f(_u.Aspect, aspect);
    G.glUniform1f(_u.Cover, LensCover(Bend(post), Zoom(post), aspect));
    // After a resize or Skip the other picture is not the previous frame, so the first frame is
    // shown unblended.
    G.glUniform1f(_u.Blend, _historyValid ? Blend(post) : 0.0f);
    G.glBindVertexArray(gl.ScreenVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++gl.DrawCalls;
    // Later texture binds expect unit 0 to be the active one.
    G.glActiveTexture(GL_TEXTURE0);
    G.glBindFramebuffer(GL_READ_FRAMEBUFFER, out.Fbo);
    G.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    G.glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    G.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_BLEND);
    // The picture just written becomes the next frame's previous one. It already contains older
    // frames, so these fade step by step: at a share of 7/8, what was there two frames ago keeps
    // 49/64.
    _historyIndex = 1 - _historyIndex;
    _historyValid = true;
}

}  // namespace Engine
