// The UI program: screen-space quads and text, and the UI layer's draw list drawn with them.
#pragma once
#include <filesystem>
#include <string>

#include "Engine/Backend/FontAtlas.h"
#include "Engine/Backend/GlContext.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/Length.h"
#include "Engine/UI/UiSystem.h"

namespace Engine {

class TextBlock;

class UiPass {
public:
    bool Init(GlContext& gl, const std::filesystem::path& font, std::string& error);
    void Free(GlContext& gl);

    // Puts the UI program in use for a screen of this size, every effect off, no turn.
    void Use(GlContext& gl, int width, int height);
    // The UI draw list: rectangles, images in their sprites' shapes, radial
    // fills and gradients, clip masks and text, each turned as the layout turned it.
    void DrawList(GlContext& gl, int width, int height);

    // With the program in use: what the next quads draw.
    void SetText(GlContext& gl, bool text);
    void SetColor(GlContext& gl, Color c);
    void SetDepth(GlContext& gl, float depth);
    // A rectangle of the UI, turned by the current turn, added to the quads being gathered.
    void Quad(GlContext& gl, const UiRect& r, float u0, float v0, float u1, float v1);
    // Draws the quads gathered.
    void Flush(GlContext& gl);
    // A text at `fontPx` screen pixels, aligned in `rect`.
    void DrawTextIn(GlContext& gl, const std::string& str, float fontPx, const UiRect& rect, const UiAlignment& align);

private:
    void DrawText(GlContext& gl, const TextBlock& text, const UiDrawItem& item);

    GLuint _program = 0, _vao = 0, _vbo = 0;
    struct {
        GLint Screen = -1, Depth = -1, Color = -1, Text = -1, Atlas = -1, Fill = -1, Gradient = -1,
              GradientColor = -1, Shape = -1;
    } _u;
    FontAtlas _font;
    UiTurn _turn;  // how the UI quads being written are turned
};

}  // namespace Engine
