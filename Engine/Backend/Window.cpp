#include "Engine/Backend/Window.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 0
#include <SDL_opengl.h>
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/SampleVoice.h"
#include "Engine/Backend/DisplayConnection.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/PostProcessVolume.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/TrailRenderer.h"
#include "Engine/Services/FloatingNumber.h"
#include "Engine/Services/UiParticleEmitter.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Engine/UI/UiSystem.h"

namespace Engine {
namespace {

// ---------------------------------------------------------------- GL entry points
#define MR_GL_FUNCTIONS(X)                                                   \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                 \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                 \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                               \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                   \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                         \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                               \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                 \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                   \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                 \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                       \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                 \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                               \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                     \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                       \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                       \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                       \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                       \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                       \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                         \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                           \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                           \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                     \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                     \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                     \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                     \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)           \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                   \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                               \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                           \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                           \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                     \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                 \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)             \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                         \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                         \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                   \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                   \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)           \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                           \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                   \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)

struct Gl {
#define MR_GL_MEMBER(type, name) type name = nullptr;
    MR_GL_FUNCTIONS(MR_GL_MEMBER)
#undef MR_GL_MEMBER
    bool Load() {
#define MR_GL_LOAD(type, name)                                           \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));          \
    if (!name) return false;
        MR_GL_FUNCTIONS(MR_GL_LOAD)
#undef MR_GL_LOAD
        return true;
    }
};

// Column-major 4x4.
struct Mat4 {
    float m[16] = {};
    static Mat4 Identity() {
        Mat4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
        return r;
    }
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
                r.m[c * 4 + row] = s;
            }
        return r;
    }
};

Mat4 ModelMatrix(const Transform& t) {
    const Quaternion q = t.Rotation();
    const Vector3 s = t.LossyScale();
    const Vector3 x = q * Vector3{s.x, 0, 0};
    const Vector3 y = q * Vector3{0, s.y, 0};
    const Vector3 z = q * Vector3{0, 0, s.z};
    const Vector3 p = t.Position();
    Mat4 r = Mat4::Identity();
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
    r.m[12] = p.x, r.m[13] = p.y, r.m[14] = p.z;
    return r;
}

// World → clip for a camera looking along its forward (+z) axis, x right, y up.
Mat4 ViewProjection(const Camera& cam) {
    const Quaternion inv = Quaternion::Inverse(cam.GetTransform().Rotation());
    const Vector3 pos = cam.Position();
    const Vector3 ax = inv * Vector3{1, 0, 0};
    const Vector3 ay = inv * Vector3{0, 1, 0};
    const Vector3 az = inv * Vector3{0, 0, 1};
    Mat4 view = Mat4::Identity();
    view.m[0] = ax.x, view.m[1] = ax.y, view.m[2] = ax.z;
    view.m[4] = ay.x, view.m[5] = ay.y, view.m[6] = ay.z;
    view.m[8] = az.x, view.m[9] = az.y, view.m[10] = az.z;
    const Vector3 tp = inv * pos;
    view.m[12] = -tp.x, view.m[13] = -tp.y, view.m[14] = -tp.z;

    const float fov = std::isnan(cam.FieldOfView) ? 60.0f : std::clamp(cam.FieldOfView, 0.01f, 179.0f);
    const float tanV = std::tan(fov * 0.5f * 3.14159265f / 180.0f);
    const float tanH = tanV * cam.Aspect();
    const float n = std::max(cam.NearClipPlane, 0.001f);
    const float f = std::max(cam.FarClipPlane, n * 1.001f);
    Mat4 proj;
    proj.m[0] = 1.0f / tanH;
    proj.m[5] = 1.0f / tanV;
    proj.m[10] = (f + n) / (f - n);
    proj.m[11] = 1;
    proj.m[14] = -2 * f * n / (f - n);
    return proj * view;
}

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

const char* FOG_FS = R"(
uniform vec3 uEye;
uniform vec4 uFog;   // colour, density
uniform int uFogOn;
vec3 ApplyFog(vec3 c, vec3 world) {
    if (uFogOn == 0) return c;
    float d = length(world - uEye) * uFog.a;
    return mix(uFog.rgb, c, exp(-d * d));
}
)";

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

const char* UI_VS = R"(#version 330 core
layout(location = 0) in vec2 aPos;   // screen pixels
layout(location = 1) in vec2 aUv;    // 0..1 in the element's rectangle, or atlas coordinates
uniform vec2 uScreen;
uniform float uDepth;  // the depth a text on a world object is tested at
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, uDepth, 1.0);
})";

const char* UI_FS = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform int uText;
uniform sampler2D uAtlas;
uniform vec3 uFill;        // on, start and sweep in radians
uniform vec4 uGradient;    // on, centre, radius
uniform vec4 uGradientColor;
uniform vec2 uShape;       // 0 rectangle, 1 ellipse, 2 ring; the ring's inner size
out vec4 outColor;
const float TAU = 6.28318530718;
void main() {
    if (uText != 0) {
        outColor = vec4(uColor.rgb, uColor.a * texture(uAtlas, vUv).r);
        return;
    }
    if (uFill.x > 0.5 && abs(uFill.z) < TAU) {
        vec2 p = vUv - vec2(0.5);
        float a = atan(-p.x, p.y);   // from up, anticlockwise
        float rel = uFill.z >= 0.0 ? mod(a - uFill.y, TAU) : mod(uFill.y - a, TAU);
        if (rel > abs(uFill.z)) discard;
    }
    vec4 c = uColor;
    if (uGradient.x > 0.5) {
        float d = clamp(length(vUv - uGradient.yz) / max(uGradient.w, 1e-4), 0.0, 1.0);
        c.rgb = mix(c.rgb, uGradientColor.rgb, uGradientColor.a * (1.0 - d));
    }
    if (uShape.x > 0.5) {
        // A soft edge about one pixel wide.
        float r = length((vUv - vec2(0.5)) * 2.0);
        float w = max(fwidth(r), 1e-4);
        float inside = 1.0 - smoothstep(1.0 - w, 1.0, r);
        if (uShape.x > 1.5) inside *= smoothstep(uShape.y - w, uShape.y, r);
        if (inside <= 0.0) discard;
        c.a *= inside;
    }
    outColor = c;
})";

// A triangle that covers the whole screen, made from the vertex number alone.
const char* SCREEN_VS = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
})";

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
constexpr int INSTANCE_FLOATS = 20;
static_assert(sizeof(MeshInstance) == INSTANCE_FLOATS * sizeof(float));

struct MeshDraw {
    const GpuMesh* Mesh;
    MeshInstance Instance;
};

// Particles nearer the eye than this (world units) are not drawn; up to twice
// as far they fade in.
constexpr float PARTICLE_NEAR_FADE = 1.5f;

// Floating numbers have no text block of their own: they show at this size (reference pixels).
constexpr float FLOATING_NUMBER_PX = 72;
// The UI's flying icons: gold squares of this side (reference pixels).
constexpr float ICON_PX = 36;
constexpr Color ICON_GOLD{1.0f, 0.82f, 0.2f, 1.0f};

