#pragma once
#include "Engine/Core/CallbackList.h"
#include "Engine/Core/Component.h"

namespace Vostrel::Scripts::InputHelpers {

// Reports press, hold and release of the primary pointer button, one of them
// per frame at most, while detection is on.
class HoldInput : public Engine::Component {
public:
    Engine::CallbackList<> OnHoldStart;
    Engine::CallbackList<> OnHold;
    Engine::CallbackList<> OnHoldEnd;

    // Stores the flag; switching off also reports a hold end.
    void SetDetectionActive(bool isActive);
    bool IsActive() const { return _isActive; }

protected:
    void OnFrame() override;

private:
    bool _isActive = false;
};

}  // namespace Vostrel::Scripts::InputHelpers
