// The sky behind the 3-D picture: its flat colour, or a vertical gradient over the whole screen.
#include "Engine/Backend/SkyPass.h"

#include "Engine/Backend/GlProgram.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/RenderSettings.h"

namespace Engine {
namespace {

// The sky as a vertical gradient: bottom, (middle at half height,) top.
const char* SKY_FS = R"(#version 330 core
in vec2 vUv;
uniform vec4 uTop;
uniform vec4 uMiddle;
uniform vec4 uBottom;
uniform int uHasMiddle;
out vec4 outColor;
void main() {
    float t = clamp(vUv.y, 0.0, 1.0);
    vec4 c = uHasMiddle != 0 ? (t < 0.5 ? mix(uBottom, uMiddle, t * 2.0) : mix(uMiddle, uTop, t * 2.0 - 1.0))
                             : mix(uBottom, uTop, t);
    outColor = vec4(c.rgb, 1.0);
})";

}  // namespace

// `error` has to be empty on entry, since its content alone decides the result.
bool SkyPass::Init(GlContext& gl, std::string& error) {
    _program = LinkProgram(gl.G, SCREEN_VS, SKY_FS, error);
    if (!error.empty()) return false;
    _u.Top = gl.G.glGetUniformLocation(_program, "uTop");
    _u.Middle = gl.G.glGetUniformLocation(_program, "uMiddle");
    _u.Bottom = gl.G.glGetUniformLocation(_program, "uBottom");
    _u.HasMiddle = gl.G.glGetUniformLocation(_program, "uHasMiddle");
    return true;
}

void SkyPass::Free(GlContext& gl) { gl.G.glDeleteProgram(_program); }

// The sky material comes first, then the fog colour while fog is on, which is the colour ApplyFog
// fades surfaces towards, and last a fixed blue.
Color SkyPass::SkyColor() {
    const RenderSettings::State& rs = RenderSettings::Current();
    if (const Material* sky = rs.Sky.Get()) return sky->MainColor();
    if (rs.Fog) return rs.FogColor;
    return {0.19f, 0.3f, 0.47f, 1};
}

// Draws only when the sky material has both a top and a bottom colour; otherwise it returns with
// the GL state untouched. After drawing, blending is on and the depth test off.
void SkyPass::Draw(GlContext& gl) {
    const Gl& G = gl.G;
    const Material* sky = RenderSettings::Current().Sky.Get();
    // The property ids are looked up once, on the first call, and kept.
    static const int top = Material::PropertyId("_TopColor");
    static const int middle = Material::PropertyId("_MiddleColor");
    static const int bottom = Material::PropertyId("_BottomColor");
    if (!sky || !sky->HasColor(top) || !sky->HasColor(bottom)) return;
    const Color t = sky->GetColor(top), b = sky->GetColor(bottom), m = sky->GetColor(middle);
    G.glUseProgram(_program);
    G.glUniform4f(_u.Top, t.r, t.g, t.b, 1);
    G.glUniform4f(_u.Middle, m.r, m.g, m.b, 1);
    G.glUniform4f(_u.Bottom, b.r, b.g, b.b, 1);
    // The middle colour counts only when this is 1. Then a height of 0.25 is half bottom, half
    // middle; without it, three quarters bottom and one quarter top.
    G.glUniform1i(_u.HasMiddle, sky->HasColor(middle) ? 1 : 0);
    G.glBindVertexArray(gl.ScreenVao);
    // With the depth test off GL writes no depth either, so the sky cannot hide what is drawn
    // after it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++gl.DrawCalls;
    glEnable(GL_BLEND);
}

}  // namespace Engine
