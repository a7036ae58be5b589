/*
 * Sets the builder that makes a scene object with a FloatingNumber on it, reading the template's
 * name at each build, not at construction.
 */
#include "Engine/Services/FloatingNumberTemplate.h"

#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Services/FloatingNumber.h"

namespace Engine {

FloatingNumberTemplate::FloatingNumberTemplate() {
    Build = [this](Scene& scene) {
        SceneObject* o = scene.CreateObject(Name().empty() ? "FloatingNumber" : Name());
        o->AddComponent<FloatingNumber>();
        return o;
    };
}

}  // namespace Engine
