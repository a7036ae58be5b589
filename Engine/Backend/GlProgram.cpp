// Shader programs: compiling and linking them, and the shader pieces several passes share (fog, the full-screen triangle).
#include "Engine/Backend/GlProgram.h"

#include <cstddef>

#include "Engine/Render/RenderSettings.h"

namespace Engine {
namespace {

// Builds GL programs from GLSL text and supplies the pieces the passes put into them. LinkProgram
// runs Compile on each stage, then links; problems travel back as text in `error`, not through the
// returned name. A fragment shader that wants fog is assembled as FRAGMENT_HEAD, FOG_FS, then its
// own main, and FogUniforms::Find must run on the linked program before Set can fill those
// uniforms.
GLuint Compile(const Gl& g, GLenum type, const std::string& source, std::string& error) {
    GLuint s = g.glCreateShader(type);
    const char* text = source.c_str();
    g.glShaderSource(s, 1, &text, nullptr);
    g.glCompileShader(s);
    GLint ok = 0;
    g.glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        g.glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
    }
    return s;
}

}  // namespace

// A shader that failed to compile also makes the link fail, so the link log is written only when
// `error` is still empty; the compile message then survives. Callers judge success by `error`, so
// it has to come in empty.
GLuint LinkProgram(const Gl& g, const std::string& vs, const std::string& fs, std::string& error) {
    GLuint v = Compile(g, GL_VERTEX_SHADER, vs, error);
    GLuint f = Compile(g, GL_FRAGMENT_SHADER, fs, error);
    GLuint p = g.glCreateProgram();
    g.glAttachShader(p, v);
    g.glAttachShader(p, f);
    g.glLinkProgram(p);
    // Deleting an attached shader only marks it; GL releases it together with the program.
    g.glDeleteShader(v);
    g.glDeleteShader(f);
    GLint ok = 0;
    g.glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok && error.empty()) {
        char log[1024] = {};
        g.glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
    }
    return p;
}

const char* const FRAGMENT_HEAD = "#version 330 core\n";

// The colour's own share falls as exp(-d²): at density 0.01 and 100 units d is 1, leaving about
// 37% colour and 63% fog.
const char* const FOG_FS = R"(
uniform vec3 uEye;
uniform vec4 uFog;   // colour, density
uniform int uFogOn;
vec3 ApplyFog(vec3 c, vec3 world) {
    if (uFogOn == 0) return c;
    float d = length(world - uEye) * uFog.a;
    return mix(uFog.rgb, c, exp(-d * d));
}
)";

// Vertices 0, 1, 2 land on (-1,-1), (3,-1), (-1,3), so vUv runs 0 to 1 over the visible part.
const char* const SCREEN_VS = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
})";

// Sizes {3, 4, 2} give a stride of 9 floats (36 bytes) and byte offsets 0, 12 and 28. The buffer
// must be bound before the attribute pointers are set, since each pointer records the buffer bound
// at that moment.
void MakeFloatVertexArray(const Gl& g, GLuint& vao, GLuint& vbo, std::initializer_list<int> sizes) {
    int stride = 0;
    for (int size : sizes) stride += size;
    g.glGenVertexArrays(1, &vao);
    g.glGenBuffers(1, &vbo);
    g.glBindVertexArray(vao);
    g.glBindBuffer(GL_ARRAY_BUFFER, vbo);
    GLuint index = 0;
    int offset = 0;
    for (int size : sizes) {
        g.glEnableVertexAttribArray(index);
        g.glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride * sizeof(float)),
                                reinterpret_cast<void*>(static_cast<std::size_t>(offset) * sizeof(float)));
        ++index;
        offset += size;
    }
    g.glBindVertexArray(0);
}

void FogUniforms::Find(const Gl& g, GLuint program) {
    Eye = g.glGetUniformLocation(program, "uEye");
    Fog = g.glGetUniformLocation(program, "uFog");
    FogOn = g.glGetUniformLocation(program, "uFogOn");
}

void FogUniforms::Set(const Gl& g, const Vector3& eye) const {
    const RenderSettings::State& rs = RenderSettings::Current();
    g.glUniform3f(Eye, eye.x, eye.y, eye.z);
    g.glUniform4f(Fog, rs.FogColor.r, rs.FogColor.g, rs.FogColor.b, rs.FogDensity);
    g.glUniform1i(FogOn, rs.Fog ? 1 : 0);
}

}  // namespace Engine