struct Font {
    static constexpr int ATLAS = 1024;
    static constexpr float BAKE_PX = 64;
    bool Ready = false;
    stbtt_bakedchar Chars[96]{};
    float Ascent = 0, Descent = 0, LineGap = 0;  // in pixels at BAKE_PX
    GLuint Texture = 0;
};

// ---------------------------------------------------------------- audio
struct PlayingVoice {
    const void* Clip = nullptr;
    double StartTime = 0;
    float Volume = 1, Pitch = 1;
    bool Loop = false;
    double Length = 0;
    double Frequency = 440;
    double Position = 0;  // seconds into the clip (tone) or clip samples (samples)
    // The clip's own sound; without it the voice plays a tone.
    std::shared_ptr<const std::vector<float>> Samples;
    int SampleRate = 0;
    bool Seen = true;
};

struct Mixer {
    std::mutex Lock;
    std::vector<PlayingVoice> Voices;
    int Rate = 48000;

    void Mix(float* out, int frames) {
        std::lock_guard<std::mutex> guard(Lock);
        std::fill(out, out + frames * 2, 0.0f);
        const double dt = 1.0 / Rate;
        for (PlayingVoice& v : Voices) {
            if (v.Samples) {
                SampleVoice reader{v.Samples->data(), v.Samples->size(), v.Position,
                                   SampleVoice::StepFor(v.SampleRate, Rate, v.Pitch), v.Volume, v.Loop};
                reader.AddTo(out, frames, 2);
                v.Position = reader.Position;
                continue;
            }
            for (int i = 0; i < frames; ++i) {
                double t = v.Position;
                if (v.Loop && v.Length > 0) t = std::fmod(t, v.Length);
                if (!v.Loop && t >= v.Length) break;
                // A soft tone with a quick attack and a decay over the clip.
                const double env = std::min(1.0, t * 200.0) * (v.Loop ? 1.0 : std::max(0.0, 1.0 - t / v.Length));
                const float s = static_cast<float>(0.2 * env * std::sin(6.283185307 * v.Frequency * t) * v.Volume);
                out[i * 2] += s;
                out[i * 2 + 1] += s;
                v.Position += dt * v.Pitch;
            }
        }
        for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
};

void MixCallback(void* user, Uint8* stream, int bytes) {
    static_cast<Mixer*>(user)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
}

double ToneFor(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return 330.0 + static_cast<double>(h % 600u);
}

}  // namespace

// ---------------------------------------------------------------- the window
struct Window::Impl {
    WindowOptions Options;
    SDL_Window* Sdl = nullptr;
    SDL_GLContext Context = nullptr;
    SDL_AudioDeviceID AudioDevice = 0;
    Mixer Sound;
    Gl G;
    GLuint MeshProgram = 0, ColorProgram = 0, UiProgram = 0, SkyProgram = 0, PostProgram = 0, ParticleProgram = 0;
    GLuint DynVao = 0, DynVbo = 0, UiVao = 0, UiVbo = 0, InstanceVbo = 0, ParticleVao = 0, ParticleVbo = 0;
    GLuint ScreenVao = 0;  // no attributes: the full-screen passes make their corners themselves
    std::uint64_t MeshesUploaded = 0;
    std::vector<MeshDraw> Opaque, Translucent;
    std::vector<MeshInstance> Batch;
    // The post-processing targets: the 3-D scene, and the last two finished pictures.
    struct Target {
        GLuint Fbo = 0, Texture = 0, Depth = 0;
    };
    Target Scene, History[2];
    int TargetWidth = 0, TargetHeight = 0;
    int HistoryIndex = 0;       // the picture the next frame writes
    bool HistoryValid = false;  // whether the other one holds the previous frame
    int DrawCalls = 0, LastDrawCalls = 0;
    std::unordered_map<const Mesh*, GpuMesh> Meshes;
    Font Text;
    bool PointerDown = false;
    long Presented = 0;
    Uint64 NextFrameAt = 0;
    std::filesystem::path ScreenshotFile;
    long ScreenshotFrame = -1;
    bool ScreenshotDone = false, ScreenshotError = false;
    std::vector<float> Scratch;
    UiTurn QuadTurn;  // how the UI quads being written are turned

    ~Impl() {
        if (AudioDevice) SDL_CloseAudioDevice(AudioDevice);
        if (Context) {
            for (auto& [mesh, gpu] : Meshes) FreeMesh(gpu);
            if (Text.Texture) glDeleteTextures(1, &Text.Texture);
            G.glDeleteBuffers(1, &DynVbo);
            G.glDeleteBuffers(1, &UiVbo);
            G.glDeleteBuffers(1, &InstanceVbo);
            G.glDeleteBuffers(1, &ParticleVbo);
            G.glDeleteVertexArrays(1, &ParticleVao);
            G.glDeleteVertexArrays(1, &DynVao);
            G.glDeleteVertexArrays(1, &UiVao);
            G.glDeleteVertexArrays(1, &ScreenVao);
            G.glDeleteProgram(MeshProgram);
            G.glDeleteProgram(ColorProgram);
            G.glDeleteProgram(UiProgram);
            G.glDeleteProgram(SkyProgram);
            G.glDeleteProgram(PostProgram);
            G.glDeleteProgram(ParticleProgram);
            FreeTargets();
            SDL_GL_DeleteContext(Context);
        }
        if (Sdl) SDL_DestroyWindow(Sdl);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
    }

    void FreeTarget(Target& t) {
        if (t.Fbo) G.glDeleteFramebuffers(1, &t.Fbo);
        if (t.Texture) glDeleteTextures(1, &t.Texture);
        if (t.Depth) G.glDeleteRenderbuffers(1, &t.Depth);
        t = Target{};
    }

    void FreeTargets() {
        FreeTarget(Scene);
        FreeTarget(History[0]);
        FreeTarget(History[1]);
        TargetWidth = TargetHeight = 0;
        HistoryValid = false;
    }

    bool MakeTarget(Target& t, int width, int height, bool depth) {
        glGenTextures(1, &t.Texture);
        glBindTexture(GL_TEXTURE_2D, t.Texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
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

    // The targets at the drawable's size; false when they cannot be made
    // (the picture is then drawn without post-processing).
    bool EnsureTargets(int width, int height) {
        if (width == TargetWidth && height == TargetHeight && Scene.Fbo) return true;
        FreeTargets();
        if (!MakeTarget(Scene, width, height, true) || !MakeTarget(History[0], width, height, false) ||
            !MakeTarget(History[1], width, height, false)) {
            FreeTargets();
            return false;
        }
        TargetWidth = width;
        TargetHeight = height;
        return true;
    }

    void FreeMesh(GpuMesh& m) {
        G.glDeleteBuffers(1, &m.Vbo);
        G.glDeleteBuffers(1, &m.Ibo);
        G.glDeleteVertexArrays(1, &m.Vao);
    }

    GLuint Compile(GLenum type, const std::string& source, std::string& error) {
        GLuint s = G.glCreateShader(type);
        const char* text = source.c_str();
        G.glShaderSource(s, 1, &text, nullptr);
        G.glCompileShader(s);
        GLint ok = 0;
        G.glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            G.glGetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("shader does not compile: ") + log;
        }
        return s;
    }

    GLuint Program(const std::string& vs, const std::string& fs, std::string& error) {
        GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
        GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
        GLuint p = G.glCreateProgram();
        G.glAttachShader(p, v);
        G.glAttachShader(p, f);
        G.glLinkProgram(p);
        G.glDeleteShader(v);
        G.glDeleteShader(f);
        GLint ok = 0;
        G.glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok && error.empty()) {
            char log[1024] = {};
            G.glGetProgramInfoLog(p, sizeof log, nullptr, log);
            error = std::string("shader program does not link: ") + log;
        }
        return p;
    }

