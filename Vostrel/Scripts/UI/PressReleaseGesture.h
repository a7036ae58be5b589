#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/UI/UiBlock.h"

namespace Vostrel::Scripts::UI {

// Turns a press on the block of its object (or any block below it) into
// OnPressed and the release of that press into OnReleased. A cancelled press
// invokes neither. Without a UI block on its object it logs the error
// "PressReleaseGesture needs a UI block on its object" and registers nothing.
class PressReleaseGesture : public Engine::Component {
public:
    Engine::ResponseList OnPressed;
    Engine::ResponseList OnReleased;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Handle<Engine::UiBlock> _block;
    Engine::UiHandlerToken _press, _release;
};

}  // namespace Vostrel::Scripts::UI
