/*
 * Draws one index on every enabling and activates the direct child that stands at it, deactivating
 * the others.
 */
#include "Vostrel/Scripts/Utilities/RandomChildOnEnable.h"

#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"

namespace Vostrel::Scripts::Utilities {

void RandomChildOnEnable::OnEnable() {
    const std::vector<Engine::Transform*> children = GetTransform().Children();
    if (children.empty()) return;
    const int chosen = Engine::Random::Range(0, static_cast<int>(children.size()));
    // Switching a child can run other components' code, so the children are held by handles and
    // one that is gone is skipped.
    std::vector<Engine::Handle<Engine::Transform>> handles(children.begin(), children.end());
    for (const auto& h : handles) {
        if (Engine::Transform* child = h.Get()) child->Object().SetActive(child->SiblingIndex() == chosen);
    }
}

}  // namespace Vostrel::Scripts::Utilities
