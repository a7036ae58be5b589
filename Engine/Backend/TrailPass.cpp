// Trail renderers: ribbons facing the camera or lying flat on the ground, all in one draw call.
#include "Engine/Backend/TrailPass.h"

#include <cmath>

#include "Engine/Backend/GlProgram.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Engine/Render/TrailRenderer.h"

namespace Engine {
namespace {

// Turns the points of each running, visible trail into coloured triangles in world space. Init
// builds the program and vertex layout once, Draw rebuilds the vertices each time in gl.Scratch,
// and Free releases the GL objects. Scratch is shared with UiPass, so Draw clears it before
// gathering. Its vertices stay there after the upload, until the next user clears them.
const char* COLOR_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

const char* COLOR_FS_MAIN = R"(
in vec3 vWorld;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vec4(ApplyFog(vColor.rgb, vWorld), vColor.a); })";

// Writes seven floats in the order Init declares as {3, 4}. The vertex count in Draw divides by
// the same seven, so all three must change together.
void PushColorVertex(std::vector<float>& out, Vector3 p, Color c) {
    out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

}  // namespace

// The error string must arrive empty, because any text in it afterwards is taken as a failed link.
bool TrailPass::Init(GlContext& gl, std::string& error) {
    const Gl& G = gl.G;
    _program = LinkProgram(G, COLOR_VS, std::string(FRAGMENT_HEAD) + FOG_FS + COLOR_FS_MAIN, error);
    if (!error.empty()) return false;
    _viewProj = G.glGetUniformLocation(_program, "uViewProj");
    _fog.Find(G, _program);
    MakeFloatVertexArray(G, _vao, _vbo, {3, 4});  // position, colour
    return true;
}

void TrailPass::Free(GlContext& gl) {
    gl.G.glDeleteBuffers(1, &_vbo);
    gl.G.glDeleteVertexArrays(1, &_vao);
    gl.G.glDeleteProgram(_program);
}

void TrailPass::Draw(GlContext& gl, Application& app, const Mat4& vp, const Vector3& eye) {
    const Gl& G = gl.G;
    std::vector<float>& scratch = gl.Scratch;
    scratch.clear();
    const double now = Time::GameTime();
    for (TrailRenderer* tr : app.Running<TrailRenderer>()) {
        if (!tr->IsVisible()) continue;
        const auto& pts = tr->Points();
        // A zero or negative Time would break the age division below, so such a trail fades over 1
        // instead.
        const float life = tr->Time > 0 ? tr->Time : 1;
        // A ground trail whose height is not finite falls back to facing the camera.
        const bool ground = tr->Alignment == TrailAlignment::Ground && std::isfinite(tr->GroundHeight);
        // Each neighbouring pair of points gives one quad of six vertices, so 5 points give 4
        // quads and 24 vertices. Trails with fewer than two points add nothing.
        for (std::size_t i = 1; i < pts.size(); ++i) {
            Vector3 a = pts[i - 1].Position, b = pts[i].Position;
            if (ground) a.y = b.y = tr->GroundHeight;
            Vector3 side = ground ? Vector3::Cross(b - a, Vector3{0, 1, 0}) : Vector3::Cross(b - a, eye - a);
            // The cross product vanishes when two points coincide or the segment runs along the
            // view line (or straight up, on the ground). There is no direction to widen in then,
            // and normalising would be meaningless.
            if (side.Magnitude() < 1e-6f) continue;
            side = side.Normalized();
            // The subtraction is done in double and narrowed afterwards, so small ages keep their
            // precision late in a long game.
            const float ageA = static_cast<float>(now - pts[i - 1].BirthTime);
            const float ageB = static_cast<float>(now - pts[i].BirthTime);
            const Vector3 wa = side * (tr->WidthAt(ageA) * 0.5f), wb = side * (tr->WidthAt(ageB) * 0.5f);
            const Color ca = Color::Lerp(tr->StartColor, tr->EndColor, ageA / life);
            const Color cb = Color::Lerp(tr->StartColor, tr->EndColor, ageB / life);
            PushColorVertex(scratch, a - wa, ca), PushColorVertex(scratch, a + wa, ca), PushColorVertex(scratch, b + wb, cb);
            PushColorVertex(scratch, a - wa, ca), PushColorVertex(scratch, b + wb, cb), PushColorVertex(scratch, b - wb, cb);
        }
    }
    if (scratch.empty()) return;
    G.glUseProgram(_program);
    G.glUniformMatrix4fv(_viewProj, 1, GL_FALSE, vp.m);
    _fog.Set(G, eye);
    G.glBindVertexArray(_vao);
    G.glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    G.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                   GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch.size() / 7));
    ++gl.DrawCalls;
}

}  // namespace Engine
