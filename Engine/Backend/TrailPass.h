// Trail renderers: ribbons facing the camera or lying flat on the ground, all in one draw call.
#pragma once
#include <string>

#include "Engine/Backend/GlContext.h"
#include "Engine/Backend/GlMath.h"
#include "Engine/Backend/GlProgram.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class Application;

class TrailPass {
public:
    bool Init(GlContext& gl, std::string& error);
    void Free(GlContext& gl);
    void Draw(GlContext& gl, Application& app, const Mat4& vp, const Vector3& eye);

private:
    GLuint _program = 0, _vao = 0, _vbo = 0;
    GLint _viewProj = -1;
    FogUniforms _fog;
};

}  // namespace Engine
