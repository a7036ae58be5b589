#pragma once
#include "Engine/Core/Component.h"

namespace Vostrel::Scripts::Utilities {

// Marker: the renderer on this object is left out of every MaterialFx above
// it (its children are not).
class IgnoreMaterialFx : public Engine::Component {
public:
    IgnoreMaterialFx() = default;
    ~IgnoreMaterialFx() override = default;
};

}  // namespace Vostrel::Scripts::Utilities
