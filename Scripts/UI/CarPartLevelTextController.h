#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Render/Camera.h"
#include "Engine/Tween/TweenHandle.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UiBlock.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"

namespace UI {

// The label of one car slot: reads "LEVEL " and the slot's level, or a
// pulsing "DROP HERE!" while the slot is empty (level 0 or below), and
// follows a point of the car on screen while no part is held.
//
// The UI block on its own object is the one placed: its position becomes the
// anchor's viewport point as fractions of its parent's size, so the parent
// layout (scene data) decides which corner of the block sits on the anchor.
//
// Every refresh ends the running pulse, completing it, and puts the text back
// at scale 1, so a new pulse always swings about the label's rest size.
// Missing pieces are logged once (until they are back) and skipped: no text
// block means no text and no pulse; no UI block, camera or anchor means the
// label stays where it is.
class CarPartLevelTextController : public Engine::Component {
public:
    static constexpr const char* LEVEL_PREFIX = "LEVEL ";
    static constexpr const char* DROP_HERE_TEXT = "DROP HERE!";
    static constexpr float PULSE_PUNCH = 0.15f;
    static constexpr float PULSE_SECONDS = 1.0f;
    static constexpr int PULSE_VIBRATO = 3;
    static constexpr float PULSE_ELASTICITY = 1.0f;

    static constexpr const char* NO_LEVEL_ERROR = "Car slot label has no level value; it shows nothing";
    static constexpr const char* NO_BODY_LEVEL_ERROR = "Car slot label has no body level value; it does not follow the body slot";
    static constexpr const char* NO_TEXT_ERROR = "Car slot label has no text block; it shows nothing";
    static constexpr const char* NO_BLOCK_ERROR = "Car slot label has no UI block on its object; it stays where it is";
    static constexpr const char* NO_CAMERA_ERROR = "Car slot label has no main camera; it stays where it is";
    static constexpr const char* NO_TARGET_ERROR = "Car slot label has no anchor on the car; it stays where it is";

    // The slot's level (-1 or 0: no part).
    Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef> PartLevel;
    bool IsBodyPart = false;
    // The body slot's level, followed unless IsBodyPart.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef> BodyPart;
    // The point of the car the label follows.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::TransformRef> TargetTransform;
    Engine::Handle<Engine::TextBlock> LevelText;
    // True while the player holds a part: the label stays put.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsHoldingMergable;

    // Refreshes the text and the pulse from PartLevel.
    void OnPartLevelChanged();
    // Puts the label over its anchor.
    void SetPosition();

    // The running pulse (inactive when none runs).
    const Engine::TweenHandle& Pulse() const { return _shakeTween; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnAfterFrame() override;
    void OnDisable() override;

private:
    enum Missing : unsigned { MISSING_BLOCK = 1, MISSING_CAMERA = 2, MISSING_TARGET = 4 };
    // Logs `text` the first time `what` is found missing since it was last present.
    bool Report(Missing what, bool missing, const char* text);

    Engine::Handle<Engine::Camera> _camera;
    Engine::Handle<Engine::UiBlock> _block;
    Engine::TweenHandle _shakeTween;
    bool _subscribed = false;
    bool _textMissingLogged = false;
    unsigned _missingLogged = 0;
};

}  // namespace UI
