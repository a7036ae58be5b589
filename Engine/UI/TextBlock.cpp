/*
 * Stores only finite, positive font sizes; infinity also becomes 0.
 */
#include "Engine/UI/TextBlock.h"

#include <cmath>

namespace Engine {

void TextBlock::SetFontSize(float size) { _fontSize = std::isfinite(size) && size > 0 ? size : 0.0f; }

}  // namespace Engine
