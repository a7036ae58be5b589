// The text font baked once into a texture atlas of glyphs, with its line metrics.
#include "Engine/Backend/FontAtlas.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "Engine/Core/Log.h"

namespace Engine {

void FontAtlas::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The empty check comes first because the font calls read from the data at once.
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        Log::Error("Window: the font cannot be read; text is not drawn");
        return;
    }
    std::vector<unsigned char> atlas(ATLAS * ATLAS);
    // Bakes the 96 characters from code 32 on, so character c is found at Chars[c - 32]: 'A' (65)
    // is entry 33.
    if (stbtt_BakeFontBitmap(data.data(), 0, BAKE_PX, atlas.data(), ATLAS, ATLAS, 32, 96, Chars) == 0) {
        Log::Error("Window: the font cannot be read; text is not drawn");
        return;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The metrics come in the font's own units; k turns them into pixels at BAKE_PX, the size the
    // glyphs were baked at.
    const float k = stbtt_ScaleForPixelHeight(&info, BAKE_PX);
    Ascent = ascent * k;
    Descent = descent * k;
    LineGap = gap * k;
    glGenTextures(1, &Texture);
    glBindTexture(GL_TEXTURE_2D, Texture);
    // Rows of single bytes are read without padding; the setting stays in the context for later
    // uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, ATLAS, ATLAS, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Set last, so every early return above leaves the atlas not ready.
    Ready = true;
}

void FontAtlas::Free() {
    if (Texture) glDeleteTextures(1, &Texture);
    // Zeroed so that a second Free deletes nothing.
    Texture = 0;
    Ready = false;
}

}  // namespace Engine
