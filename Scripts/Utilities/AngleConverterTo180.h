#pragma once
#include "Engine/Core/Component.h"

namespace Utilities {

// Folds angles into -180..180 degrees. Only the static operation is used.
class AngleConverterTo180 : public Engine::Component {
public:
    // 190 gives -170, -190 gives 170, 540 gives 180, 360 and -360 give 0,
    // 180 and -180 stay. A non-finite angle is returned as it is.
    static float ConvertToAngle180(float angle);
};

}  // namespace Utilities
