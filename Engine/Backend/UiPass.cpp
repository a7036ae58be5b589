// The UI program: screen-space quads and text, and the UI layer's draw list drawn with them.
#include "Engine/Backend/UiPass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Backend/GlProgram.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/TextBlock.h"

namespace Engine {
namespace {

// Draws screen-space quads that carry either a solid, optionally shaped colour or glyphs from the
// font atlas. Use must come first: it binds the program, atlas and vertex array and empties
// gl.Scratch. Quad then gathers vertices there, applying the current turn, and Flush uploads,
// draws and empties them. Uniforms hold for a whole flush, so DrawList sets the state of an item,
// then gathers and flushes it before going on to the next.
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

// Text takes its coverage from the atlas' red channel and skips all other effects. For the radial
// fill, angle 0 points up and positive angles run anticlockwise, so start 0 with a sweep of minus
// a quarter turn keeps the upper right quarter: a point to the left measures three quarters of a
// turn and is discarded. A sweep of a full turn or more skips the test. The gradient colour is
// strongest at its centre and gone at its radius.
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

}  // namespace

// The error string must arrive empty, as any text in it counts as a failed link. The font does not
// affect the result: DrawTextIn draws nothing while the font is not ready, and plain quads still
// work.
bool UiPass::Init(GlContext& gl, const std::filesystem::path& font, std::string& error) {
    const Gl& G = gl.G;
    _program = LinkProgram(G, UI_VS, UI_FS, error);
    if (!error.empty()) return false;
    _u.Screen = G.glGetUniformLocation(_program, "uScreen");
    _u.Depth = G.glGetUniformLocation(_program, "uDepth");
    _u.Color = G.glGetUniformLocation(_program, "uColor");
    _u.Text = G.glGetUniformLocation(_program, "uText");
    _u.Atlas = G.glGetUniformLocation(_program, "uAtlas");
    _u.Fill = G.glGetUniformLocation(_program, "uFill");
    _u.Gradient = G.glGetUniformLocation(_program, "uGradient");
    _u.GradientColor = G.glGetUniformLocation(_program, "uGradientColor");
    _u.Shape = G.glGetUniformLocation(_program, "uShape");
    MakeFloatVertexArray(G, _vao, _vbo, {2, 2});  // position, texture point
    _font.Load(font);
    return true;
}

void UiPass::Free(GlContext& gl) {
    _font.Free();
    gl.G.glDeleteBuffers(1, &_vbo);
    gl.G.glDeleteVertexArrays(1, &_vao);
    gl.G.glDeleteProgram(_program);
}

void UiPass::SetText(GlContext& gl, bool text) { gl.G.glUniform1i(_u.Text, text ? 1 : 0); }

void UiPass::SetColor(GlContext& gl, Color c) {
    gl.G.glUniform4f(_u.Color, c.r, c.g, c.b, std::clamp(c.a, 0.0f, 1.0f));
}

void UiPass::SetDepth(GlContext& gl, float depth) { gl.G.glUniform1f(_u.Depth, depth); }

// Corners run from the lower left, a, b, c, d, and become the triangles a-b-c and a-c-d. The first
// texture pair belongs to the lower left corner and the second to the upper right, as screen y
// grows upwards. The turn moves positions and leaves texture points alone, so fills and gradients
// turn with the quad.
void UiPass::Quad(GlContext& gl, const UiRect& r, float u0, float v0, float u1, float v1) {
    Vector2 a{r.XMin, r.YMin}, b{r.XMax, r.YMin}, c{r.XMax, r.YMax}, d{r.XMin, r.YMax};
    if (!_turn.IsNone()) a = _turn.Apply(a), b = _turn.Apply(b), c = _turn.Apply(c), d = _turn.Apply(d);
    const float q[] = {a.x, a.y, u0, v0, b.x, b.y, u1, v0, c.x, c.y, u1, v1,
                       a.x, a.y, u0, v0, c.x, c.y, u1, v1, d.x, d.y, u0, v1};
    gl.Scratch.insert(gl.Scratch.end(), std::begin(q), std::end(q));
}

// Relies on the program and vertex array bound by Use, and binds just the buffer itself. An empty
// gathering costs no draw call. Each vertex has four floats, so one quad of 24 floats draws 6
// vertices. Clearing at the end keeps these quads out of the next flush.
void UiPass::Flush(GlContext& gl) {
    std::vector<float>& scratch = gl.Scratch;
    if (scratch.empty()) return;
    gl.G.glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    gl.G.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                      GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch.size() / 4));
    ++gl.DrawCalls;
    scratch.clear();
}

