// Particle systems: camera-facing squares drawn as soft round puffs that fade out near the eye, all in one draw call.
#pragma once
#include <string>

#include "Engine/Backend/GlContext.h"
#include "Engine/Backend/GlMath.h"
#include "Engine/Backend/GlProgram.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class Application;

class ParticlePass {
public:
    bool Init(GlContext& gl, std::string& error);
    void Free(GlContext& gl);
    // Squares of the particles' size in world units, facing the camera.
    void Draw(GlContext& gl, Application& app, const Mat4& vp, const Vector3& eye, const Vector3& camRight,
              const Vector3& camUp);

private:
    GLuint _program = 0, _vao = 0, _vbo = 0;
    GLint _viewProj = -1, _nearFade = -1;
    FogUniforms _fog;
};

}  // namespace Engine
