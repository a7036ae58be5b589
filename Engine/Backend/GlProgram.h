// Shader programs: compiling and linking them, and the shader pieces several passes share (fog, the full-screen triangle).
#pragma once
#include <initializer_list>
#include <string>

#include "Engine/Backend/GlContext.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// A linked program from a vertex and a fragment shader; on failure `error`
// says why (the first failure is kept).
GLuint LinkProgram(const Gl& g, const std::string& vs, const std::string& fs, std::string& error);

// A vertex array over one buffer of interleaved floats: attribute i takes
// sizes[i] floats, in order. Made bound and left unbound.
void MakeFloatVertexArray(const Gl& g, GLuint& vao, GLuint& vbo, std::initializer_list<int> sizes);

// The head of a fragment shader that sees the fog (before FOG_FS).
extern const char* const FRAGMENT_HEAD;
// ApplyFog(colour, world point): uEye, uFog (colour, density), uFogOn.
extern const char* const FOG_FS;
// A triangle that covers the whole screen, made from the vertex number alone.
extern const char* const SCREEN_VS;

// Where a program that holds FOG_FS keeps the fog, found once at link time.
struct FogUniforms {
    GLint Eye = -1, Fog = -1, FogOn = -1;
    void Find(const Gl& g, GLuint program);
    // Sets the fog of the render settings, seen from `eye` (the program in use).
    void Set(const Gl& g, const Vector3& eye) const;
};

}  // namespace Engine