void UiPass::DrawText(GlContext& gl, const TextBlock& text, const UiDrawItem& item) {
    DrawTextIn(gl, text.Text(), text.FontSize() * item.Scale, item.Rect, text.TextAlignment());
}

// Splits the text into lines, places each by the alignment and gathers one quad per character,
// then flushes them together. Quads gathered earlier and not yet flushed would go out in that same
// call, under the text state.
void UiPass::DrawTextIn(GlContext& gl, const std::string& str, float fontPx, const UiRect& rect,
                        const UiAlignment& align) {
    if (!_font.Ready || str.empty()) return;
    const float k = fontPx / FontAtlas::BAKE_PX;
    // Written as a negation so that a NaN size is refused along with zero and negative ones.
    if (!(k > 0)) return;
    const UiDrawItem item{nullptr, UiElement::Kind::Text, rect};
    // Lines in the baked font's pixels.
    std::vector<std::string> lines(1);
    // A newline at the end still opens an empty line, which counts in the block's height: "a\n" is
    // laid out as two lines.
    for (char ch : str) {
        if (ch == '\n') lines.emplace_back();
        else lines.back() += ch;
    }
    // The text is read byte by byte. Anything outside 32 to 127 is measured as '?', so a two-byte
    // UTF-8 letter takes the room of two question marks. The drawing loop below must use the same
    // mapping, or centred and right-aligned lines would be off.
    auto advance = [&](unsigned char ch) {
        const int i = (ch >= 32 && ch < 128) ? ch - 32 : '?' - 32;
        return _font.Chars[i].xadvance;
    };
    const float lineHeight = (_font.Ascent - _font.Descent + _font.LineGap) * k;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Top is the default for any other vertical alignment. In a rectangle from 0 to 100, two lines
    // of height 20 start at 100, at 70 when centred (50 + 20), and at 40 when at the bottom.
    float top = item.Rect.YMax;  // screen y grows upwards
    if (align.Vertical == VerticalAlignment::Center) top = item.Rect.Center().y + blockHeight * 0.5f;
    if (align.Vertical == VerticalAlignment::Bottom) top = item.Rect.YMin + blockHeight;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float width = 0;
        for (unsigned char ch : lines[l]) width += advance(ch) * k;
        float x = item.Rect.XMin;
        if (align.Horizontal == HorizontalAlignment::Center) x = item.Rect.Center().x - width * 0.5f;
        if (align.Horizontal == HorizontalAlignment::Right) x = item.Rect.XMax - width;
        const float baseline = top - _font.Ascent * k - lineHeight * static_cast<float>(l);
        // The pen stays in baked pixels because stbtt_GetBakedQuad rounds glyph positions to whole
        // pixels of the baked size. Scaling comes afterwards, so the spacing keeps its proportions
        // at any font size.
        float pen = 0;  // in baked pixels
        for (unsigned char ch : lines[l]) {
            const int i = (ch >= 32 && ch < 128) ? ch - 32 : '?' - 32;
            float px = pen, py = 0;
            stbtt_aligned_quad q;
            stbtt_GetBakedQuad(_font.Chars, FontAtlas::ATLAS, FontAtlas::ATLAS, i, &px, &py, &q, 1);
            pen = px;
            // Baked quads run downwards from the baseline; the screen runs upwards.
            const UiRect r{x + q.x0 * k, baseline - q.y1 * k, x + q.x1 * k, baseline - q.y0 * k};
            // The rectangle's bottom edge comes from q.y1, so the v coordinates are passed
            // swapped, t1 first; otherwise every glyph would stand on its head.
            Quad(gl, r, q.s0, q.t1, q.s1, q.t0);
        }
    }
    Flush(gl);
}

// Text mode and colour are not reset here, so callers set them before drawing. Clearing Scratch
// matters because another pass may have left its own vertices in it, in a different layout.
void UiPass::Use(GlContext& gl, int width, int height) {
    const Gl& G = gl.G;
    G.glUseProgram(_program);
    G.glUniform2f(_u.Screen, static_cast<float>(width), static_cast<float>(height));
    G.glUniform1i(_u.Atlas, 0);
    G.glUniform3f(_u.Fill, 0, 0, 0);
    G.glUniform4f(_u.Gradient, 0, 0, 0, 0);
    G.glUniform2f(_u.Shape, 0, 0);
    G.glUniform1f(_u.Depth, 0);
    _turn = {};
    G.glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _font.Texture);
    G.glBindVertexArray(_vao);
    gl.Scratch.clear();
}

