/*
 * Ties a transform, activity flags and owned components into one object of a scene. Components
 * enter through AddComponent, which builds them and leaves registration to Attach. The search
 * templates match by dynamic_cast, so asking for a base class also finds its subclasses, and they
 * move through the hierarchy by way of the transforms.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/EngineObject.h"
#include "Engine/Core/Transform.h"

namespace Engine {

class Scene;

// An object placed in a scene: name, active flag, layer, transform and an
// ordered list of owned components. Created through Scene::CreateObject.
class SceneObject : public EngineObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Engine::Transform& GetTransform() { return _transform; }
    const Engine::Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    int Layer() const { return _layer; }
    // Keeps the low five bits, so the layer stays within 0 to 31: 32 becomes 0 and 33 becomes 1.
    void SetLayer(int layer) { _layer = layer & 31; }

    bool PendingDestroy() const { return _pendingDestroy; }
    // False while a builder is still composing this object.
    bool IsAlive() const { return _alive; }

    // The returned pointer is not owning; the object keeps the component in its list.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    // With several matches the one attached first wins; returns nullptr when there is none.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    // Components of type T on this object and its descendants, depth-first, own object first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(this, includeInactive, out);
        return out;
    }
    // Gathers the whole subtree before taking the first match, so its cost grows with the subtree
    // and not with how early the match comes.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // Starts with this object itself and climbs to the root, ignoring the active flags.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent()) {
            if (auto* c = t->Object().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    friend class Application;

    template <class T>
    static void CollectInChildren(const SceneObject* o, bool includeInactive, std::vector<T*>& out) {
        // An inactive object ends the descent, so its own components and its whole subtree are
        // left out.
        if (!includeInactive && !o->_activeInHierarchy) return;
        for (const auto& c : o->_components) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (Transform* child : o->_transform.Children()) {
            CollectInChildren<T>(&child->Object(), includeInactive, out);
        }
    }

    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    // Recomputes the hierarchy-active flag of this subtree and runs the handlers it causes.
    void RefreshActivation();
    void UpdateHierarchyFlag();

    Scene* _scene;
    // Declared before the components, so it is destroyed after them and still exists while their
    // destructors run.
    Engine::Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    int _layer = 0;
    bool _activeSelf = true;
    // Cached result of the object's own flag and its parent's; UpdateHierarchyFlag recomputes it.
    bool _activeInHierarchy = true;
    bool _alive = true;
    bool _pendingDestroy = false;
};

}  // namespace Engine
