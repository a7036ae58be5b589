#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Vostrel/Scripts/Utilities/VostrelColors.h"

namespace Vostrel::Scripts::UI {

// Hands one base colour down to the colouring components on its object and
// below it (inactive ones included), except those that ignore groups and
// those owned by a nested group, which colours them itself. Applies before
// its first frame and whenever asked.
class UiColorizeGroup : public Engine::Component {
public:
    Engine::Color UiColor = Utilities::VostrelColors::Blue();

    // Rebuilds the nested groups, then copies UiColor into every owned
    // UIColorize (painting it), then into every owned UiColorizeGradient.
    void ApplyColors();
    // The other groups on this object and below it, in hierarchy order.
    void GetChildGroups();
    const std::vector<Engine::Handle<UiColorizeGroup>>& ChildGroups() const { return _children; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    bool OwnedByChildGroup(const Engine::Component& element) const;

    std::vector<Engine::Handle<UiColorizeGroup>> _children;
};

}  // namespace Vostrel::Scripts::UI