// Items are drawn singly and in list order, so later ones cover earlier ones.
void UiPass::DrawList(GlContext& gl, int width, int height) {
    const Gl& G = gl.G;
    const std::vector<UiDrawItem>& items = UiSystem::DrawList();
    if (items.empty()) return;
    Use(gl, width, height);
    const GLint colorLoc = _u.Color, textLoc = _u.Text, fillLoc = _u.Fill, gradLoc = _u.Gradient,
                gradColorLoc = _u.GradientColor, shapeLoc = _u.Shape;
    for (const UiDrawItem& item : items) {
        if (item.Kind == UiElement::Kind::Block) continue;  // layout only
        if (item.Clipped) {
            const UiRect& c = item.Clip;
            // Nothing of an item with an empty clip can show, so it is skipped before any state is
            // set.
            if (c.Empty()) continue;
            glEnable(GL_SCISSOR_TEST);
            // The clip is widened outwards to whole pixels, so partly covered edges stay visible:
            // 10.4 to 20.2 becomes x0 = 10 and width 21 - 10 = 11. Both the UI and glScissor count
            // y from the bottom, so no flip is needed.
            const int x0 = static_cast<int>(std::floor(c.XMin)), y0 = static_cast<int>(std::floor(c.YMin));
            glScissor(x0, y0, static_cast<int>(std::ceil(c.XMax)) - x0, static_cast<int>(std::ceil(c.YMax)) - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const Color col = item.FinalColor();
        G.glUniform4f(colorLoc, col.r, col.g, col.b, std::clamp(col.a, 0.0f, 1.0f));
        // Effects are switched off for each item, or the fill, gradient or shape of one image
        // would carry over to the next.
        G.glUniform3f(fillLoc, 0, 0, 0);
        G.glUniform4f(gradLoc, 0, 0, 0, 0);
        G.glUniform2f(shapeLoc, 0, 0);
        _turn = item.Turn;
        if (item.Kind == UiElement::Kind::Text) {
            G.glUniform1i(textLoc, 1);
            // DrawTextIn flushes its own quads, which is why the loop can move on without reaching
            // the Flush below.
            if (const auto* text = dynamic_cast<const TextBlock*>(item.Element)) DrawText(gl, *text, item);
            continue;
        }
        G.glUniform1i(textLoc, 0);
        if (item.Kind == UiElement::Kind::Image) {
            if (const auto* image = dynamic_cast<const ImageBlock*>(item.Element)) {
                const RadialFill& fill = image->GetRadialFill();
                constexpr float rad = 3.14159265f / 180.0f;
                // Sprites give degrees and the shader takes radians, so 90 becomes about 1.571.
                // The sign of the sweep survives and picks its direction.
                if (fill.Enabled) G.glUniform3f(fillLoc, 1, fill.StartAngle * rad, fill.FillAngle * rad);
                const RadialGradient& gr = image->GetRadialGradient();
                if (gr.Enabled) {
                    G.glUniform4f(gradLoc, 1, gr.Centre.x, gr.Centre.y, gr.Radius);
                    G.glUniform4f(gradColorLoc, gr.Color.r, gr.Color.g, gr.Color.b, gr.Color.a);
                }
                if (const Sprite* sprite = image->GetSprite(); sprite && sprite->Shape != SpriteShape::Rectangle) {
                    // A ring size that is not finite becomes 0, which draws a full disc. For an
                    // ellipse the shader ignores this value.
                    const float inner = std::isfinite(sprite->RingInner) ? std::clamp(sprite->RingInner, 0.0f, 1.0f) : 0;
                    G.glUniform2f(shapeLoc, sprite->Shape == SpriteShape::Ellipse ? 1.0f : 2.0f, inner);
                }
            }
        }
        Quad(gl, item.Rect, 0, 0, 1, 1);
        Flush(gl);
    }
    // The turn and the scissor test would otherwise carry over into whatever is drawn after the
    // list.
    _turn = {};
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace Engine
