/*
 * Assembles a clickable button from the engine components on its object and passes clicks on its
 * block to OnClick. Initialize stores handles to the block, the interactable and the clip mask;
 * the other methods work through those handles and skip whatever is absent. The click handler is
 * registered only between OnEnable and OnDisable, and needs the block that Initialize found.
 */
#include "Vostrel/Scripts/UI/VostrelButton.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Vostrel/Scripts/UI/ButtonClickFeedbacks.h"
#include "Vostrel/Scripts/UI/UiColorizeGroup.h"

namespace Vostrel::Scripts::UI {

void VostrelButton::OnCreate() { Initialize(); }

void VostrelButton::Initialize() {
    Engine::SceneObject& o = Object();
    _block = o.GetComponent<Engine::UiBlock>();
    if (!_block.Get()) {
        Engine::Log::Error("VostrelButton needs a UI block on its object", this);
        return;
    }
    Engine::Interactable* interactable = o.GetComponent<Engine::Interactable>();
    // An interactable already on the object keeps its own settings; these values go only to a
    // newly added one.
    if (!interactable) {
        interactable = o.AddComponent<Engine::Interactable>();
        interactable->ClickOnRelease = true;
        interactable->Navigable = false;
        interactable->DraggableX = interactable->DraggableY = interactable->DraggableZ = false;
    }
    _interactable = interactable;
    Engine::ClipMask* mask = o.AddComponent<Engine::ClipMask>();
    mask->SetClipping(false);
    mask->SetTint(ENABLED_TINT);
    _clipMask = mask;
    if (ClickScaleEffect && !o.GetComponent<ButtonClickFeedbacks>()) o.AddComponent<ButtonClickFeedbacks>();
    // Called directly because SetInteractable only stores its value until the flag below is set.
    ApplyInteractableState();
    _isInitialized = true;
}

void VostrelButton::SetInteractable(bool interactable) {
    Interactable = interactable;
    if (_isInitialized) ApplyInteractableState();
}

void VostrelButton::ApplyInteractableState() {
    if (Engine::Interactable* i = _interactable.Get()) i->SetEnabled(Interactable);
    if (Engine::ClipMask* m = _clipMask.Get()) m->SetTint(Interactable ? ENABLED_TINT : DISABLED_TINT);
}

void VostrelButton::Clicked() { OnClick.Invoke(); }

void VostrelButton::OnEnable() {
    Engine::UiBlock* block = _block.Get();
    // A token that is still set means the handler is registered; a second one would invoke OnClick
    // twice per click.
    if (!block || _clickToken) return;
    Engine::Handle<VostrelButton> self(this);
    _clickToken = block->AddClickHandler([self](const Engine::UiPointerEvent&) {
        if (VostrelButton* b = self.Get()) b->OnClick.Invoke();
    });
}

void VostrelButton::OnDisable() {
    if (Engine::UiBlock* block = _block.Get()) block->RemoveHandler(_clickToken);
    // Must be cleared, or the check in OnEnable would stop the handler from being registered
    // again.
    _clickToken = {};
}

void VostrelButton::ApplyAuthoringColors() {
    UiColorizeGroup* group = Object().GetComponent<UiColorizeGroup>();
    if (Colorize) {
        if (!group) group = Object().AddComponent<UiColorizeGroup>();
        group->UiColor = UiColor;
        group->ApplyColors();
    } else if (group) {
        Engine::Application::Current().Destroy(group);
    }
}

}  // namespace Vostrel::Scripts::UI
