// The sky behind the 3-D picture: its flat colour, or a vertical gradient over the whole screen.
#pragma once
#include <string>

#include "Engine/Backend/GlContext.h"
#include "Engine/Math/Color.h"

namespace Engine {

class SkyPass {
public:
    bool Init(GlContext& gl, std::string& error);
    void Free(GlContext& gl);
    // The flat sky: the sky material's main colour, else the fog colour, else a dusk blue.
    static Color SkyColor();
    // A sky material with a top and a bottom colour (and maybe a middle one)
    // is drawn as a vertical gradient over the whole screen.
    void Draw(GlContext& gl);

private:
    GLuint _program = 0;
    struct {
        GLint Top = -1, Middle = -1, Bottom = -1, HasMiddle = -1;
    } _u;
};

}  // namespace Engine
