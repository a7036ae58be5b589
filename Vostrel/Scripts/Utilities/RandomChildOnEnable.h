#pragma once
#include "Engine/Core/Component.h"

namespace Vostrel::Scripts::Utilities {

// Shows one random direct child of its object (and hides the others) each
// time it is enabled; an object without children is left as it is.
class RandomChildOnEnable : public Engine::Component {
public:
    RandomChildOnEnable() = default;
    ~RandomChildOnEnable() override = default;

protected:
    void OnEnable() override;
};

}  // namespace Vostrel::Scripts::Utilities
