#pragma once
#include "Engine/Core/Template.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// The look and animation of floating numbers: each copy shows its text in
// TextColor, rises by Rise (in its parent's axes) over Lifetime seconds and
// fades out over the second half of its life, then goes back to the object pool.
// Copies are built by this template (one scene object with a FloatingNumber).
class FloatingNumberTemplate : public Template {
public:
    Color TextColor = Color::White();
    float Lifetime = 1;
    Vector3 Rise{0, 1, 0};
    bool RealTime = false;  // game time unless set

    FloatingNumberTemplate();
};

}  // namespace Engine
