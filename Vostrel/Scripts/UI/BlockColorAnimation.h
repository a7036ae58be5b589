#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/UiBlock.h"

namespace Vostrel::Scripts::UI {

// Tweens the colour of the UI block on its object from From to To. The block
// shows From from creation on and again whenever the component is disabled.
class BlockColorAnimation : public Engine::Component {
public:
    Engine::Color From;
    Engine::Color To;
    float Duration = 0;

    // Starts a tween from From to To over Duration seconds of game time with
    // the default ease; earlier tweens keep running.
    void PlayAnimation();
    // Writes the block's colour (alpha included).
    void SetColor(Engine::Color value);

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    Engine::Handle<Engine::UiBlock> _block;
};

}  // namespace Vostrel::Scripts::UI
