/*
 * Registers press, release and cancel handlers on the UI block while enabled and answers them by
 * scaling the object and triggering haptics. Both animations work from _restScale, taken once at
 * creation, so repeated presses do not shrink the object further and further. The three tokens are
 * set and cleared together, so _press alone tells whether handlers are registered.
 */
#include "Vostrel/Scripts/UI/ButtonClickFeedbacks.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/Tweens.h"
#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"

namespace Vostrel::Scripts::UI {

using VostrelHaptics::Scripts::HapticPreset;
using VostrelHaptics::Scripts::Haptics;

void ButtonClickFeedbacks::OnCreate() {
    _block = Object().GetComponent<Engine::UiBlock>();
    if (!_block.Get()) Engine::Log::Error("ButtonClickFeedbacks needs a UI block on its object", this);
    _restScale = GetTransform().LocalScale();
}

void ButtonClickFeedbacks::OnEnable() {
    Engine::UiBlock* block = _block.Get();
    if (!block || _press) return;
    Engine::Handle<ButtonClickFeedbacks> self(this);
    _press = block->AddPressHandler([self](const Engine::UiPointerEvent&) {
        if (auto* f = self.Get()) f->Shrink();
    });
    _release = block->AddReleaseHandler([self](const Engine::UiPointerEvent&) {
        if (auto* f = self.Get()) f->GrowBack();
    });
    _cancel = block->AddCancelHandler([self](const Engine::UiPointerEvent&) {
        if (auto* f = self.Get()) f->GrowBack();
    });
}

void ButtonClickFeedbacks::OnDisable() {
    if (Engine::UiBlock* block = _block.Get()) {
        block->RemoveHandler(_press);
        block->RemoveHandler(_release);
        block->RemoveHandler(_cancel);
    }
    // Emptied so that the next OnEnable registers again; it returns early while _press is set.
    _press = _release = _cancel = {};
}

void ButtonClickFeedbacks::Shrink() {
    Engine::Transform& t = GetTransform();
    // Ends a spring-back still running, which would otherwise go on writing over the pressed
    // scale.
    Engine::Tweens::KillTarget(t, false);
    t.SetLocalScale(_restScale * PRESSED_SCALE);
    Haptics::Trigger(HapticPreset::Soft);
}

void ButtonClickFeedbacks::GrowBack() {
    Engine::Transform& t = GetTransform();
    // Keeps quick repeated releases from leaving two tweens that write the same scale.
    Engine::Tweens::KillTarget(t, false);
    Engine::Tweens::Scale(t, _restScale, SPRING_BACK_DURATION).SetEase(Engine::Ease::OutBack, SPRING_BACK_OVERSHOOT);
    Haptics::Trigger(HapticPreset::LightImpact);
}

}  // namespace Vostrel::Scripts::UI
