#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace Vostrel::Scripts::UI {

// Shows a progress on a fill block: as the fill's width (a percentage of its
// parent's width, not clamped) or, when the fill has its radial fill on, as
// the fill's angle (-360 times the progress clamped to 0..1). The progress is
// written from code or follows a FloatRef or Float01Ref.
class VostrelProgressBar : public Engine::Component {
public:
    enum class IconType { None = 0, Left = 1, Right = 2 };
    enum class ProgressSource { Manual = 0, RefValue = 1 };

    IconType Icon = IconType::None;
    ProgressSource Source = ProgressSource::Manual;
    // Followed while Source is RefValue; only a FloatRef or a Float01Ref is accepted.
    Engine::Handle<ReferenceValue::RefValue> Reference;

    float Progress() const { return _progress; }
    // Stores any number and draws it.
    void SetProgress(float progress);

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
