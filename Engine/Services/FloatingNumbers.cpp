/*
 * Borrows a pooled copy at the given position and starts its showing; the number overload only
 * formats its value and passes it to the text one.
 */
#include "Engine/Services/FloatingNumbers.h"

#include "Engine/Math/NumberFormat.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Services/FloatingNumber.h"
#include "Engine/Services/FloatingNumberTemplate.h"

namespace Engine {

FloatingNumber* FloatingNumbers::Spawn(FloatingNumberTemplate& look, Vector3 position, std::string text,
                                       std::optional<Color> color) {
    FloatingNumber* n = ObjectPool::Lend<FloatingNumber>(look, position, Quaternion::Identity());
    // Without a copy from the pool nothing is shown, so callers must expect null.
    if (!n) return nullptr;
    n->Show(look, std::move(text), color.value_or(look.TextColor));
    return n;
}

FloatingNumber* FloatingNumbers::Spawn(FloatingNumberTemplate& look, Vector3 position, float number,
                                       std::optional<Color> color) {
    return Spawn(look, position, FormatNumber(number), color);
}

std::string FloatingNumbers::FormatNumber(float number) {
    // For example, 3 gives "3", while 2.5 gives "2.5" or "2,5" depending on the culture.
    return NumberFormat::Pattern(number, "0.##", Culture::Current());
}

}  // namespace Engine
