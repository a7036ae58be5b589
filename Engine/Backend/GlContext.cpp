// Looks up the OpenGL entry points that every drawing pass calls.
#include "Engine/Backend/GlContext.h"

namespace Engine {

bool Gl::Load() {
#define MR_GL_LOAD(type, name)                                           \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));          \
    if (!name) return false;
    MR_GL_FUNCTIONS(MR_GL_LOAD)
#undef MR_GL_LOAD
    Loaded = true;
    return true;
}

}  // namespace Engine
