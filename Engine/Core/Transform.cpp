/*
 * Keeps a tree of transforms in which local placement is stored and world placement is worked out
 * on each read by walking up the parents. Setters that take world values convert them through the
 * parent and end in the local ones, which drop a write of equal values and otherwise call Touch.
 * Touch raises the version that readers poll and tells the watchers at or below the written
 * transform. Hierarchy edits also keep the parent's child list, the watched counts of the
 * ancestors and the process-wide structure version in step.
 */
#include "Engine/Core/Transform.h"

#include <algorithm>

#include "Engine/Core/SceneObject.h"

namespace Engine {
namespace {
// A zero scale gives 0 instead of infinity, so an axis flattened by scale maps back to 0.
float SafeInv(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }

std::uint64_t g_structureVersion = 0;

// Bitwise-equal components: a NaN written over a NaN still counts as a write,
// and -0 differs from +0 only in ways no reader sees, so it counts as the same.
bool Same(float a, float b) { return a == b; }
bool Same(Vector3 a, Vector3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
bool Same(Quaternion a, Quaternion b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w); }
}  // namespace

std::uint64_t Transform::StructureVersion() { return g_structureVersion; }

Transform::~Transform() {
    if (!_children.empty()) ++g_structureVersion;
    for (Transform* c : _children) c->_parent = nullptr;
    // The watched count still includes the former children here, so the detach below takes the
    // whole subtree's share off the ancestors.
    _children.clear();
    DetachFromParent();
}

void Transform::Touch() {
    ++_version;
    if (_watchedInSubtree > 0) NotifyWatchers();
}

void Transform::NotifyWatchers() {
    // Parents are told before their children. The loop below walks the live child list, so a
    // watcher must not add or remove children from inside TransformChanged.
    if (_watcher) _watcher->TransformChanged(*this);
    for (Transform* c : _children) {
        if (c->_watchedInSubtree > 0) c->NotifyWatchers();
    }
}

std::uint64_t Transform::Version() const {
    std::uint64_t v = 0;
    for (const Transform* t = this; t; t = t->_parent) v += t->_version;
    return v;
}

void Transform::SetWatcher(Watcher* watcher) {
    const int before = _watcher ? 1 : 0;
    const int after = watcher ? 1 : 0;
    _watcher = watcher;
    // Swapping one watcher for another leaves the counts alone; only going from none to one or
    // back changes them.
    if (after != before) AddWatched(after - before);
}

void Transform::AddWatched(int delta) {
    for (Transform* t = this; t; t = t->_parent) t->_watchedInSubtree += delta;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    auto& sib = _parent->_children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& sib = _parent->_children;
    // Erasing first makes the index count among the other siblings: in A, B, C, moving A to 2
    // leaves B, C and gives B, C, A. An index of 9 is clamped to 2 and ends the same.
    sib.erase(std::find(sib.begin(), sib.end(), this));
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    ++g_structureVersion;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == other) return true;
    }
    return false;
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : _children) {
        if (c->Object().Name() == childName) return c;
    }
    return nullptr;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    // Readers compare versions: the version read under the new parent must
    // never fall back to one read under the old, so this keeps the old
    // ancestors' share.
    _version += _parent->Version() + 1;
    if (_watchedInSubtree > 0) _parent->AddWatched(-_watchedInSubtree);
    auto& sib = _parent->_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    _parent = nullptr;
    ++g_structureVersion;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // The world values must be read before the detach, while the old parent chain is still there
    // to walk.
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();
    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        ++g_structureVersion;
        if (_watchedInSubtree > 0) parent->AddWatched(_watchedInSubtree);
    }
    if (keepWorld) {
        _localPosition = parent ? parent->InverseTransformPoint(wp) : wp;
        _localRotation = parent ? Quaternion::Inverse(parent->Rotation()) * wr : wr;
        Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        // A world scale of 2 under a parent scale of 4 is stored as 0.5.
        _localScale = {ws.x * SafeInv(ps.x), ws.y * SafeInv(ps.y), ws.z * SafeInv(ps.z)};
    }
    Touch();
    _owner->OnParentChanged();
}

// A write of the value a transform already holds changes nothing and tells no one.
void Transform::SetLocalPosition(Vector3 p) {
    if (Same(p, _localPosition)) return;
    _localPosition = p;
    Touch();
}

void Transform::SetLocalRotation(Quaternion q) {
    // Normalised before the comparison, so that it is compared in the form in which it is stored.
    q = Quaternion::Normalize(q);
    if (Same(q, _localRotation)) return;
    _localRotation = q;
    Touch();
}

void Transform::SetLocalScale(Vector3 s) {
    if (Same(s, _localScale)) return;
    _localScale = s;
    Touch();
}

Vector3 Transform::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }

Quaternion Transform::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    const Vector3 position = _parent ? _parent->InverseTransformPoint(p) : p;
    const Quaternion rotation = Quaternion::Normalize(_parent ? Quaternion::Inverse(_parent->Rotation()) * q : q);
    // Both values are compared and stored together, so watchers hear of one change and never see
    // the new position with the old rotation.
    if (Same(position, _localPosition) && Same(rotation, _localRotation)) return;
    _localPosition = position;
    _localRotation = rotation;
    Touch();
}

Vector3 Transform::LossyScale() const {
    // Multiplies scales axis by axis and ignores rotations, so the skew of a rotated child under
    // an unevenly scaled parent is not represented.
    return _parent ? Vector3::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then position: with scale 2, no rotation and x position 1, a local x
    // of 3 becomes 7.
    Vector3 q = _localPosition + _localRotation * Vector3::Scale(_localScale, local);
    return _parent ? _parent->TransformPoint(q) : q;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the outermost ancestor first, then position, rotation and scale here: 7 becomes 6,
    // then 3.
    Vector3 q = _parent ? _parent->InverseTransformPoint(world) : world;
    Vector3 r = Quaternion::Inverse(_localRotation) * (q - _localPosition);
    return {r.x * SafeInv(_localScale.x), r.y * SafeInv(_localScale.y), r.z * SafeInv(_localScale.z)};
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    // A local delta is rotated but not scaled, so its length is in world units either way.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDeg, bool worldSpace) {
    Quaternion r = Quaternion::Euler(eulerDeg);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes; on the right, as below, about the
        // transform's own axes.
        SetRotation(r * Rotation());
    } else {
        SetLocalRotation(_localRotation * r);
    }
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    Vector3 d = worldTarget - Position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is kept.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

}  // namespace Engine
