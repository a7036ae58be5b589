#pragma once
#include <functional>

#include "Engine/Input/Input.h"
#include "Engine/Math/Vector2.h"

namespace Engine {

class SceneObject;

// Mixin for components that want the pointer-down event: a component derives
// from Component and from PointerDownReceiver and fills in OnPointerDown.
//
//   class Lever : public Engine::Component, public Engine::PointerDownReceiver {
//   public:
//       void OnPointerDown() override;
//   };
//
// Making a receiver installs the pointer-down dispatch of the running
// application (PointerDispatch::EnsureInstalled).
class PointerDownReceiver {
public:
    virtual ~PointerDownReceiver() = default;
    virtual void OnPointerDown() = 0;

protected:
    PointerDownReceiver();
    PointerDownReceiver(const PointerDownReceiver&);
    PointerDownReceiver& operator=(const PointerDownReceiver&) = default;
};

// Routes the press of the primary pointer (frame step 2):
//  1. to the UI first: when a UI router is set and takes the press, nothing else gets it;
//  2. else by a ray from the main camera through the press position (up to the
//     camera's far plane, on the layers of LayerMask(), triggers as the physics
//     settings say) to the object that owns the nearest hit collider's rigid
//     body, or the collider's own object when it has none. Every active
//     PointerDownReceiver component of that object gets OnPointerDown, in
//     component order, each inside a dispatch point that logs what it throws.
// Nothing happens without a main camera or a hit.
class PointerDispatch {
public:
    // Layer that the pointer ray never sees (volumes that must not catch presses).
    static constexpr int UNPICKABLE_LAYER = 30;
    static constexpr int DEFAULT_LAYER_MASK = ~(1 << UNPICKABLE_LAYER);

    // Plugs the dispatch into Input::SetPointerDownDispatch once per
    // application (repeat calls do nothing). Does nothing without an application.
    static void EnsureInstalled();
    static bool IsInstalled();

    // The UI's place in the routing: returns true when the UI took the press.
    using UiRouter = std::function<bool(const PointerState&)>;
    static void SetUiRouter(UiRouter router);

    static int LayerMask();
    static void SetLayerMask(int layerMask);

    // The object a press at this screen point goes to (the UI not asked), or nullptr.
    static SceneObject* PickObject(Vector2 screenPoint);

    // One press, routed as above (what the input stage calls).
    static void Dispatch(const PointerState& state);
};

}  // namespace Engine
