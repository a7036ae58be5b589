/*
 * Bridges the pointer handlers of a UI block to two response lists, registering them on enable and
 * removing them on disable through the stored tokens.
 */
#include "Vostrel/Scripts/UI/PressReleaseGesture.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"

namespace Vostrel::Scripts::UI {

void PressReleaseGesture::OnCreate() {
    _block = Object().GetComponent<Engine::UiBlock>();
    if (!_block.Get()) Engine::Log::Error("PressReleaseGesture needs a UI block on its object", this);
}

void PressReleaseGesture::OnEnable() {
    Engine::UiBlock* block = _block.Get();
    // A token still held means the handlers are registered, so a repeated enable cannot double
    // them.
    if (!block || _press) return;
    Engine::Handle<PressReleaseGesture> self(this);
    _press = block->AddPressHandler([self](const Engine::UiPointerEvent&) {
        if (auto* g = self.Get()) g->OnPressed.Invoke();
    });
    _release = block->AddReleaseHandler([self](const Engine::UiPointerEvent&) {
        if (auto* g = self.Get()) g->OnReleased.Invoke();
    });
}

void PressReleaseGesture::OnDisable() {
    if (Engine::UiBlock* block = _block.Get()) {
        block->RemoveHandler(_press);
        block->RemoveHandler(_release);
    }
    // Empty tokens let the next OnEnable register again.
    _press = _release = {};
}

}  // namespace Vostrel::Scripts::UI
