#pragma once
#include <optional>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/TweenHandle.h"

namespace Vostrel::Scripts::UI {

// One icon of a use-count row, full or empty. FullImage is shown while the
// icon is full and hidden while it is empty.
//
// The icon keeps its state as a flag of its own, set at every call, and at
// most one running grow or shrink: a new call kills the running one and acts
// on the flag, so a quick full-empty-full ends full whatever the animation was
// doing. Until the first call the state is read from FullImage.
class UseCountIcon : public Engine::Component {
public:
    static constexpr const char* NO_FULL_IMAGE = "UseCountIcon has no FullImage";
    static constexpr float ANIMATION_DURATION = 0.25f;

    Engine::Handle<Engine::SceneObject> FullImage;

    // Full: FullImage shown at scale (1, 1, 1); empty: hidden.
    void SetFullImmediate(bool full);
    // Full: FullImage grows from scale 0 to 1 (out-back) and is shown when the
    // growth starts; empty: it shrinks to 0 (in-back) and is hidden at the
    // end. Nothing when the icon already is in that state.
    void SetFullAnimated(bool full);

    // The state of the last call (FullImage's own before any).
    bool IsFull() const;

private:
    Engine::TweenHandle _tween;
    std::optional<bool> _isFull;
};

}  // namespace Vostrel::Scripts::UI
