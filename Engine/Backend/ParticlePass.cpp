// Particle systems: camera-facing squares drawn as soft round puffs that fade out near the eye, all in one draw call.
#include "Engine/Backend/ParticlePass.h"

#include <algorithm>

#include "Engine/Backend/GlProgram.h"
#include "Engine/Core/Application.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/ParticleSystem.h"

namespace Engine {
namespace {

// Particles: camera-facing squares drawn as soft round puffs, in their
// colour's alpha, fading out as they come near the eye (so none fills the view).
const char* PARTICLE_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;  // -1..1 across the square
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vWorld = aPos;
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

// r2 is the squared distance from the square's centre, so the cut at 1 leaves a disc. Halfway out
// r2 is 0.25 and the softness 0.75 * 0.75 = 0.5625. The near fade is worked out per pixel: with
// uNearFade 1.5, a point 2.25 units from the eye gets 2.25 / 1.5 - 1 = 0.5. uEye and ApplyFog come
// from FOG_FS, placed before this text.
const char* PARTICLE_FS_MAIN = R"(
in vec3 vWorld;
in vec4 vColor;
in vec2 vCorner;
uniform float uNearFade;  // world units from the eye inside which a particle fades out
out vec4 outColor;
void main() {
    float r2 = dot(vCorner, vCorner);
    if (r2 >= 1.0) discard;
    float soft = (1.0 - r2) * (1.0 - r2);
    float near = clamp(length(vWorld - uEye) / uNearFade - 1.0, 0.0, 1.0);
    float a = vColor.a * soft * near;
    if (a < 0.004) discard;
    outColor = vec4(ApplyFog(vColor.rgb, vWorld), a);
})";

// Particles nearer the eye than this (world units) are not drawn; up to twice
// as far they fade in.
constexpr float PARTICLE_NEAR_FADE = 1.5f;

}  // namespace

// Any text in `error` means failure, so it must arrive empty. The sizes {3, 4, 2} must agree with
// the shader's locations 0 to 2 and with the order in which Draw writes its floats.
bool ParticlePass::Init(GlContext& gl, std::string& error) {
    const Gl& G = gl.G;
    _program = LinkProgram(G, PARTICLE_VS, std::string(FRAGMENT_HEAD) + FOG_FS + PARTICLE_FS_MAIN, error);
    if (!error.empty()) return false;
    _viewProj = G.glGetUniformLocation(_program, "uViewProj");
    _nearFade = G.glGetUniformLocation(_program, "uNearFade");
    _fog.Find(G, _program);
    MakeFloatVertexArray(G, _vao, _vbo, {3, 4, 2});  // position, colour, corner
    return true;
}

void ParticlePass::Free(GlContext& gl) {
    gl.G.glDeleteBuffers(1, &_vbo);
    gl.G.glDeleteVertexArrays(1, &_vao);
    gl.G.glDeleteProgram(_program);
}

// Expands every visible particle on the CPU into six world-space vertices, gathers them from all
// systems in gl.Scratch and sends them at once. Scratch belongs to the context, so its former
// contents are dropped first. Particles are drawn in the order the systems list them.
void ParticlePass::Draw(GlContext& gl, Application& app, const Mat4& vp, const Vector3& eye, const Vector3& camRight,
                        const Vector3& camUp) {
    const Gl& G = gl.G;
    std::vector<float>& scratch = gl.Scratch;
    scratch.clear();
    for (ParticleSystem* ps : app.Running<ParticleSystem>()) {
        if (!ps->IsVisible()) continue;
        const Material* mat = ps->SharedMaterial();
        const Color base = mat ? mat->MainColor() : Color::White();
        const Transform& t = ps->GetTransform();
        for (const Particle& p : ps->Particles()) {
            // Only the centre goes through the system's transform; the corners are added
            // afterwards in world units, so the transform's scale does not change a particle's
            // size.
            const Vector3 c = ps->SimulationSpace == ParticleSpace::Local ? t.TransformPoint(p.Position) : p.Position;
            // Half the size goes to each side of the centre: a size of 2 reaches one unit left and
            // right.
            const Vector3 r = camRight * (p.Size * 0.5f);
            const Vector3 u = camUp * (p.Size * 0.5f);
            Color col = base * p.Tint;
            // Only alpha is limited; the colour channels pass on as the product gives them.
            col.a = std::clamp(col.a, 0.0f, 1.0f);
            const Vector3 q[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
            constexpr float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            // Two triangles share the diagonal from corner 0 to corner 2. Six vertices of 9 floats
            // make 54 floats per particle.
            for (int i : {0, 1, 2, 0, 2, 3}) {
                scratch.insert(scratch.end(), {q[i].x, q[i].y, q[i].z, col.r, col.g, col.b, col.a, corner[i][0],
                                               corner[i][1]});
            }
        }
    }
    // With no particles, the GL state and the draw count stay as they were.
    if (scratch.empty()) return;
    G.glUseProgram(_program);
    G.glUniformMatrix4fv(_viewProj, 1, GL_FALSE, vp.m);
    _fog.Set(G, eye);
    G.glUniform1f(_nearFade, PARTICLE_NEAR_FADE);
    G.glBindVertexArray(_vao);
    G.glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    G.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                   GL_STREAM_DRAW);
    // Nine floats make one vertex, so two particles (108 floats) give 12 vertices. The divisor has
    // to follow any change to the vertex layout.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch.size() / 9));
    ++gl.DrawCalls;
}

}  // namespace Engine
