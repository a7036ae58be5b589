// What every drawing pass shares: the OpenGL 3.3 entry points, the frame's draw-call count and a scratch vertex list.
#pragma once
#ifndef SDL_MAIN_HANDLED
#define SDL_MAIN_HANDLED  // the program keeps its own main
#endif
#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 0
#include <SDL_opengl.h>

#include <vector>

namespace Engine {

// The one list of entry points. Whoever expands it passes a macro as X that receives the pointer
// type and the function's name: Gl makes a member of each row, and Gl::Load makes a lookup of it
// by the same name. A new function therefore needs one more row here and nothing else. Every row
// is also a requirement, since a single function that cannot be found makes Load return false and
// FrameRenderer::Init fail. Each row but the last must end in a backslash.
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

// The entry points beyond OpenGL 1.1, looked up through SDL once the context exists.
struct Gl {
// The row for glCreateShader becomes "PFNGLCREATESHADERPROC glCreateShader = nullptr;". The
// pointers stay null until Load fills them in list order, and a failed Load leaves the rest null,
// so Loaded, set after the last one, is what tells whether they can be called.
#define MR_GL_MEMBER(type, name) type name = nullptr;
    MR_GL_FUNCTIONS(MR_GL_MEMBER)
#undef MR_GL_MEMBER
    bool Loaded = false;
    // False when one of them is missing.
    bool Load();
};

// FrameRenderer owns the one instance and passes it to each pass for building, drawing and
// freeing. It has no destructor of its own: FrameRenderer's destructor releases the vertex array,
// after the passes have used the context to free theirs.
struct GlContext {
    Gl G;
    // FrameRenderer::Draw sets it to 0 at the start and copies it out at the end.
    int DrawCalls = 0;           // in the frame being drawn
    // Shared, so what one draw call gathers must be handed over before another begins to gather.
    std::vector<float> Scratch;  // vertices being gathered for one draw call
    // A core profile draws nothing without a vertex array bound, even when no attribute is read.
    // It is made after the passes are built, so it is still 0 during their Init.
    GLuint ScreenVao = 0;        // no attributes: the full-screen passes make their corners themselves
};

}  // namespace Engine
