/*
 * Sends a pointer press to the UI or, failing that, to the receivers on the object under the
 * pointer. Constructing any PointerDownReceiver installs Dispatch as Input's press handler, so
 * components need no registration of their own. Dispatch asks the UI router first, then PickObject
 * casts a ray from the main camera, and the receivers on the object found are called one by one.
 */
#include "Engine/Input/PointerDispatch.h"

#include <utility>
#include <vector>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Render/Camera.h"

namespace Engine {
namespace {

struct DispatchState {
    bool Installed = false;
    int LayerMask = PointerDispatch::DEFAULT_LAYER_MASK;
    PointerDispatch::UiRouter Ui;
};

DispatchState& State() { return AppStatic<DispatchState>(); }

}  // namespace

PointerDownReceiver::PointerDownReceiver() { PointerDispatch::EnsureInstalled(); }

// Copying does not run the default constructor, so the copy has to install the dispatch itself.
PointerDownReceiver::PointerDownReceiver(const PointerDownReceiver&) { PointerDispatch::EnsureInstalled(); }

void PointerDispatch::EnsureInstalled() {
    if (!Application::HasCurrent()) return;
    DispatchState& s = State();
    if (s.Installed) return;
    // Later calls stop at this flag, so a dispatcher set on Input afterwards is not overwritten by
    // the next receiver.
    s.Installed = true;
    Input::SetPointerDownDispatch([](const PointerState& state) { PointerDispatch::Dispatch(state); });
}

bool PointerDispatch::IsInstalled() { return State().Installed; }

void PointerDispatch::SetUiRouter(UiRouter router) { State().Ui = std::move(router); }

int PointerDispatch::LayerMask() { return State().LayerMask; }

void PointerDispatch::SetLayerMask(int layerMask) { State().LayerMask = layerMask; }

SceneObject* PointerDispatch::PickObject(Vector2 screenPoint) {
    Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    const std::optional<RaycastHit> hit = Physics::Raycast(ray, camera->FarClipPlane, State().LayerMask);
    if (!hit || !hit->Collider) return nullptr;
    // The body wins over the collider, so a hit on a child object's collider goes to the object
    // that carries the body.
    if (hit->RigidBody) return &hit->RigidBody->Object();
    return &hit->Collider->Object();
}

void PointerDispatch::Dispatch(const PointerState& state) {
    // 1. The UI first (the top-most interactable block under the pointer).
    if (UiRouter ui = State().Ui) {
        // A router that returns false lets the press fall through to the colliders.
        if (ui(state)) return;
    }

    // 2. The colliders.
    SceneObject* target = PickObject(state.Position);
    if (!target) return;
    // Handles, so a receiver that destroys or disables another is safe.
    std::vector<Handle<Component>> receivers;
    // Receivers are gathered before any is called, so a handler that changes the component list
    // does not disturb this loop.
    for (const auto& c : target->Components()) {
        if (c->IsActiveAndEnabled() && dynamic_cast<PointerDownReceiver*>(c.get())) receivers.emplace_back(c.get());
    }
    for (const Handle<Component>& h : receivers) {
        Component* c = h.Get();
        // Checked again because an earlier receiver in this same press may have destroyed or
        // disabled this one.
        if (!c || !c->IsActiveAndEnabled() || c->PendingDestroy()) continue;
        auto* receiver = dynamic_cast<PointerDownReceiver*>(c);
        Application::Guard(c, [receiver] { receiver->OnPointerDown(); });
    }
}

}  // namespace Engine
