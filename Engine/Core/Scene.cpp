/*
 * Owns a scene's objects and keeps the application informed about them. CreateObject stores the
 * new object, announces it and then parents it, while the lookups walk the same vector and so
 * follow its order. Take and Put move ownership of an object out of a scene and into one without
 * destroying it.
 */
#include "Engine/Core/Scene.h"

#include <algorithm>

#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"

namespace Engine {

Scene::Scene(Application& app, int buildIndex, std::string name)
    : _app(&app), _buildIndex(buildIndex), _name(std::move(name)) {}

Scene::~Scene() {
    // Children before parents is not needed: transforms only hold raw links
    // among objects of this scene, and all of them go together.
    for (auto& o : _objects) {
        // Must come before the clear below, while the component pointers are still valid.
        for (auto& c : o->_components) _app->UnregisterComponent(c.get());
    }
    _objects.clear();
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    auto o = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = o.get();
    _objects.push_back(std::move(o));
    _app->ObjectCreated(raw);
    if (parent) {
        raw->_transform.SetParent(&parent->GetTransform(), false);
    }
    return raw;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : _objects) {
        if (!o->GetTransform().Parent()) out.push_back(o.get());
    }
    return out;
}

SceneObject* Scene::FindObject(const std::string& name) const {
    for (const auto& o : _objects) {
        if (o->Name() == name) return o.get();
    }
    return nullptr;
}

// Returns nullptr when this scene doesn't own the object; otherwise the remaining objects keep
// their order.
std::unique_ptr<SceneObject> Scene::Take(SceneObject* o) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](const auto& p) { return p.get() == o; });
    if (it == _objects.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    _objects.erase(it);
    return out;
}

void Scene::Put(std::unique_ptr<SceneObject> o) {
    // The back pointer must follow the ownership, since GetScene and component registration go
    // through it.
    o->_scene = this;
    _objects.push_back(std::move(o));
}

}  // namespace Engine
