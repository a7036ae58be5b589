// Mesh renderers: their meshes kept on the GPU, drawn flat-shaded in their materials' colours, opaque ones batched per mesh.
#include "Engine/Backend/MeshPass.h"

#include <algorithm>

#include "Engine/Backend/GlProgram.h"
#include "Engine/Core/Application.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/RenderSettings.h"

namespace Engine {
namespace {

// Meshes are drawn instanced: each instance brings its model matrix and colour.
const char* MESH_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aModel0;
layout(location = 2) in vec4 aModel1;
layout(location = 3) in vec4 aModel2;
layout(location = 4) in vec4 aModel3;
layout(location = 5) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 w = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vColor = aColor;
    gl_Position = uViewProj * w;
})";

// Meshes carry no normals: the screen derivatives of the world position span the triangle's plane,
// and their cross product is its normal. Its sign is turned towards the eye, so both sides of a
// face are lit. uEye is declared in FOG_FS, which therefore has to precede this text. Diffuse runs
// from 0 to 1 without a hard cut at the terminator: ambient 0.2 with diffuse 0.5 gives 0.2 + 0.8 *
// 0.5 = 0.6.
const char* MESH_FS_MAIN = R"(
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uAmbient;
out vec4 outColor;
void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    vec3 light = normalize(vec3(0.35, 1.0, -0.55));
    float diffuse = 0.5 + 0.5 * dot(n, light);
    vec3 lit = vColor.rgb * clamp(uAmbient + (vec3(1.0) - uAmbient) * diffuse, 0.0, 1.0);
    outColor = vec4(ApplyFog(lit, vWorld), vColor.a);
})";

}  // namespace

// `error` must be empty on entry, as any text in it counts as failure. The instance buffer is made
// here because Upload ties every mesh's vertex array to it.
bool MeshPass::Init(GlContext& gl, std::string& error) {
    _program = LinkProgram(gl.G, MESH_VS, std::string(FRAGMENT_HEAD) + FOG_FS + MESH_FS_MAIN, error);
    if (!error.empty()) return false;
    _viewProj = gl.G.glGetUniformLocation(_program, "uViewProj");
    _ambient = gl.G.glGetUniformLocation(_program, "uAmbient");
    _fog.Find(gl.G, _program);
    gl.G.glGenBuffers(1, &_instanceVbo);
    return true;
}

void MeshPass::Free(GlContext& gl) {
    for (auto& [mesh, gpu] : _meshes) FreeMesh(gl, gpu);
    _meshes.clear();
    gl.G.glDeleteBuffers(1, &_instanceVbo);
    gl.G.glDeleteProgram(_program);
}

// Releases the GL objects only; the map entry remains, so callers erase or clear it afterwards.
// The instance buffer is shared by all meshes and is not touched.
void MeshPass::FreeMesh(GlContext& gl, GpuMesh& m) {
    gl.G.glDeleteBuffers(1, &m.Vbo);
    gl.G.glDeleteBuffers(1, &m.Ibo);
    gl.G.glDeleteVertexArrays(1, &m.Vao);
}

// Returns the cached GPU copy or makes a new one, and null when there is nothing drawable. The
// pointer stays good while other meshes are added, because unordered_map does not move its
// elements when it grows; Draw relies on this when it collects pointers across its loop.
MeshPass::GpuMesh* MeshPass::Upload(GlContext& gl, Mesh& mesh) {
    const Gl& G = gl.G;
    auto it = _meshes.find(&mesh);
    if (it != _meshes.end()) {
        GpuMesh& g = it->second;
        // The address alone does not identify a mesh, so the handle must still lead to it, and the
        // vertex and index counts must match. Otherwise the copy is released and built anew.
        if (g.Source.Get() == &mesh && g.Vertices == mesh.Data.Positions.size() &&
            g.Indices == mesh.Data.Indices.size())
            return &g;
        FreeMesh(gl, g);
        _meshes.erase(it);
    }
    if (!mesh.Data.IsValid() || mesh.Data.Indices.empty()) return nullptr;
    GpuMesh g;
    g.Source = &mesh;
    g.Vertices = mesh.Data.Positions.size();
    g.Indices = mesh.Data.Indices.size();
    // Numbers start at 1 and are not reused, so a mesh uploaded again moves to the end of the
    // batch order.
    g.Number = ++_meshesUploaded;
    G.glGenVertexArrays(1, &g.Vao);
    G.glGenBuffers(1, &g.Vbo);
    G.glGenBuffers(1, &g.Ibo);
    G.glBindVertexArray(g.Vao);
    G.glBindBuffer(GL_ARRAY_BUFFER, g.Vbo);
    G.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.Vertices * sizeof(Vector3)),
                   mesh.Data.Positions.data(), GL_STATIC_DRAW);
    G.glEnableVertexAttribArray(0);
    G.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    // Attributes 1 to 5 must read from the instance buffer, so it replaces the vertex buffer
    // before their pointers are set. Locations 1 to 4 take the matrix columns at bytes 0, 16, 32
    // and 48, location 5 the colour at 64, with a stride of 80.
    G.glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    for (GLuint a = 1; a <= 5; ++a) {
        G.glEnableVertexAttribArray(a);
        G.glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                reinterpret_cast<void*>((a - 1) * 4 * sizeof(float)));
        // Divisor 1 advances the attribute once per instance instead of once per vertex.
        G.glVertexAttribDivisor(a, 1);
    }
    // The index buffer binding is stored in the vertex array, so it has to be made while g.Vao is
    // bound.
    G.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.Ibo);
    G.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.Indices * sizeof(std::uint32_t)),
                   mesh.Data.Indices.data(), GL_STATIC_DRAW);
    G.glBindVertexArray(0);
    return &_meshes.emplace(&mesh, std::move(g)).first->second;
}

