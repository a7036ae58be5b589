/*
 * Erasing the owning pointer frees the asset; null or an unregistered pointer matches nothing.
 */
#include "Engine/Core/AssetRegistry.h"

#include <algorithm>

namespace Engine {

void AssetRegistry::Destroy(Asset* asset) {
    auto it = std::find_if(_assets.begin(), _assets.end(), [&](const auto& a) { return a.get() == asset; });
    if (it != _assets.end()) _assets.erase(it);
}

}  // namespace Engine
