#pragma once
#include <cstdint>
#include <vector>

#include "Engine/Core/EngineObject.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class SceneObject;

// Position, rotation and scale of a scene object, relative to its parent.
class Transform : public EngineObject {
public:
    explicit Transform(SceneObject& owner) : _owner(&owner) {}
    // Leaves its parent and lets go of its children (a scene torn down whole
    // frees parents before their children).
    ~Transform() override;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *_owner; }

    // Hierarchy
    Transform* Parent() const { return _parent; }
    // keepWorld: keep the world position/rotation/scale (true) or the local ones (false).
    void SetParent(Transform* parent, bool keepWorld = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform* Root();
    bool IsChildOf(const Transform* other) const;  // true for itself too
    Transform* Find(const std::string& childName) const;  // direct children only

    // Local
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    // World
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDeg, bool worldSpace = false);
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());

    // Grows on every write that changes this transform or an ancestor (and on
    // a change of parent), so a reader that kept an old value sees any move in
    // the world. Worked out on read: a write touches only the written transform.
    std::uint64_t Version() const;
    // Grows on every write to this transform itself (and on a change of
    // parent): what a reader that watches every transform of a tree compares.
    std::uint64_t LocalVersion() const { return _version; }
    // Grows whenever any transform gains or loses a child or a child moves
    // among its siblings, in the whole process.
    static std::uint64_t StructureVersion();

    // Told of every write that may move this transform in the world: a write
    // to it or to an ancestor. A transform has at most one watcher (the
    // physics world, for transforms that carry its colliders and bodies); the
    // watcher must clear itself before it goes away.
    class Watcher {
    public:
        virtual void TransformChanged(Transform& transform) = 0;
        // What the watcher works for, by which that owner knows its own watchers.
        virtual const void* Owner() const { return nullptr; }

    protected:
        ~Watcher() = default;
    };
    void SetWatcher(Watcher* watcher);
    Watcher* GetWatcher() const { return _watcher; }

private:
    friend class SceneObject;
    friend class Application;
    void Touch();
    void NotifyWatchers();
    void DetachFromParent();
    // Adds delta to the count of watched transforms of this subtree and of every ancestor.
    void AddWatched(int delta);

    SceneObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale{1, 1, 1};
    std::uint64_t _version = 0;  // own writes; Version() adds the ancestors'
    Watcher* _watcher = nullptr;
    int _watchedInSubtree = 0;  // watched transforms here and below: a write visits only those
};

}  // namespace Engine
