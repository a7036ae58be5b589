#pragma once
#include <cstdint>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// Copies of templates kept for reuse, one pool per application.
//
// Lend gives out an inactive copy of the template when the pool holds one in
// the scene the copy goes to (the parent's, else the active scene), else a
// fresh copy (Application::Copy). The copy is placed (parent, then
// world position and rotation) before it is activated, so its enabled
// handlers already see where it was lent. A reused copy also starts from the
// template's own local scale (colliders follow), whatever it was scaled to
// while it was out. TakeBack deactivates a lent copy at
// once and keeps it for the next lend of its template; an object that is not
// a lent copy is left alone with a warning. Each copy counts its lends: its
// lend generation goes up by one at every lend, so code that must know
// whether a copy is still the one it saw can compare generations. The pool
// holds its copies by handle: copies destroyed with their scene (or by
// anyone) simply drop out of it.
class ObjectPool {
public:
    static constexpr const char* NOT_LENT_WARNING = "ObjectPool: the object given back is not lent out; ignored";
    static constexpr const char* MISSING_COMPONENT_ERROR =
        "ObjectPool: the lent copy has no component of the requested type";

    // At a world position and rotation, under parent (or at the scene root).
    static SceneObject* Lend(const Template& tpl, Vector3 position, Quaternion rotation, SceneObject* parent = nullptr);
    // Under parent (or at the scene root) at the template's own local placement.
    static SceneObject* Lend(const Template& tpl, SceneObject* parent = nullptr);
    // At the scene root, at a world position, turned as the template's own root is.
    static SceneObject* LendAt(const Template& tpl, Vector3 position);

    // The component T on the lent copy's root (null, with an error, when it has none).
    template <class T>
    static T* Lend(const Template& tpl, Vector3 position, Quaternion rotation, SceneObject* parent = nullptr) {
        return ComponentOf<T>(Lend(tpl, position, rotation, parent));
    }
    template <class T>
    static T* Lend(const Template& tpl, SceneObject* parent = nullptr) {
        return ComponentOf<T>(Lend(tpl, parent));
    }

    static void TakeBack(SceneObject* object);

    static bool IsPooled(const SceneObject& object);
    static bool IsLentOut(const SceneObject& object);
    // How many times the copy has been lent (0 for an object the pool does not hold).
    static std::uint32_t LendGeneration(const SceneObject& object);
    // Live copies of a template the pool holds, lent out or waiting.
    static int CopyCount(const Template& tpl);
    static int WaitingCount(const Template& tpl);

private:
    template <class T>
    static T* ComponentOf(SceneObject* object) {
        if (!object) return nullptr;
        T* c = object->GetComponent<T>();
        if (!c) Log::Error(MISSING_COMPONENT_ERROR, object);
        return c;
    }
    enum class Placement { Own, Given, PositionOnly };
    static SceneObject* DoLend(const Template& tpl, Placement placement, Vector3 position, Quaternion rotation,
                               SceneObject* parent);
};

}  // namespace Engine
