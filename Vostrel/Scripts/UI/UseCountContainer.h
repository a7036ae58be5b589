#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Engine/Core/Transform.h"
#include "Vostrel/Scripts/UI/UseCountIcon.h"

namespace Vostrel::Scripts::UI {

// A row of icons showing how many uses of something remain: the icons below
// the count are full, the rest empty. The count lives in memory only and is
// kept between 0 and MaxCount; a negative MaxCount counts as 0.
class UseCountContainer : public Engine::Component {
public:
    static constexpr const char* NEGATIVE_MAX_COUNT = "UseCountContainer MaxCount must not be negative";
    static constexpr const char* NO_ICON_TEMPLATE = "UseCountContainer has no IconTemplate";
    static constexpr const char* NO_ICON_CONTAINER = "UseCountContainer has no IconContainer";
    static constexpr const char* TEMPLATE_WITHOUT_ICON = "UseCountContainer IconTemplate has no UseCountIcon";

    int MaxCount = 3;
    // Its copies carry a UseCountIcon on their root.
    Engine::Handle<Engine::Template> IconTemplate;
    Engine::Handle<Engine::Transform> IconContainer;

    // Stores MaxCount and rebuilds the icons: the children of IconContainer go
    // at once, MaxCount empty copies of IconTemplate take their place and
    // become the icons. The count is kept.
    void SetMaxCount(int maxCount);
    // Count = MaxCount, shown at once.
    void Fill();
    // Count = remaining (clamped), shown at once.
    void SetRemainingCount(int remaining);
    // One more / one fewer (clamped), shown with animation.
    void AddOne();
    void UseOne();

    int CurrentCount() const { return _currentCount; }
    const std::vector<Engine::Handle<UseCountIcon>>& Icons() const { return _icons; }

protected:
    void OnCreate() override;

private:
    int EffectiveMaxCount() const { return MaxCount < 0 ? 0 : MaxCount; }
    void SetCount(long long count);
    void ShowCount(bool animated);

    int _currentCount = 0;
    std::vector<Engine::Handle<UseCountIcon>> _icons;
};

}  // namespace Vostrel::Scripts::UI