// The map key is a bare address that may outlive its mesh, so it is only compared, not followed.
// erase returns the next entry, which keeps the loop valid.
void MeshPass::DropStaleMeshes(GlContext& gl) {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.Source.Get() != it->first) {
            FreeMesh(gl, it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Refilling keeps the buffer's name, so the attribute pointers recorded in each vertex array still
// hold. _batch must not be empty of what is to be drawn: its size is the instance count.
void MeshPass::DrawInstances(GlContext& gl, const GpuMesh& g) {
    const Gl& G = gl.G;
    G.glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    G.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_batch.size() * sizeof(MeshInstance)), _batch.data(),
                   GL_STREAM_DRAW);
    G.glBindVertexArray(g.Vao);
    G.glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(g.Indices), GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(_batch.size()));
    ++gl.DrawCalls;
}

// First sorts the visible renderers into two lists, uploading meshes as needed, then draws the
// opaque list in batches and the translucent one after it. The program must be in use before the
// uniforms are set. Blending and depth state are taken as the caller left them.
void MeshPass::Draw(GlContext& gl, Application& app, const Mat4& vp, const Vector3& eye) {
    const Gl& G = gl.G;
    G.glUseProgram(_program);
    G.glUniformMatrix4fv(_viewProj, 1, GL_FALSE, vp.m);
    _fog.Set(G, eye);
    const Color amb = RenderSettings::Current().AmbientLight;
    G.glUniform3f(_ambient, amb.r, amb.g, amb.b);
    _opaque.clear();
    _translucent.clear();
    for (MeshRenderer* r : app.Running<MeshRenderer>()) {
        Mesh* mesh = r->SharedMesh.Get();
        if (!mesh || !r->IsVisible()) continue;
        const GpuMesh* g = Upload(gl, *mesh);
        if (!g) continue;
        const Material* mat = r->SharedMaterial();
        const Color c = mat ? mat->MainColor() : Color::White();
        MeshDraw d{g, {}};
        const Mat4 model = ModelMatrix(r->GetTransform());
        std::copy(std::begin(model.m), std::end(model.m), d.Instance.Model);
        d.Instance.Color[0] = c.r, d.Instance.Color[1] = c.g, d.Instance.Color[2] = c.b;
        // The clamped alpha picks the list: 1 or more is opaque, 0.99 already translucent.
        d.Instance.Color[3] = std::clamp(c.a, 0.0f, 1.0f);
        (d.Instance.Color[3] < 1.0f ? _translucent : _opaque).push_back(d);
    }
    // Sorting puts equal meshes side by side so that the loop below can cut runs: A, B, A becomes
    // A, A, B and costs two draw calls. Stability keeps renderers of one mesh in their original
    // order.
    std::stable_sort(_opaque.begin(), _opaque.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.Mesh->Number < b.Mesh->Number; });
    for (std::size_t i = 0; i < _opaque.size();) {
        std::size_t end = i;
        _batch.clear();
        while (end < _opaque.size() && _opaque[end].Mesh == _opaque[i].Mesh) _batch.push_back(_opaque[end++].Instance);
        DrawInstances(gl, *_opaque[i].Mesh);
        i = end;
    }
    for (const MeshDraw& d : _translucent) {
        _batch.assign(1, d.Instance);
        DrawInstances(gl, *d.Mesh);
    }
}

}  // namespace Engine
