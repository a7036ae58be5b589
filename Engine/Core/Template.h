#pragma once
#include <functional>

#include "Engine/Core/Asset.h"

namespace Engine {

class Scene;
class SceneObject;

// A named builder that composes a fresh object tree and returns its root.
// Copying a template (Application::Copy) runs the builder, places the copy and
// then brings it to life.
class Template : public Asset {
public:
    using Builder = std::function<SceneObject*(Scene&)>;
    Template() = default;
    explicit Template(Builder builder) : Build(std::move(builder)) {}
    Builder Build;
};

}  // namespace Engine
