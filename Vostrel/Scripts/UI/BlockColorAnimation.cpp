/*
 * Looks up the UI block once at creation and sends each colour write through SetColor, which does
 * nothing without a block.
 */
#include "Vostrel/Scripts/UI/BlockColorAnimation.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/Tweens.h"

namespace Vostrel::Scripts::UI {

void BlockColorAnimation::OnCreate() {
    _block = Object().GetComponent<Engine::UiBlock>();
    if (!_block.Get()) {
        Engine::Log::Error("BlockColorAnimation needs a UI block on its object", this);
        return;
    }
    SetColor(From);
}

void BlockColorAnimation::PlayAnimation() {
    // Copied, so a later edit of From does not move the start of a running tween.
    const Engine::Color from = From;
    Engine::Handle<BlockColorAnimation> self(this);
    Engine::Tweens::To([from] { return from; },
                       [self](Engine::Color c) {
                           // Found through the handle, so a step that runs after the component's
                           // destruction writes nothing.
                           if (BlockColorAnimation* a = self.Get()) a->SetColor(c);
                       },
                       To, Duration)
        .BindTo(this);
}

void BlockColorAnimation::SetColor(Engine::Color value) {
    if (Engine::UiBlock* block = _block.Get()) block->SetColor(value);
}

void BlockColorAnimation::OnDisable() { SetColor(From); }

}  // namespace Vostrel::Scripts::UI
