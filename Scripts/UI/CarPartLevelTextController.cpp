/*
 * Drives a slot label along two separate paths. Level changes rewrite the text and restart or stop
 * the pulse, while the after-frame step moves the block over its anchor. The first frame
 * subscribes to the levels and does one refresh by hand; disabling undoes the subscriptions.
 */
#include "Scripts/UI/CarPartLevelTextController.h"

#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/Tweens.h"

namespace UI {

using Vostrel::Scripts::ReferenceValue::IntRef;

void CarPartLevelTextController::OnCreate() { _block = Object().GetComponent<Engine::UiBlock>(); }

void CarPartLevelTextController::OnFirstFrame() {
    _camera = Engine::Camera::Main();
    if (IntRef* level = PartLevel.Get()) {
        level->OnValueChanged.Add(this, &CarPartLevelTextController::OnPartLevelChanged);
    } else {
        Engine::Log::Error(NO_LEVEL_ERROR, this);
    }
    if (!IsBodyPart) {
        if (IntRef* body = BodyPart.Get()) {
            // The handler reads PartLevel only, so a change of the body level just refreshes this
            // label's own text and pulse.
            body->OnValueChanged.Add(this, &CarPartLevelTextController::OnPartLevelChanged);
        } else {
            Engine::Log::Error(NO_BODY_LEVEL_ERROR, this);
        }
    }
    _subscribed = true;
    // Shows the current level at once, without waiting for a first change.
    OnPartLevelChanged();
}

void CarPartLevelTextController::OnDisable() {
    if (!_subscribed) return;
    _subscribed = false;
    if (IntRef* level = PartLevel.Get()) level->OnValueChanged.Remove(this, &CarPartLevelTextController::OnPartLevelChanged);
    if (!IsBodyPart) {
        if (IntRef* body = BodyPart.Get()) body->OnValueChanged.Remove(this, &CarPartLevelTextController::OnPartLevelChanged);
    }
}

void CarPartLevelTextController::OnPartLevelChanged() {
    const IntRef* levelRef = PartLevel.Get();
    Engine::TextBlock* text = LevelText.Get();
    if (!text) {
        if (!_textMissingLogged) {
            _textMissingLogged = true;
            Engine::Log::Error(NO_TEXT_ERROR, this);
        }
        return;
    }
    _textMissingLogged = false;
    // Without a level the text keeps what it has; OnFirstFrame has already logged the error.
    if (!levelRef) return;
    const int level = levelRef->Value();
    // Level 3 reads "LEVEL 3"; 0 and -1 both give the drop prompt.
    text->SetText(level <= 0 ? std::string(DROP_HERE_TEXT) : LEVEL_PREFIX + std::to_string(level));

    // Killed before the scale is reset, because completing the tween can itself write the scale.
    _shakeTween.Kill(true);
    Engine::Transform& t = text->GetTransform();
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
    if (level <= 0) {
        const Engine::Vector3 punch(PULSE_PUNCH, PULSE_PUNCH, PULSE_PUNCH);
        // Loops without end, so it runs until a later refresh kills it or its bound component ends
        // it.
        _shakeTween = Engine::Tweens::PunchScale(t, punch, PULSE_SECONDS, PULSE_VIBRATO, PULSE_ELASTICITY)
                          .SetLoops(-1, Engine::LoopType::Yoyo)
                          .SetEase(Engine::Ease::Linear)
                          .BindTo(this);
    }
}

// Keeps one bit per missing piece. With camera and target gone the mask is 2 | 4 = 6; when the
// camera returns it drops to 4, so losing the camera again logs again. The return value is simply
// whether the piece is missing.
bool CarPartLevelTextController::Report(Missing what, bool missing, const char* text) {
    if (!missing) {
        _missingLogged &= ~static_cast<unsigned>(what);
        return false;
    }
    if (!(_missingLogged & what)) {
        _missingLogged |= what;
        Engine::Log::Error(text, this);
    }
    return true;
}

// Runs after the frame's updates, so the label uses the anchor's latest position.
void CarPartLevelTextController::OnAfterFrame() {
    const auto* holding = IsHoldingMergable.Get();
    if (holding && holding->Value()) return;
    SetPosition();
}

void CarPartLevelTextController::SetPosition() {
    Engine::UiBlock* block = _block.Get();
    Engine::Camera* camera = _camera.Get();
    const auto* anchorRef = TargetTransform.Get();
    const Engine::Transform* anchor = anchorRef ? anchorRef->Value() : nullptr;
    // Each missing piece is reported on its own; any one of them keeps the label where it is.
    const bool noBlock = Report(MISSING_BLOCK, !block, NO_BLOCK_ERROR);
    const bool noCamera = Report(MISSING_CAMERA, !camera, NO_CAMERA_ERROR);
    const bool noTarget = Report(MISSING_TARGET, !anchor, NO_TARGET_ERROR);
    // The results are stored first because calling Report inside this condition would stop at the
    // first missing piece and leave the other bits out of date.
    if (noBlock || noCamera || noTarget) return;
    // Viewport coordinates run from 0 to 1 across the view, so an x of 0.25 becomes 25 percent.
    const Engine::Vector3 viewport = camera->WorldToViewportPoint(anchor->Position());
    block->SetPosition({Engine::Length::Percent(viewport.x * 100.0f), Engine::Length::Percent(viewport.y * 100.0f),
                        Engine::Length::Fixed(0.0f)});
}

}  // namespace UI
