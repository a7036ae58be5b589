#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/UI/UiBlock.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace Vostrel::Scripts::UI {

// Shows a progress on a fill block: as the fill's width (a percentage of its
// parent's width, not clamped) or, when the fill has its radial fill on, as
// the fill's angle (-360 times the progress clamped to 0..1). The progress is
// written from code or follows a FloatRef or Float01Ref. A fill that is not
// a 2-D (image) block draws nothing; the progress is still stored.
class VostrelProgressBar : public Engine::Component {
public:
    enum class IconType { None = 0, Left = 1, Right = 2 };
    enum class ProgressSource { Manual = 0, RefValue = 1 };

    IconType Icon = IconType::None;
    ProgressSource Source = ProgressSource::Manual;
    // Followed while Source is RefValue; only a FloatRef or a Float01Ref is accepted.
    Engine::Handle<ReferenceValue::RefValue> Reference;
    Engine::Handle<Engine::UiBlock> Fill;
    // Its left or right margin makes room for the icon.
    Engine::Handle<Engine::UiBlock> Background;
    Engine::Handle<Engine::UiBlock> IconImage;

    static constexpr float ICON_MARGIN = -80;
    static constexpr const char* ICON_TYPE_OUT_OF_RANGE = "VostrelProgressBar IconType value out of range";

    float Progress() const { return _progress; }
    // Stores any number and draws it.
    void SetProgress(float progress);

    // Shows the icon exactly when Icon is not None and makes room for it on
    // its side: a fixed margin of ICON_MARGIN on that side of Background, zero
    // on the other, and the icon aligned to that side. An Icon outside the
    // enumeration throws std::out_of_range (after the icon's visibility was
    // set), which the calling dispatch point logs.
    void UpdateIconBackground();

    // True exactly when Reference is set and is a FloatRef or a Float01Ref.
    bool ValidateReference() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FollowReference();
    void Draw();

    float _progress = 0;
    Engine::Handle<ReferenceValue::RefValue> _subscribed;
};

}  // namespace Vostrel::Scripts::UI
