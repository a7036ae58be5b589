#pragma once
#include <optional>
#include <string>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class FloatingNumber;
class FloatingNumberTemplate;

// Shows short texts that rise, fade and go away by themselves. Copies come
// from the object pool (at the scene root, no rotation) and go back to it at
// the end of their life; a copy destroyed with its scene simply drops out of
// the pool.
class FloatingNumbers {
public:
    // In the template's colour unless `color` is given. Returns the copy shown.
    static FloatingNumber* Spawn(FloatingNumberTemplate& look, Vector3 position, std::string text,
                                 std::optional<Color> color = std::nullopt);
    // The number as text: up to two decimals, none when they are zero, in the current culture.
    static FloatingNumber* Spawn(FloatingNumberTemplate& look, Vector3 position, float number,
                                 std::optional<Color> color = std::nullopt);
    static std::string FormatNumber(float number);
};

}  // namespace Engine
