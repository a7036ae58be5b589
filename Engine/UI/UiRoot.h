#pragma once
#include <cstdint>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/UiRect.h"

namespace Engine {

// The screen-space root of a UI: its object and everything below it are laid
// out over the whole screen. Fixed lengths are reference pixels: the screen
// shows ReferenceHeight of them from bottom to top, so one reference pixel is
// Screen height / ReferenceHeight screen pixels (and the screen is that many
// times narrower or wider in reference pixels).
// Roots draw in ascending SortOrder (equal orders in creation order); a later
// root draws over an earlier one and takes presses first.
class UiRoot : public Component {
public:
    static constexpr float DEFAULT_REFERENCE_HEIGHT = 2688;

    // The camera the UI converts with; unset: the main camera's UI camera
    // (the first camera of its stack, else the main camera itself).
    Handle<Engine::Camera> Camera;
    // Must be above 0; otherwise the error "UI root reference height must be
    // above zero" is logged and one reference pixel is one screen pixel.
    float ReferenceHeight = DEFAULT_REFERENCE_HEIGHT;
    int SortOrder = 0;

    UiRoot();
    ~UiRoot() override = default;

    // The camera for conversions (see Camera), or nullptr when there is none.
    Engine::Camera* UiCamera() const;
    // Screen pixels per reference pixel (0 when the screen has no height).
    float ScaleFactor() const;
    // The whole screen in reference pixels.
    UiRect ReferenceRect() const;
    // A screen point in the UI camera's viewport (0..1); divided by the screen
    // size when there is no camera, (0, 0) for an empty screen.
    Vector2 ScreenToViewport(Vector2 screenPoint) const;

    // The nearest root at or above the object (active or not), or nullptr.
    static UiRoot* Of(const SceneObject& object);

    // Roots made earlier have smaller numbers (the order among equal sort orders).
    std::uint64_t CreationNumber() const { return _creationNumber; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t _creationNumber;
};

}  // namespace Engine
