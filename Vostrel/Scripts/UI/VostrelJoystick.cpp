/*
 * Turns a press and drag into a stick deflection and keeps the list through which joysticks are
 * found by name. OnPress records the start point and moves the base, OnFrame places the knob by
 * the distance dragged from that point, and OnRelease centres both. The deflection has no field of
 * its own: GetPosition reads it back from the knob, so centring the knob is also what resets the
 * output.
 */
#include "Vostrel/Scripts/UI/VostrelJoystick.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/Screen.h"
#include "Engine/UI/Length.h"
#include "Engine/UI/UiRoot.h"

namespace Vostrel::Scripts::UI {

namespace {

std::vector<Engine::Handle<VostrelJoystick>>& Registry() {
    return Engine::AppStatic<std::vector<Engine::Handle<VostrelJoystick>>>();
}

// a / b, or 0 where that is no number (a zero or non-finite divisor).
float SafeRatio(float a, float b) {
    const float r = a / b;
    return std::isfinite(r) ? r : 0.0f;
}

Engine::Length3 PercentPosition(Engine::Vector2 fractions) {
    return Engine::Length3::Percent(fractions.x * 100.0f, fractions.y * 100.0f, 0);
}

}  // namespace

VostrelJoystick* VostrelJoystick::GetJoystick(const std::string& name) {
    for (const auto& h : Registry()) {
        if (VostrelJoystick* j = h.Get(); j && j->JoystickName == name) return j;
    }
    return nullptr;
}

std::vector<VostrelJoystick*> VostrelJoystick::Joysticks() {
    std::vector<VostrelJoystick*> out;
    for (const auto& h : Registry()) {
        if (VostrelJoystick* j = h.Get()) out.push_back(j);
    }
    return out;
}

void VostrelJoystick::OnCreate() {
    Registry().emplace_back(this);
    _block = Object().GetComponent<Engine::UiBlock>();
    _interactable = Object().GetComponent<Engine::Interactable>();
    if (const Engine::UiRoot* root = Engine::UiRoot::Of(Object())) _uiCamera = root->UiCamera();
}

void VostrelJoystick::OnDestroyed() {
    // Entries whose handle tests false are swept out along with this joystick's own.
    std::erase_if(Registry(), [this](const auto& h) { return !h || h == this; });
}

// Without a UI camera the point is divided by the screen size: x = 270 on a screen 1080 wide gives
// 0.25.
Engine::Vector2 VostrelJoystick::ToViewport(Engine::Vector2 screenPoint) const {
    if (const Engine::Camera* cam = _uiCamera.Get()) {
        const Engine::Vector3 v = cam->ScreenToViewportPoint({screenPoint.x, screenPoint.y, 0});
        return {v.x, v.y};
    }
    return {SafeRatio(screenPoint.x, static_cast<float>(Engine::Screen::Width())),
            SafeRatio(screenPoint.y, static_cast<float>(Engine::Screen::Height()))};
}

Engine::Vector2 VostrelJoystick::GetPosition() const {
    const Engine::UiBlock* knob = Knob.Get();
    if (!knob) return {};
    // Doubling maps the travel limit of 0.5 to 1: a knob at 25 percent reads 25 / 100 * 2 = 0.5.
    return {knob->Position().X.Value / 100.0f * 2.0f, knob->Position().Y.Value / 100.0f * 2.0f};
}

void VostrelJoystick::OnPress() {
    _touchStartScreenPosition = Engine::Input::PointerPosition();
    _touchStartViewportPosition = ToViewport(_touchStartScreenPosition);
    if (Engine::UiBlock* base = Visuals.Get()) {
        Engine::Vector2 blockPercent{1, 1};
        if (const Engine::UiBlock* block = _block.Get()) {
            blockPercent = {block->Size().X.Value / 100.0f, block->Size().Y.Value / 100.0f};
        }
        const Engine::Vector2 v = _touchStartViewportPosition;
        // Divides by the block's share and shifts the middle to 0: with a block size of 50
        // percent, v.x = 0.125 gives 0.125 / 0.5 - 0.5 = -0.25, a base position of -25 percent.
        const float x = blockPercent.x != 0 ? SafeRatio(v.x, blockPercent.x) - 0.5f : 0.0f;
        const float y = blockPercent.y != 0 ? SafeRatio(v.y, blockPercent.y) - 0.5f : 0.0f;
        base->SetPosition(PercentPosition({x, y}));
        if (HideVisualsWhenNotPressed) base->Object().SetActive(true);
    }
    _isInputting = true;
}

void VostrelJoystick::OnFrame() {
    // Once the pointer is no longer held the knob keeps its last position until OnRelease centres
    // it.
    if (!_isInputting || !Engine::Input::PointerHeld()) return;
    const Engine::UiBlock* base = Visuals.Get();
    Engine::UiBlock* knob = Knob.Get();
    if (!base || !knob) return;
    const Engine::Vector2 d = Engine::Input::PointerPosition() - _touchStartScreenPosition;
    // On a screen 1344 high the scale is 0.5, so a base of 400 measures 200 pixels; a drag of 50
    // pixels to the right gives v.x = 0.25 and a knob at 25 percent.
    const float screenScale = static_cast<float>(Engine::Screen::Height()) / REFERENCE_SCREEN_HEIGHT;
    const float ux = base->Size().X.Value * screenScale;
    const float uy = base->Size().Y.Value * screenScale;
    const Engine::Vector2 v{SafeRatio(d.x, ux), SafeRatio(d.y, uy)};
    const float m = v.Magnitude();
    // A drag of no length has no direction, and dividing by its magnitude would give NaN.
    const Engine::Vector2 direction = m > DIRECTION_THRESHOLD ? v / m : Engine::Vector2{};
    // Limits the length but keeps the direction: a drag of 1.2 base sizes still puts the knob at
    // 0.5.
    knob->SetPosition(PercentPosition(direction * std::min(m, MAX_KNOB_TRAVEL)));
}

void VostrelJoystick::OnRelease() {
    _isInputting = false;
    if (Engine::UiBlock* base = Visuals.Get()) {
        base->SetPosition(PercentPosition({}));
        if (HideVisualsWhenNotPressed) base->Object().SetActive(false);
    }
    if (Engine::UiBlock* knob = Knob.Get()) knob->SetPosition(PercentPosition({}));
}

void VostrelJoystick::SetEnabled(bool enabled) {
    // Comes first because it may hide the base; the SetActive call below then decides whether it
    // shows.
    OnRelease();
    if (Engine::UiBlock* base = Visuals.Get()) base->Object().SetActive(enabled);
    if (Engine::Interactable* i = _interactable.Get()) i->SetEnabled(enabled);
}

}  // namespace Vostrel::Scripts::UI
