// Mesh renderers: their meshes kept on the GPU, drawn flat-shaded in their materials' colours, opaque ones batched per mesh.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Backend/GlContext.h"
#include "Engine/Backend/GlMath.h"
#include "Engine/Backend/GlProgram.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class Application;
class Mesh;

class MeshPass {
public:
    bool Init(GlContext& gl, std::string& error);
    void Free(GlContext& gl);
    // Lets go of the GPU copies of meshes that are gone.
    void DropStaleMeshes(GlContext& gl);
    // Opaque renderers in batches, one draw call per mesh; translucent ones
    // after them, one by one in their order, over what they let through.
    void Draw(GlContext& gl, Application& app, const Mat4& vp, const Vector3& eye);

private:
    struct GpuMesh {
        Handle<Mesh> Source;
        std::size_t Vertices = 0, Indices = 0;
        GLuint Vao = 0, Vbo = 0, Ibo = 0;
        std::uint64_t Number = 0;  // upload order: the order of the batches
    };
    // One mesh renderer's instance: its model matrix (column-major) and colour.
    struct MeshInstance {
        float Model[16];
        float Color[4];
    };
    static constexpr int INSTANCE_FLOATS = 20;
    static_assert(sizeof(MeshInstance) == INSTANCE_FLOATS * sizeof(float));
    struct MeshDraw {
        const GpuMesh* Mesh;
        MeshInstance Instance;
    };

    GpuMesh* Upload(GlContext& gl, Mesh& mesh);
    void FreeMesh(GlContext& gl, GpuMesh& m);
    // Draws _batch's instances of one mesh in one call.
    void DrawInstances(GlContext& gl, const GpuMesh& g);

    GLuint _program = 0, _instanceVbo = 0;
    GLint _viewProj = -1, _ambient = -1;
    FogUniforms _fog;
    std::uint64_t _meshesUploaded = 0;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::vector<MeshDraw> _opaque, _translucent;
    std::vector<MeshInstance> _batch;
};

}  // namespace Engine
