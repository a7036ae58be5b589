// The text font baked once into a texture atlas of glyphs, with its line metrics.
#pragma once
#include <filesystem>

#include <stb_truetype.h>

#include "Engine/Backend/GlContext.h"

namespace Engine {

struct FontAtlas {
    static constexpr int ATLAS = 1024;
    static constexpr float BAKE_PX = 64;
    bool Ready = false;
    stbtt_bakedchar Chars[96]{};
    float Ascent = 0, Descent = 0, LineGap = 0;  // in pixels at BAKE_PX
    GLuint Texture = 0;

    // Bakes the font file; a font that cannot be read is logged and leaves the atlas not ready.
    void Load(const std::filesystem::path& file);
    void Free();
};

}  // namespace Engine
