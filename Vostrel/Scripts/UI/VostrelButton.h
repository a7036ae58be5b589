#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/ClipMask.h"
#include "Engine/UI/Interactable.h"
#include "Engine/UI/UiBlock.h"
#include "Vostrel/Scripts/Utilities/VostrelColors.h"

namespace Vostrel::Scripts::UI {

// The click button: a click on its block (or any block below it) invokes
// OnClick. When not interactable its interactable is off (no gestures reach
// its blocks) and its whole block hierarchy shows at half brightness and
// three-quarter opacity. By default it gives press feedback (ButtonClickFeedbacks).
//
// Initialisation (the creation handler): takes the UI block on its object
// (without one: the error "VostrelButton needs a UI block on its object", and
// nothing is added or registered); takes the object's interactable or adds
// one that clicks on release, not navigable, not draggable; adds a clip mask
// that only tints; adds (or reuses) the press feedback when ClickScaleEffect
// is set; applies the interactable state.
class VostrelButton : public Engine::Component {
public:
    static constexpr Engine::Color ENABLED_TINT{1, 1, 1, 1};
    static constexpr Engine::Color DISABLED_TINT{0.5f, 0.5f, 0.5f, 0.75f};

    // Whether the button takes clicks; changed at run time through SetInteractable.
    bool Interactable = true;
    // Whether the scene editor gives the button a colour group (ApplyAuthoringColors).
    bool Colorize = true;
    // Whether initialisation adds the press feedback.
    bool ClickScaleEffect = true;
    Engine::Color UiColor = Utilities::VostrelColors::Blue();
    Engine::ResponseList OnClick;

    // Stores the flag and, once the button is initialised, applies it. A flag
    // set before initialisation is applied by it, so a button whose object
    // starts inactive never becomes usable before it should.
    void SetInteractable(bool interactable);
    // Invokes OnClick.
    void Clicked();
    bool IsInitialized() const { return _isInitialized; }

    // What adding or resetting the component in the scene editor does: with
    // Colorize, the colour group on the object (added when missing) takes
    // UiColor and applies it; without, a colour group on the object is destroyed.
    void ApplyAuthoringColors();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // The initialisation steps (derived buttons run them first in their own creation handler).
    void Initialize();

private:
    void ApplyInteractableState();

    bool _isInitialized = false;
    Engine::Handle<Engine::UiBlock> _block;
    Engine::Handle<Engine::Interactable> _interactable;
    Engine::Handle<Engine::ClipMask> _clipMask;
    Engine::UiHandlerToken _clickToken;
};

}  // namespace Vostrel::Scripts::UI
