/*
 * Works out whether an object is active in its hierarchy and passes changes on to components and
 * children. SetActive and OnParentChanged both lead to RefreshActivation, which works from the
 * parent downwards. Attach brings a new component into the same scheme.
 */
#include "Engine/Core/SceneObject.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"

namespace Engine {

SceneObject::SceneObject(Scene& scene, std::string name) : _scene(&scene), _transform(*this) {
    SetName(std::move(name));
}

SceneObject::~SceneObject() = default;

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_object = this;
    raw->SetName(Name());
    _components.push_back(std::move(c));
    Application& app = _scene->App();
    app.RegisterComponent(raw);
    if (_pendingDestroy) raw->_pendingDestroy = true;
    // On an object still being composed the refresh is left out.
    if (_alive) raw->Refresh();
}

void SceneObject::UpdateHierarchyFlag() {
    const Transform* p = _transform.Parent();
    // Reads the parent's cached flag, not its ancestors, so a parent must be updated before its
    // children.
    _activeInHierarchy = _activeSelf && (!p || p->Object()._activeInHierarchy);
}

void SceneObject::RefreshActivation() {
    bool was = _activeInHierarchy;
    UpdateHierarchyFlag();
    // Only the change from active to inactive stops routines, and it does so before any component
    // is refreshed.
    if (was && !_activeInHierarchy) {
        _scene->App().StopRoutines(this);
    }
    if (_alive) {
        // Walk a copy: handlers may add components.
        std::vector<Component*> comps;
        comps.reserve(_components.size());
        for (auto& c : _components) comps.push_back(c.get());
        for (Component* c : comps) c->Refresh();
    }
    // Copied because the handlers run below may change the child list.
    std::vector<Transform*> children = _transform.Children();
    for (Transform* child : children) child->Object().RefreshActivation();
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActivation();
}

void SceneObject::OnParentChanged() {
    RefreshActivation();
}

}  // namespace Engine
