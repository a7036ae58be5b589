/*
 * Draws a progress number on a fill block and can let a reference value drive it. Each new number
 * passes through SetProgress, which stores it and redraws. With a RefValue source, OnEnable
 * subscribes FollowReference to the reference and OnDisable ends the subscription. The icon layout
 * is separate: no other method of the class calls UpdateIconBackground, so it has to be called
 * after Icon changes.
 */
#include "Vostrel/Scripts/UI/VostrelProgressBar.h"

#include <stdexcept>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/UI/ImageBlock.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"

namespace Vostrel::Scripts::UI {

using ReferenceValue::Float01Ref;
using ReferenceValue::FloatRef;
using ReferenceValue::RefValue;

bool VostrelProgressBar::ValidateReference() const {
    RefValue* reference = Reference.Get();
    // A dynamic_cast of a null pointer yields null, so an unset Reference gives false.
    return dynamic_cast<FloatRef*>(reference) || dynamic_cast<Float01Ref*>(reference);
}

void VostrelProgressBar::SetProgress(float progress) {
    _progress = progress;
    Draw();
}

void VostrelProgressBar::OnEnable() {
    if (Source != ProgressSource::RefValue) return;
    if (RefValue* reference = Reference.Get()) {
        reference->OnValueChanged.Add(this, &VostrelProgressBar::FollowReference);
        // Remembered apart from Reference, which is public and may be reassigned while the bar is
        // enabled; OnDisable must unsubscribe from the old object.
        _subscribed = reference;
    }
    // Shows the current value without waiting for a notification; with no Reference, this call
    // logs the error.
    FollowReference();
}

void VostrelProgressBar::OnDisable() {
    if (RefValue* subscribed = _subscribed.Get()) subscribed->OnValueChanged.Remove(this, &VostrelProgressBar::FollowReference);
    _subscribed.Reset();
}

void VostrelProgressBar::FollowReference() {
    RefValue* reference = Reference.Get();
    if (auto* number = dynamic_cast<FloatRef*>(reference)) {
        SetProgress(number->Value());
    } else if (auto* unit = dynamic_cast<Float01Ref*>(reference)) {
        SetProgress(unit->Value());
    } else {
        // Reached for an unset Reference as well as for one of another type; the stored progress
        // stays as it was.
        const std::string name = reference ? reference->Name() : std::string("null");
        Engine::Log::Error("RefValue " + name + " is not a valid type for VostrelProgressBar", &Object());
    }
}

void VostrelProgressBar::Draw() {
    auto* fill = dynamic_cast<Engine::ImageBlock*>(Fill.Get());
    if (!fill) return;
    // A progress of 0.25 gives an angle of -90 or a width of 25 percent; 1.5 gives -360 or 150
    // percent, since only the angle is clamped.
    if (fill->RadialFillEnabled()) {
        // + 0 turns the -0 of an empty bar into 0.
        fill->SetFillAngle(-360.0f * Engine::Math::Clamp01(_progress) + 0.0f);
    } else {
        fill->SetWidth(Engine::Length::Percent(_progress * 100.0f));
    }
}

void VostrelProgressBar::UpdateIconBackground() {
    using Engine::DepthAlignment;
    using Engine::HorizontalAlignment;
    using Engine::VerticalAlignment;
    Engine::UiBlock* icon = IconImage.Get();
    if (icon) icon->Object().SetActive(Icon != IconType::None);

    auto setMargins = [this](Engine::Length left, Engine::Length right) {
        if (Engine::UiBlock* background = Background.Get()) {
            // The margins are read, changed and written back so that the other sides keep their
            // values.
            Engine::UiMargins margins = background->Margins();
            margins.Left = left;
            margins.Right = right;
            background->SetMargins(margins);
        }
    };
    auto alignIcon = [icon](HorizontalAlignment side) {
        if (icon) icon->SetAlignment({side, VerticalAlignment::Center, DepthAlignment::Center});
    };
    switch (Icon) {
        case IconType::None:
            setMargins(Engine::Length::Zero(), Engine::Length::Zero());
            return;
        case IconType::Left:
            setMargins(Engine::Length::Fixed(ICON_MARGIN), Engine::Length::Zero());
            alignIcon(HorizontalAlignment::Left);
            return;
        case IconType::Right:
            setMargins(Engine::Length::Zero(), Engine::Length::Fixed(ICON_MARGIN));
            alignIcon(HorizontalAlignment::Right);
            return;
    }
    // Each enumerator returns above, so only a value outside the enumeration gets here.
    throw std::out_of_range(ICON_TYPE_OUT_OF_RANGE);
}

}  // namespace Vostrel::Scripts::UI