    bool Init(std::string& error) {
        if (!G.Load()) {
            error = "OpenGL 3.3 functions are missing";
            return false;
        }
        const std::string fsHead = "#version 330 core\n";
        MeshProgram = Program(MESH_VS, fsHead + FOG_FS + MESH_FS_MAIN, error);
        ColorProgram = Program(COLOR_VS, fsHead + FOG_FS + COLOR_FS_MAIN, error);
        UiProgram = Program(UI_VS, UI_FS, error);
        SkyProgram = Program(SCREEN_VS, SKY_FS, error);
        PostProgram = Program(SCREEN_VS, POST_FS, error);
        ParticleProgram = Program(PARTICLE_VS, fsHead + FOG_FS + PARTICLE_FS_MAIN, error);
        if (!error.empty()) return false;

        G.glGenVertexArrays(1, &ParticleVao);
        G.glGenBuffers(1, &ParticleVbo);
        G.glBindVertexArray(ParticleVao);
        G.glBindBuffer(GL_ARRAY_BUFFER, ParticleVbo);
        G.glEnableVertexAttribArray(0);
        G.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), nullptr);
        G.glEnableVertexAttribArray(1);
        G.glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        G.glEnableVertexAttribArray(2);
        G.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(7 * sizeof(float)));

        G.glGenBuffers(1, &InstanceVbo);
        G.glGenVertexArrays(1, &ScreenVao);
        G.glGenVertexArrays(1, &DynVao);
        G.glGenBuffers(1, &DynVbo);
        G.glBindVertexArray(DynVao);
        G.glBindBuffer(GL_ARRAY_BUFFER, DynVbo);
        G.glEnableVertexAttribArray(0);
        G.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
        G.glEnableVertexAttribArray(1);
        G.glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));

        G.glGenVertexArrays(1, &UiVao);
        G.glGenBuffers(1, &UiVbo);
        G.glBindVertexArray(UiVao);
        G.glBindBuffer(GL_ARRAY_BUFFER, UiVbo);
        G.glEnableVertexAttribArray(0);
        G.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
        G.glEnableVertexAttribArray(1);
        G.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
        G.glBindVertexArray(0);
        LoadFont();
        return true;
    }

    void LoadFont() {
        std::ifstream in(Options.Font, std::ios::binary);
        std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        stbtt_fontinfo info;
        if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
            Log::Error("Window: the font cannot be read; text is not drawn");
            return;
        }
        std::vector<unsigned char> atlas(Font::ATLAS * Font::ATLAS);
        if (stbtt_BakeFontBitmap(data.data(), 0, Font::BAKE_PX, atlas.data(), Font::ATLAS, Font::ATLAS, 32, 96,
                                 Text.Chars) == 0) {
            Log::Error("Window: the font cannot be read; text is not drawn");
            return;
        }
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        const float k = stbtt_ScaleForPixelHeight(&info, Font::BAKE_PX);
        Text.Ascent = ascent * k;
        Text.Descent = descent * k;
        Text.LineGap = gap * k;
        glGenTextures(1, &Text.Texture);
        glBindTexture(GL_TEXTURE_2D, Text.Texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::ATLAS, Font::ATLAS, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        Text.Ready = true;
    }

    GpuMesh* Upload(Mesh& mesh) {
        auto it = Meshes.find(&mesh);
        if (it != Meshes.end()) {
            GpuMesh& g = it->second;
            if (g.Source.Get() == &mesh && g.Vertices == mesh.Data.Positions.size() &&
                g.Indices == mesh.Data.Indices.size())
                return &g;
            FreeMesh(g);
            Meshes.erase(it);
        }
        if (!mesh.Data.IsValid() || mesh.Data.Indices.empty()) return nullptr;
        GpuMesh g;
        g.Source = &mesh;
        g.Vertices = mesh.Data.Positions.size();
        g.Indices = mesh.Data.Indices.size();
        g.Number = ++MeshesUploaded;
        G.glGenVertexArrays(1, &g.Vao);
        G.glGenBuffers(1, &g.Vbo);
        G.glGenBuffers(1, &g.Ibo);
        G.glBindVertexArray(g.Vao);
        G.glBindBuffer(GL_ARRAY_BUFFER, g.Vbo);
        G.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.Vertices * sizeof(Vector3)),
                       mesh.Data.Positions.data(), GL_STATIC_DRAW);
        G.glEnableVertexAttribArray(0);
        G.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
        G.glBindBuffer(GL_ARRAY_BUFFER, InstanceVbo);
        for (GLuint a = 1; a <= 5; ++a) {
            G.glEnableVertexAttribArray(a);
            G.glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                    reinterpret_cast<void*>((a - 1) * 4 * sizeof(float)));
            G.glVertexAttribDivisor(a, 1);
        }
        G.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.Ibo);
        G.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.Indices * sizeof(std::uint32_t)),
                       mesh.Data.Indices.data(), GL_STATIC_DRAW);
        G.glBindVertexArray(0);
        return &Meshes.emplace(&mesh, std::move(g)).first->second;
    }

    void DropStaleMeshes() {
        for (auto it = Meshes.begin(); it != Meshes.end();) {
            if (it->second.Source.Get() != it->first) {
                FreeMesh(it->second);
                it = Meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    void SetFogUniforms(GLuint program, const Vector3& eye) {
        const RenderSettings::State& rs = RenderSettings::Current();
        G.glUniform3f(G.glGetUniformLocation(program, "uEye"), eye.x, eye.y, eye.z);
        G.glUniform4f(G.glGetUniformLocation(program, "uFog"), rs.FogColor.r, rs.FogColor.g, rs.FogColor.b,
                      rs.FogDensity);
        G.glUniform1i(G.glGetUniformLocation(program, "uFogOn"), rs.Fog ? 1 : 0);
    }

    // The flat sky: the sky material's main colour, else the fog colour, else a dusk blue.
    static Color SkyColor() {
        const RenderSettings::State& rs = RenderSettings::Current();
        if (const Material* sky = rs.Sky.Get()) return sky->MainColor();
        if (rs.Fog) return rs.FogColor;
        return {0.19f, 0.3f, 0.47f, 1};
    }

    // A sky material with a top and a bottom colour (and maybe a middle one)
    // is drawn as a vertical gradient over the whole screen.
    void DrawSky() {
        const Material* sky = RenderSettings::Current().Sky.Get();
        static const int top = Material::PropertyId("_TopColor");
        static const int middle = Material::PropertyId("_MiddleColor");
        static const int bottom = Material::PropertyId("_BottomColor");
        if (!sky || !sky->HasColor(top) || !sky->HasColor(bottom)) return;
        const Color t = sky->GetColor(top), b = sky->GetColor(bottom), m = sky->GetColor(middle);
        G.glUseProgram(SkyProgram);
        G.glUniform4f(G.glGetUniformLocation(SkyProgram, "uTop"), t.r, t.g, t.b, 1);
        G.glUniform4f(G.glGetUniformLocation(SkyProgram, "uMiddle"), m.r, m.g, m.b, 1);
        G.glUniform4f(G.glGetUniformLocation(SkyProgram, "uBottom"), b.r, b.g, b.b, 1);
        G.glUniform1i(G.glGetUniformLocation(SkyProgram, "uHasMiddle"), sky->HasColor(middle) ? 1 : 0);
        G.glBindVertexArray(ScreenVao);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++DrawCalls;
        glEnable(GL_BLEND);
    }

    // The post-processing of the frame: none while every effect is neutral.
    static bool PostProcessingOn(const PostProcessState& post) {
        return Blend(post) > 0.0f || std::abs(Bend(post)) > 1e-4f || std::abs(Zoom(post) - 1.0f) > 1e-4f;
    }
    static float Bend(const PostProcessState& post) {
        return std::isfinite(post.LensDistortionIntensity) ? std::clamp(post.LensDistortionIntensity, -1.0f, 1.0f) : 0;
    }
    static float Zoom(const PostProcessState& post) {
        return std::isfinite(post.LensDistortionScale) ? std::clamp(post.LensDistortionScale, 0.01f, 100.0f) : 1;
    }
    // The share of the previous picture: the blur's intensity over an
    // average of about SampleCount frames (at full intensity and 8 samples,
    // 7/8 of the previous picture stays).
    static float Blend(const PostProcessState& post) {
        const float intensity = std::isfinite(post.MotionBlurIntensity) ? std::clamp(post.MotionBlurIntensity, 0.0f, 1.0f) : 0;
        const float samples = static_cast<float>(std::clamp(post.MotionBlurSamples, 2, 64));
        return intensity * (1.0f - 1.0f / samples);
    }

    // How much the lens lookup must shrink so that every point of the screen
    // reads a point of the picture (no empty edges): the largest reach of the
    // lookup over a grid of the screen, at least 1. Mirrors POST_FS.
    static float LensCover(float bend, float zoom, float aspect) {
        constexpr int STEPS = 32;
        float reach = 0.5f;
        for (int i = 0; i <= STEPS; ++i)
            for (int j = 0; j <= STEPS; ++j) {
                const float px = static_cast<float>(i) / STEPS - 0.5f, py = static_cast<float>(j) / STEPS - 0.5f;
                const float r2 = (px * px * aspect * aspect + py * py) / (0.25f * (aspect * aspect + 1.0f));
                const float k = (1.0f - bend * 0.5f * r2) / std::max(zoom, 0.01f);
                reach = std::max({reach, std::fabs(px * k), std::fabs(py * k)});
            }
        return reach / 0.5f;
    }

    // Draws the scene target through the lens and the blend into the next
    // history picture and copies that to the screen.
    void Composite(const PostProcessState& post, int width, int height) {
        Target& out = History[HistoryIndex];
        const Target& previous = History[1 - HistoryIndex];
        G.glBindFramebuffer(GL_FRAMEBUFFER, out.Fbo);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        G.glUseProgram(PostProgram);
        G.glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, Scene.Texture);
        G.glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, previous.Texture);
        G.glUniform1i(G.glGetUniformLocation(PostProgram, "uScene"), 0);
        G.glUniform1i(G.glGetUniformLocation(PostProgram, "uPrevious"), 1);
        G.glUniform1f(G.glGetUniformLocation(PostProgram, "uBend"), Bend(post));
        G.glUniform1f(G.glGetUniformLocation(PostProgram, "uZoom"), Zoom(post));
        const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
        G.glUniform1f(G.glGetUniformLocation(PostProgram, "uAspect"), aspect);
        G.glUniform1f(G.glGetUniformLocation(PostProgram, "uCover"), LensCover(Bend(post), Zoom(post), aspect));
        G.glUniform1f(G.glGetUniformLocation(PostProgram, "uBlend"), HistoryValid ? Blend(post) : 0.0f);
        G.glBindVertexArray(ScreenVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++DrawCalls;
        G.glActiveTexture(GL_TEXTURE0);
        G.glBindFramebuffer(GL_READ_FRAMEBUFFER, out.Fbo);
        G.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        G.glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        G.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glEnable(GL_BLEND);
        HistoryIndex = 1 - HistoryIndex;
        HistoryValid = true;
    }

    void PushColorVertex(Vector3 p, Color c) {
        Scratch.insert(Scratch.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
    }

    // Draws Batch's instances of one mesh in one call.
    void DrawInstances(const GpuMesh& g) {
        G.glBindBuffer(GL_ARRAY_BUFFER, InstanceVbo);
        G.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Batch.size() * sizeof(MeshInstance)), Batch.data(),
                       GL_STREAM_DRAW);
        G.glBindVertexArray(g.Vao);
        G.glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(g.Indices), GL_UNSIGNED_INT, nullptr,
                                  static_cast<GLsizei>(Batch.size()));
        ++DrawCalls;
    }

    void DrawWorld(Application& app, int width, int height, const std::vector<TextBlock*>& texts) {
        Camera* cam = Camera::Main();
        if (!cam) return;
        const Mat4 vp = ViewProjection(*cam);
        const Vector3 eye = cam->Position();
        const Quaternion camRot = cam->GetTransform().Rotation();
        const Vector3 camRight = camRot * Vector3{1, 0, 0};
        const Vector3 camUp = camRot * Vector3{0, 1, 0};

        glEnable(GL_DEPTH_TEST);
        G.glUseProgram(MeshProgram);
        G.glUniformMatrix4fv(G.glGetUniformLocation(MeshProgram, "uViewProj"), 1, GL_FALSE, vp.m);
        SetFogUniforms(MeshProgram, eye);
        const Color amb = RenderSettings::Current().AmbientLight;
        G.glUniform3f(G.glGetUniformLocation(MeshProgram, "uAmbient"), amb.r, amb.g, amb.b);
        // Opaque renderers in batches, one draw call per mesh; translucent ones
        // after them, one by one in their order, over what they let through.
        Opaque.clear();
        Translucent.clear();
        for (MeshRenderer* r : app.FindAll<MeshRenderer>()) {
            Mesh* mesh = r->SharedMesh.Get();
            if (!mesh || !r->IsVisible()) continue;
            const GpuMesh* g = Upload(*mesh);
            if (!g) continue;
            const Material* mat = r->SharedMaterial();
            const Color c = mat ? mat->MainColor() : Color::White();
            MeshDraw d{g, {}};
            const Mat4 model = ModelMatrix(r->GetTransform());
            std::copy(std::begin(model.m), std::end(model.m), d.Instance.Model);
            d.Instance.Color[0] = c.r, d.Instance.Color[1] = c.g, d.Instance.Color[2] = c.b;
            d.Instance.Color[3] = std::clamp(c.a, 0.0f, 1.0f);
            (d.Instance.Color[3] < 1.0f ? Translucent : Opaque).push_back(d);
        }
        std::stable_sort(Opaque.begin(), Opaque.end(),
                         [](const MeshDraw& a, const MeshDraw& b) { return a.Mesh->Number < b.Mesh->Number; });
        for (std::size_t i = 0; i < Opaque.size();) {
            std::size_t end = i;
            Batch.clear();
            while (end < Opaque.size() && Opaque[end].Mesh == Opaque[i].Mesh) Batch.push_back(Opaque[end++].Instance);
            DrawInstances(*Opaque[i].Mesh);
            i = end;
        }
        for (const MeshDraw& d : Translucent) {
            Batch.assign(1, d.Instance);
            DrawInstances(*d.Mesh);
        }

        // Trails: ribbons facing the camera, or lying flat on the ground; in one batch.
        Scratch.clear();
        const double now = Time::GameTime();
        for (TrailRenderer* tr : app.FindAll<TrailRenderer>()) {
            if (!tr->IsVisible()) continue;
            const auto& pts = tr->Points();
            const float life = tr->Time > 0 ? tr->Time : 1;
            const bool ground = tr->Alignment == TrailAlignment::Ground && std::isfinite(tr->GroundHeight);
            for (std::size_t i = 1; i < pts.size(); ++i) {
                Vector3 a = pts[i - 1].Position, b = pts[i].Position;
                if (ground) a.y = b.y = tr->GroundHeight;
                Vector3 side = ground ? Vector3::Cross(b - a, Vector3{0, 1, 0}) : Vector3::Cross(b - a, eye - a);
                if (side.Magnitude() < 1e-6f) continue;
                side = side.Normalized();
                const float ageA = static_cast<float>(now - pts[i - 1].BirthTime);
                const float ageB = static_cast<float>(now - pts[i].BirthTime);
                const Vector3 wa = side * (tr->WidthAt(ageA) * 0.5f), wb = side * (tr->WidthAt(ageB) * 0.5f);
                const Color ca = Color::Lerp(tr->StartColor, tr->EndColor, ageA / life);
                const Color cb = Color::Lerp(tr->StartColor, tr->EndColor, ageB / life);
                PushColorVertex(a - wa, ca), PushColorVertex(a + wa, ca), PushColorVertex(b + wb, cb);
                PushColorVertex(a - wa, ca), PushColorVertex(b + wb, cb), PushColorVertex(b - wb, cb);
            }
        }
        glDepthMask(GL_FALSE);
        if (!Scratch.empty()) {
            G.glUseProgram(ColorProgram);
            G.glUniformMatrix4fv(G.glGetUniformLocation(ColorProgram, "uViewProj"), 1, GL_FALSE, vp.m);
            SetFogUniforms(ColorProgram, eye);
            G.glBindVertexArray(DynVao);
            G.glBindBuffer(GL_ARRAY_BUFFER, DynVbo);
            G.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Scratch.size() * sizeof(float)), Scratch.data(),
                           GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(Scratch.size() / 7));
            ++DrawCalls;
        }

        // Particles: squares of their size in world units facing the camera, drawn as soft puffs; in one batch.
        Scratch.clear();
        for (ParticleSystem* ps : app.FindAll<ParticleSystem>()) {
            if (!ps->IsVisible()) continue;
            const Material* mat = ps->SharedMaterial();
            const Color base = mat ? mat->MainColor() : Color::White();
            const Transform& t = ps->GetTransform();
            for (const Particle& p : ps->Particles()) {
                const Vector3 c = ps->SimulationSpace == ParticleSpace::Local ? t.TransformPoint(p.Position) : p.Position;
                const Vector3 r = camRight * (p.Size * 0.5f);
                const Vector3 u = camUp * (p.Size * 0.5f);
                Color col = base * p.Tint;
                col.a = std::clamp(col.a, 0.0f, 1.0f);
                const Vector3 q[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
                constexpr float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (int i : {0, 1, 2, 0, 2, 3}) {
                    Scratch.insert(Scratch.end(), {q[i].x, q[i].y, q[i].z, col.r, col.g, col.b, col.a, corner[i][0],
                                                   corner[i][1]});
                }
            }
        }
        if (!Scratch.empty()) {
            G.glUseProgram(ParticleProgram);
            G.glUniformMatrix4fv(G.glGetUniformLocation(ParticleProgram, "uViewProj"), 1, GL_FALSE, vp.m);
            SetFogUniforms(ParticleProgram, eye);
            G.glUniform1f(G.glGetUniformLocation(ParticleProgram, "uNearFade"), PARTICLE_NEAR_FADE);
            G.glBindVertexArray(ParticleVao);
            G.glBindBuffer(GL_ARRAY_BUFFER, ParticleVbo);
            G.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Scratch.size() * sizeof(float)), Scratch.data(),
                           GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(Scratch.size() / 9));
            ++DrawCalls;
        }
        DrawWorldTexts(texts, width, height, vp, eye);
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }

    // A rectangle of the UI, turned by QuadTurn.
    void UiQuad(const UiRect& r, float u0, float v0, float u1, float v1) {
        Vector2 a{r.XMin, r.YMin}, b{r.XMax, r.YMin}, c{r.XMax, r.YMax}, d{r.XMin, r.YMax};
        if (!QuadTurn.IsNone()) a = QuadTurn.Apply(a), b = QuadTurn.Apply(b), c = QuadTurn.Apply(c), d = QuadTurn.Apply(d);
        const float q[] = {a.x, a.y, u0, v0, b.x, b.y, u1, v0, c.x, c.y, u1, v1,
                           a.x, a.y, u0, v0, c.x, c.y, u1, v1, d.x, d.y, u0, v1};
        Scratch.insert(Scratch.end(), std::begin(q), std::end(q));
    }

    void FlushUi() {
        if (Scratch.empty()) return;
        G.glBindBuffer(GL_ARRAY_BUFFER, UiVbo);
        G.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Scratch.size() * sizeof(float)), Scratch.data(),
                       GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(Scratch.size() / 4));
        ++DrawCalls;
        Scratch.clear();
    }

    void DrawText(const TextBlock& text, const UiDrawItem& item) {
        DrawTextIn(text.Text(), text.FontSize() * item.Scale, item.Rect, text.TextAlignment());
    }

    // A text at `fontPx` screen pixels, aligned in `rect` (the UI program is in use).
    void DrawTextIn(const std::string& str, float fontPx, const UiRect& rect, const UiAlignment& align) {
        if (!Text.Ready || str.empty()) return;
        const float k = fontPx / Font::BAKE_PX;
        if (!(k > 0)) return;
        const UiDrawItem item{nullptr, UiElement::Kind::Text, rect};
        // Lines in the baked font's pixels.
        std::vector<std::string> lines(1);
        for (char ch : str) {
            if (ch == '\n') lines.emplace_back();
            else lines.back() += ch;
        }
        auto advance = [&](unsigned char ch) {
            const int i = (ch >= 32 && ch < 128) ? ch - 32 : '?' - 32;
            return Text.Chars[i].xadvance;
        };
        const float lineHeight = (Text.Ascent - Text.Descent + Text.LineGap) * k;
        const float blockHeight = lineHeight * static_cast<float>(lines.size());
        float top = item.Rect.YMax;  // screen y grows upwards
        if (align.Vertical == VerticalAlignment::Center) top = item.Rect.Center().y + blockHeight * 0.5f;
        if (align.Vertical == VerticalAlignment::Bottom) top = item.Rect.YMin + blockHeight;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            float width = 0;
            for (unsigned char ch : lines[l]) width += advance(ch) * k;
            float x = item.Rect.XMin;
            if (align.Horizontal == HorizontalAlignment::Center) x = item.Rect.Center().x - width * 0.5f;
            if (align.Horizontal == HorizontalAlignment::Right) x = item.Rect.XMax - width;
            const float baseline = top - Text.Ascent * k - lineHeight * static_cast<float>(l);
            float pen = 0;  // in baked pixels
            for (unsigned char ch : lines[l]) {
                const int i = (ch >= 32 && ch < 128) ? ch - 32 : '?' - 32;
                float px = pen, py = 0;
                stbtt_aligned_quad q;
                stbtt_GetBakedQuad(Text.Chars, Font::ATLAS, Font::ATLAS, i, &px, &py, &q, 1);
                pen = px;
                // Baked quads run downwards from the baseline; the screen runs upwards.
                const UiRect r{x + q.x0 * k, baseline - q.y1 * k, x + q.x1 * k, baseline - q.y0 * k};
                UiQuad(r, q.s0, q.t1, q.s1, q.t0);
            }
        }
        FlushUi();
    }

    void UseUiProgram(int width, int height) {
        G.glUseProgram(UiProgram);
        G.glUniform2f(G.glGetUniformLocation(UiProgram, "uScreen"), static_cast<float>(width),
                      static_cast<float>(height));
        G.glUniform1i(G.glGetUniformLocation(UiProgram, "uAtlas"), 0);
        G.glUniform3f(G.glGetUniformLocation(UiProgram, "uFill"), 0, 0, 0);
        G.glUniform4f(G.glGetUniformLocation(UiProgram, "uGradient"), 0, 0, 0, 0);
        G.glUniform2f(G.glGetUniformLocation(UiProgram, "uShape"), 0, 0);
        G.glUniform1f(G.glGetUniformLocation(UiProgram, "uDepth"), 0);
        QuadTurn = {};
        G.glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, Text.Texture);
        G.glBindVertexArray(UiVao);
        Scratch.clear();
    }

    void DrawUi(int width, int height) {
        const std::vector<UiDrawItem>& items = UiSystem::DrawList();
        if (items.empty()) return;
        UseUiProgram(width, height);
        const GLint colorLoc = G.glGetUniformLocation(UiProgram, "uColor");
        const GLint textLoc = G.glGetUniformLocation(UiProgram, "uText");
        const GLint fillLoc = G.glGetUniformLocation(UiProgram, "uFill");
        const GLint gradLoc = G.glGetUniformLocation(UiProgram, "uGradient");
        const GLint gradColorLoc = G.glGetUniformLocation(UiProgram, "uGradientColor");
        const GLint shapeLoc = G.glGetUniformLocation(UiProgram, "uShape");
        for (const UiDrawItem& item : items) {
            if (item.Kind == UiElement::Kind::Block) continue;  // layout only
            if (item.Clipped) {
                const UiRect& c = item.Clip;
                if (c.Empty()) continue;
                glEnable(GL_SCISSOR_TEST);
                const int x0 = static_cast<int>(std::floor(c.XMin)), y0 = static_cast<int>(std::floor(c.YMin));
                glScissor(x0, y0, static_cast<int>(std::ceil(c.XMax)) - x0, static_cast<int>(std::ceil(c.YMax)) - y0);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            const Color col = item.FinalColor();
            G.glUniform4f(colorLoc, col.r, col.g, col.b, std::clamp(col.a, 0.0f, 1.0f));
            G.glUniform3f(fillLoc, 0, 0, 0);
            G.glUniform4f(gradLoc, 0, 0, 0, 0);
            G.glUniform2f(shapeLoc, 0, 0);
            QuadTurn = item.Turn;
            if (item.Kind == UiElement::Kind::Text) {
                G.glUniform1i(textLoc, 1);
                if (const auto* text = dynamic_cast<const TextBlock*>(item.Element)) DrawText(*text, item);
                continue;
            }
            G.glUniform1i(textLoc, 0);
            if (item.Kind == UiElement::Kind::Image) {
                if (const auto* image = dynamic_cast<const ImageBlock*>(item.Element)) {
                    const RadialFill& fill = image->GetRadialFill();
                    constexpr float rad = 3.14159265f / 180.0f;
                    if (fill.Enabled) G.glUniform3f(fillLoc, 1, fill.StartAngle * rad, fill.FillAngle * rad);
                    const RadialGradient& gr = image->GetRadialGradient();
                    if (gr.Enabled) {
                        G.glUniform4f(gradLoc, 1, gr.Centre.x, gr.Centre.y, gr.Radius);
                        G.glUniform4f(gradColorLoc, gr.Color.r, gr.Color.g, gr.Color.b, gr.Color.a);
                    }
                    if (const Sprite* sprite = image->GetSprite(); sprite && sprite->Shape != SpriteShape::Rectangle) {
                        const float inner = std::isfinite(sprite->RingInner) ? std::clamp(sprite->RingInner, 0.0f, 1.0f) : 0;
                        G.glUniform2f(shapeLoc, sprite->Shape == SpriteShape::Ellipse ? 1.0f : 2.0f, inner);
                    }
                }
            }
            UiQuad(item.Rect, 0, 0, 1, 1);
            FlushUi();
        }
        QuadTurn = {};
        glDisable(GL_SCISSOR_TEST);
    }

    // A world point on the screen through the main camera; false when it lies behind the camera.
    static bool Project(const Camera* cam, Vector3 world, Vector2& out) {
        if (!cam) return false;
        const Vector3 p = cam->WorldToScreenPoint(world);
        if (!(p.z > 0) || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        out = {p.x, p.y};
        return true;
    }

    // Where an object's text goes: under a UI root its world position is a
    // point of the UI (in reference pixels), else a point of the world seen by
    // the main camera. `scale` gives the screen pixels per reference pixel.
    static bool PlaceOnScreen(const SceneObject& object, const Camera* cam, Vector2& at, float& scale) {
        const Vector3 world = object.GetTransform().Position();
        if (const UiRoot* root = UiRoot::Of(object)) {
            scale = root->ScaleFactor();
            at = {world.x * scale, world.y * scale};
            return scale > 0;
        }
        scale = static_cast<float>(Screen::Height()) / UiRoot::DEFAULT_REFERENCE_HEIGHT;
        return Project(cam, world, at);
    }

    // Texts on objects of the world, centred on their object's projected
    // position, as part of the 3-D picture: each is tested against the depth
    // of what was drawn, at its object's point brought one text height toward
    // the eye (so the surface it sits on does not hide it, while an object
    // standing in front of it does).
    void DrawWorldTexts(const std::vector<TextBlock*>& texts, int width, int height, const Mat4& vp, Vector3 eye) {
        const Camera* cam = Camera::Main();
        bool any = false;
        for (const TextBlock* text : texts) {
            if (text->Text().empty() || text->ShownOverTheWorld() || UiRoot::Of(text->Object())) continue;
            Vector2 at;
            float scale = 1;
            if (!PlaceOnScreen(text->Object(), cam, at, scale)) continue;
            const float fontPx = text->FontSize() * scale;
            const Vector3 world = text->GetTransform().Position();
            const Vector3 toEye = eye - world;
            const float distance = toEye.Magnitude();
            if (!(distance > 1e-4f)) continue;
            // One text height in world units at the object's distance.
            const float fov = std::isnan(cam->FieldOfView) ? 60.0f : std::clamp(cam->FieldOfView, 0.01f, 179.0f);
            const float worldPerPixel =
                2.0f * distance * std::tan(fov * 0.5f * 3.14159265f / 180.0f) / static_cast<float>(std::max(1, height));
            const float lift = std::min(fontPx * worldPerPixel, distance * 0.5f);
            const Vector3 p = world + toEye * (lift / distance);
            const float clipZ = vp.m[2] * p.x + vp.m[6] * p.y + vp.m[10] * p.z + vp.m[14];
            const float clipW = vp.m[3] * p.x + vp.m[7] * p.y + vp.m[11] * p.z + vp.m[15];
            if (!(clipW > 0)) continue;
            if (!any) {
                any = true;
                UseUiProgram(width, height);
                G.glUniform1i(G.glGetUniformLocation(UiProgram, "uText"), 1);
                glEnable(GL_DEPTH_TEST);
                glDepthMask(GL_FALSE);
            }
            const Color c = text->GetColor();
            G.glUniform4f(G.glGetUniformLocation(UiProgram, "uColor"), c.r, c.g, c.b, std::clamp(c.a, 0.0f, 1.0f));
            G.glUniform1f(G.glGetUniformLocation(UiProgram, "uDepth"), std::clamp(clipZ / clipW, -1.0f, 1.0f));
            DrawTextIn(text->Text(), fontPx, {at.x, at.y, at.x, at.y},
                       {HorizontalAlignment::Center, VerticalAlignment::Center});
        }
        if (any) G.glUniform1f(G.glGetUniformLocation(UiProgram, "uDepth"), 0);
    }

    // What shows on screen outside the UI's draw list, over the UI: texts on
    // world objects shown over the world, floating numbers in their current
    // colour, and the UI's flying icons as small gold squares.
    void DrawOverlay(Application& app, int width, int height, const std::vector<TextBlock*>& texts) {
        const Camera* cam = Camera::Main();
        const std::vector<FloatingNumber*> numbers = app.FindAll<FloatingNumber>();
        const std::vector<UiParticleEmitter*> emitters = app.FindAll<UiParticleEmitter>();
        if (texts.empty() && numbers.empty() && emitters.empty()) return;
        UseUiProgram(width, height);
        const GLint colorLoc = G.glGetUniformLocation(UiProgram, "uColor");
        const GLint textLoc = G.glGetUniformLocation(UiProgram, "uText");
        const UiAlignment centred{HorizontalAlignment::Center, VerticalAlignment::Center};
        auto setColor = [&](Color c) { G.glUniform4f(colorLoc, c.r, c.g, c.b, std::clamp(c.a, 0.0f, 1.0f)); };
        G.glUniform1i(textLoc, 1);
        for (const TextBlock* text : texts) {
            if (text->Text().empty() || !text->ShownOverTheWorld() || UiRoot::Of(text->Object())) continue;
            Vector2 at;
            float scale = 1;
            if (!PlaceOnScreen(text->Object(), cam, at, scale)) continue;
            setColor(text->GetColor());
            DrawTextIn(text->Text(), text->FontSize() * scale, {at.x, at.y, at.x, at.y}, centred);
        }
        for (const FloatingNumber* number : numbers) {
            if (!number->IsShowing() || number->Text().empty()) continue;
            Vector2 at;
            float scale = 1;
            if (!PlaceOnScreen(number->Object(), cam, at, scale)) continue;
            setColor(number->CurrentColor());
            DrawTextIn(number->Text(), FLOATING_NUMBER_PX * scale, {at.x, at.y, at.x, at.y}, centred);
        }
        G.glUniform1i(textLoc, 0);
        setColor(ICON_GOLD);
        for (const UiParticleEmitter* emitter : emitters) {
            const UiRoot* root = UiRoot::Of(emitter->Object());
            const float scale = root ? root->ScaleFactor() : 1.0f;
            const float half = ICON_PX * 0.5f * scale;
            for (const UiParticleEmitter::Particle& p : emitter->Particles()) {
                const float x = p.Position.x * scale, y = p.Position.y * scale;
                UiQuad({x - half, y - half, x + half, y + half}, 0, 0, 1, 1);
            }
        }
        FlushUi();
    }

    void Draw() {
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(Sdl, &width, &height);
        DrawCalls = 0;
        glViewport(0, 0, width, height);
        const PostProcessState post = PostProcessVolume::Evaluate();
        const bool postOn = Application::HasCurrent() && PostProcessingOn(post) && EnsureTargets(width, height);
        if (!postOn) HistoryValid = false;
        G.glBindFramebuffer(GL_FRAMEBUFFER, postOn ? Scene.Fbo : 0);
        const Color sky = SkyColor();
        glClearColor(sky.r, sky.g, sky.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (Application::HasCurrent()) {
            Application& app = Application::Current();
            DropStaleMeshes();
            DrawSky();
            const std::vector<TextBlock*> texts = app.FindAll<TextBlock>();
            DrawWorld(app, width, height, texts);
            if (postOn) Composite(post, width, height);
            DrawUi(width, height);
            DrawOverlay(app, width, height, texts);
        }
        G.glBindVertexArray(0);
        LastDrawCalls = DrawCalls;
    }
};

// Room left for a window's frame (title bar and edges) below and above it,
// in the display's units, when the display's usable area is measured.
constexpr int FRAME_ALLOWANCE = 48;

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; a player
    // would face an invisible game, so that counts as no display (unless the
    // driver was asked for by name).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!std::getenv("SDL_VIDEODRIVER") && driver &&
        (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->Options = options;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The size that fits the display's usable area, with room for a title
    // bar until the window's own frame is known.
    const ::Engine::WindowSize wanted{options.Width, options.Height};
    SDL_Rect usable{};
    const bool knowsArea = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
    ::Engine::WindowSize size = knowsArea ? FitWindowSize(wanted, {usable.w, usable.h - FRAME_ALLOWANCE})
                                : FitWindowSize(wanted, {});
    impl->Sdl = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.Width,
                                 size.Height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->Sdl) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->Sdl, 64, 64);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (knowsArea && SDL_GetWindowBordersSize(impl->Sdl, &top, &left, &bottom, &right) == 0 &&
        top + bottom > FRAME_ALLOWANCE) {
        size = FitWindowSize(wanted, {usable.w - left - right, usable.h - top - bottom});
        SDL_SetWindowSize(impl->Sdl, size.Width, size.Height);
        SDL_SetWindowPosition(impl->Sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    impl->Context = SDL_GL_CreateContext(impl->Sdl);
    if (!impl->Context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);  // the frame cap paces the loop
    if (!impl->Init(error)) return nullptr;
    // A display that goes away ends the process: the game saves first.
    DisplayConnection::WatchForLoss();

    if (options.Sound) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{}, have{};
            want.freq = 48000;
            want.format = AUDIO_F32SYS;
            want.channels = 2;
            want.samples = 1024;
            want.callback = MixCallback;
            want.userdata = &impl->Sound;
            impl->AudioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (impl->AudioDevice) {
                impl->Sound.Rate = have.freq;
                SDL_PauseAudioDevice(impl->AudioDevice, 0);
            }
        }
        if (!impl->AudioDevice) Log::Warning("Window: no audio device; the game plays silent");
    }
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Window::~Window() = default;

BackendPoll Window::Poll() {
    BackendPoll poll;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(_impl->Sdl, &winW, &winH);
    SDL_GL_GetDrawableSize(_impl->Sdl, &poll.Width, &poll.Height);
    const float kx = static_cast<float>(poll.Width) / static_cast<float>(std::max(1, winW));
    const float ky = static_cast<float>(poll.Height) / static_cast<float>(std::max(1, winH));
    auto toScreen = [&](int x, int y) {
        return Vector2{static_cast<float>(x) * kx, static_cast<float>(winH - y) * ky};
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: poll.QuitRequested = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) poll.FocusChanged = true, poll.HasFocus = false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) poll.FocusChanged = true, poll.HasFocus = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !_impl->PointerDown) {
                    _impl->PointerDown = true;
                    poll.Pointer.push_back(PointerEvent::Down(toScreen(e.button.x, e.button.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && _impl->PointerDown) {
                    _impl->PointerDown = false;
                    poll.Pointer.push_back(PointerEvent::Up(toScreen(e.button.x, e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION: poll.Pointer.push_back(PointerEvent::Move(toScreen(e.motion.x, e.motion.y))); break;
            default: break;
        }
    }
    return poll;
}

void Window::Present() {
    _impl->Draw();
    ++_impl->Presented;
    if (_impl->Presented == _impl->ScreenshotFrame) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba = ReadPixels(w, h);
        const std::string file = _impl->ScreenshotFile.string();
        if (!rgba.empty() && stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4)) {
            _impl->ScreenshotDone = true;
        } else {
            _impl->ScreenshotError = true;
            Log::Error("Window: the screenshot cannot be written");
        }
    }
    SDL_GL_SwapWindow(_impl->Sdl);
}

std::vector<std::uint8_t> Window::ReadPixels(int& width, int& height) {
    SDL_GL_GetDrawableSize(_impl->Sdl, &width, &height);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (rows.empty()) return rows;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom-up; images run top-down.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> line(stride);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rows.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* b = rows.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        std::copy(a, a + stride, line.data());
        std::copy(b, b + stride, a);
        std::copy(line.begin(), line.end(), b);
    }
    return rows;
}

void Window::Audio() {
    if (!_impl->AudioDevice || !Application::HasCurrent()) return;
    Application& app = Application::Current();
    std::lock_guard<std::mutex> guard(_impl->Sound.Lock);
    std::vector<PlayingVoice>& voices = _impl->Sound.Voices;
    for (PlayingVoice& v : voices) v.Seen = false;
    for (AudioSource* source : app.FindAll<AudioSource>()) {
        if (source->Mute) continue;
        for (const AudioSource::Voice& voice : source->ActiveVoices()) {
            AudioClip* clip = voice.Clip.Get();
            if (!clip) continue;
            auto it = std::find_if(voices.begin(), voices.end(), [&](const PlayingVoice& p) {
                return p.Clip == clip && p.StartTime == voice.StartTime;
            });
            if (it == voices.end()) {
                PlayingVoice p;
                p.Clip = clip;
                p.StartTime = voice.StartTime;
                p.Length = clip->Length();
                p.Frequency = ToneFor(clip->Name());
                if (clip->HasSamples()) {
                    p.Samples = clip->SharedSamples();
                    p.SampleRate = clip->SampleRate();
                }
                p.Loop = !voice.OneShot && source->Loop;
                voices.push_back(p);
                it = voices.end() - 1;
            }
            it->Seen = true;
            it->Volume = voice.Volume;
            it->Pitch = voice.Pitch;
        }
    }
    std::erase_if(voices, [](const PlayingVoice& v) { return !v.Seen; });
}

void Window::Pace() {
    if (_impl->Options.FrameCap <= 0) return;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 period = freq / static_cast<Uint64>(_impl->Options.FrameCap);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (_impl->NextFrameAt == 0 || now > _impl->NextFrameAt + period) _impl->NextFrameAt = now;
    _impl->NextFrameAt += period;
    for (Uint64 t = SDL_GetPerformanceCounter(); t < _impl->NextFrameAt; t = SDL_GetPerformanceCounter()) {
        const Uint64 ms = (_impl->NextFrameAt - t) * 1000 / freq;
        if (ms > 1) SDL_Delay(static_cast<Uint32>(ms - 1));
    }
}

void Window::ScreenshotAt(std::filesystem::path file, long frame) {
    _impl->ScreenshotFile = std::move(file);
    _impl->ScreenshotFrame = frame;
    _impl->ScreenshotDone = _impl->ScreenshotError = false;
}
bool Window::ScreenshotTaken() const { return _impl->ScreenshotDone; }
bool Window::ScreenshotFailed() const { return _impl->ScreenshotError; }
void Window::PushMouse(MouseAction action, int x, int y) {
    SDL_Event e{};
    if (action == MouseAction::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(_impl->Sdl);
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.type = action == MouseAction::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(_impl->Sdl);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = action == MouseAction::Press ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}
void Window::WindowSize(int& width, int& height) const { SDL_GetWindowSize(_impl->Sdl, &width, &height); }
void Window::Resize(int width, int height) { SDL_SetWindowSize(_impl->Sdl, std::max(1, width), std::max(1, height)); }
long Window::PresentedFrames() const { return _impl->Presented; }
int Window::DrawCalls() const { return _impl->LastDrawCalls; }

}  // namespace Engine
