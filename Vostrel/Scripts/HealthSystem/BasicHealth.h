#pragma once
#include "Vostrel/Scripts/HealthSystem/HealthCore.h"

namespace Vostrel::Scripts::HealthSystem {

// A health that does nothing of its own when it runs out.
class BasicHealth : public HealthCore {
protected:
    void Die() override {}
};

}  // namespace Vostrel::Scripts::HealthSystem
