#pragma once
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/Interactable.h"
#include "Engine/UI/UiBlock.h"

namespace Vostrel::Scripts::UI {

// A floating on-screen stick. A press inside the joystick's own block puts
// the base (Visuals) under the finger; while the finger is held the knob
// follows the drag within half the base's size; a release puts both back in
// the middle. Press and release come from scene data (OnPress, OnRelease).
//
// Knob travel is measured in base sizes: the base's size lengths are read as
// reference pixels of a screen REFERENCE_SCREEN_HEIGHT high. A base of zero
// size, a block of zero size or a screen without height gives no deflection
// along that axis.
//
// Joysticks are found by name in a registry shared by all of them, held by
// handle: a joystick leaves it when destroyed and is never returned after.
class VostrelJoystick : public Engine::Component {
public:
    static constexpr float REFERENCE_SCREEN_HEIGHT = 2688;
    static constexpr float MAX_KNOB_TRAVEL = 0.5f;
    static constexpr float DIRECTION_THRESHOLD = 0.00001f;

    std::string JoystickName;
    Engine::Handle<Engine::UiBlock> Visuals;
    Engine::Handle<Engine::UiBlock> Knob;
    bool HideVisualsWhenNotPressed = false;

    // The first registered live joystick named exactly `name`, or nullptr.
    static VostrelJoystick* GetJoystick(const std::string& name);
    // The live registered joysticks, in registration order.
    static std::vector<VostrelJoystick*> Joysticks();

    // The knob's position percentages times 2: each axis in -1..1, length at most 1.
    Engine::Vector2 GetPosition() const;
    bool IsInputting() const { return _isInputting; }

    void OnPress();
    void OnRelease();
    // Ends any touch, then shows or hides the base and switches the
    // joystick's interactable on or off (the component itself stays enabled).
    void SetEnabled(bool enabled);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    Engine::Vector2 ToViewport(Engine::Vector2 screenPoint) const;

    bool _isInputting = false;
    Engine::Handle<Engine::UiBlock> _block;
    Engine::Vector2 _touchStartScreenPosition;
    Engine::Vector2 _touchStartViewportPosition;
    Engine::Handle<Engine::Camera> _uiCamera;
    Engine::Handle<Engine::Interactable> _interactable;
};

}  // namespace Vostrel::Scripts::UI
