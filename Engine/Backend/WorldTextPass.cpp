// What is drawn at objects' places with the UI program: texts on world objects, floating numbers, the UI's flying icons.
#include "Engine/Backend/WorldTextPass.h"

#include <algorithm>
#include <cmath>

#include "Engine/Backend/UiPass.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Services/FloatingNumber.h"
#include "Engine/Services/UiParticleEmitter.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UiRoot.h"

namespace Engine {
namespace {

// Floating numbers have no text block of their own: they show at this size (reference pixels).
constexpr float FLOATING_NUMBER_PX = 72;
// The UI's flying icons: gold squares of this side (reference pixels).
constexpr float ICON_PX = 36;
constexpr Color ICON_GOLD{1.0f, 0.82f, 0.2f, 1.0f};

// A world point on the screen through the main camera; false when it lies behind the camera.
bool Project(const Camera* cam, Vector3 world, Vector2& out) {
    if (!cam) return false;
    const Vector3 p = cam->WorldToScreenPoint(world);
    if (!(p.z > 0) || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    out = {p.x, p.y};
    return true;
}

// Where an object's text goes: under a UI root its world position is a
// point of the UI (in reference pixels), else a point of the world seen by
// the main camera. `scale` gives the screen pixels per reference pixel.
bool PlaceOnScreen(const SceneObject& object, const Camera* cam, Vector2& at, float& scale) {
    const Vector3 world = object.GetTransform().Position();
    if (const UiRoot* root = UiRoot::Of(object)) {
        scale = root->ScaleFactor();
        at = {world.x * scale, world.y * scale};
        return scale > 0;
    }
    scale = static_cast<float>(Screen::Height()) / UiRoot::DEFAULT_REFERENCE_HEIGHT;
    return Project(cam, world, at);
}

}  // namespace

void WorldTextPass::DrawInWorld(GlContext& gl, UiPass& ui, const std::vector<TextBlock*>& texts, int width,
                                int height, const Mat4& vp, Vector3 eye) {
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
            ui.Use(gl, width, height);
            ui.SetText(gl, true);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
        }
        ui.SetColor(gl, text->GetColor());
        ui.SetDepth(gl, std::clamp(clipZ / clipW, -1.0f, 1.0f));
        ui.DrawTextIn(gl, text->Text(), fontPx, {at.x, at.y, at.x, at.y},
                      {HorizontalAlignment::Center, VerticalAlignment::Center});
    }
    if (any) ui.SetDepth(gl, 0);
}

void WorldTextPass::DrawOverlay(GlContext& gl, UiPass& ui, Application& app, int width, int height,
                                const std::vector<TextBlock*>& texts) {
    const Camera* cam = Camera::Main();
    const std::vector<FloatingNumber*>& numbers = app.Running<FloatingNumber>();
    const std::vector<UiParticleEmitter*>& emitters = app.Running<UiParticleEmitter>();
    if (texts.empty() && numbers.empty() && emitters.empty()) return;
    ui.Use(gl, width, height);
    const UiAlignment centred{HorizontalAlignment::Center, VerticalAlignment::Center};
    ui.SetText(gl, true);
    for (const TextBlock* text : texts) {
        if (text->Text().empty() || !text->ShownOverTheWorld() || UiRoot::Of(text->Object())) continue;
        Vector2 at;
        float scale = 1;
        if (!PlaceOnScreen(text->Object(), cam, at, scale)) continue;
        ui.SetColor(gl, text->GetColor());
        ui.DrawTextIn(gl, text->Text(), text->FontSize() * scale, {at.x, at.y, at.x, at.y}, centred);
    }
    for (const FloatingNumber* number : numbers) {
        if (!number->IsShowing() || number->Text().empty()) continue;
        Vector2 at;
        float scale = 1;
        if (!PlaceOnScreen(number->Object(), cam, at, scale)) continue;
        ui.SetColor(gl, number->CurrentColor());
        ui.DrawTextIn(gl, number->Text(), FLOATING_NUMBER_PX * scale, {at.x, at.y, at.x, at.y}, centred);
    }
    ui.SetText(gl, false);
    ui.SetColor(gl, ICON_GOLD);
    for (const UiParticleEmitter* emitter : emitters) {
        const UiRoot* root = UiRoot::Of(emitter->Object());
        const float scale = root ? root->ScaleFactor() : 1.0f;
        const float half = ICON_PX * 0.5f * scale;
        for (const UiParticleEmitter::Particle& p : emitter->Particles()) {
            const float x = p.Position.x * scale, y = p.Position.y * scale;
            ui.Quad(gl, {x - half, y - half, x + half, y + half}, 0, 0, 1, 1);
        }
    }
    ui.Flush(gl);
}

}  // namespace Engine
