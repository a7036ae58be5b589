#pragma once
// A small humanoid for ragdoll tests: a root object "Character" with an
// animator whose bone table maps the fifteen humanoid bones to bone objects
// under it. Every bone object has a rigid body and a box collider, and every
// bone but the hips a character joint tied to its parent bone's body. The
// hands carry their collider on a child named after the hand
// ("LeftHandCollider"), behind a first child "Fingers" that has none.
//
// Pose (root at the origin, standing on y = 0, facing +z, arms spread along
// x): hips at y 1, chest 1.3, head 1.65; legs at x = -/+0.1 with the knees at
// 0.35 and the feet at 0.1; arms at y 1.35 with the elbows at x -/+0.55 and
// the hands at -/+0.75. No two boxes overlap unless a joint ties them.
//
// The stored state is the animated one: bone bodies kinematic, bone colliders
// off, the optional main collider (a box round the whole body, with a dynamic
// rigid body on the root) on.
//
// Free of the test framework, so a benchmark can build the same character.
#include <array>
#include <vector>

#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CharacterJoint.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Render/Animator.h"

namespace TestSupport {

struct HumanoidRigOptions {
    Engine::Vector3 Position{0, 0, 0};
    bool MainCollider = false;
    // Bones whose objects are built but left out of the animator's table.
    std::vector<Engine::HumanBone> Unmapped;
};

struct HumanoidRig {
    static constexpr float BONE_MASS = 1.0f;

    Engine::SceneObject* Root = nullptr;
    Engine::Animator* Anim = nullptr;
    Engine::BoxCollider* Main = nullptr;  // with MainCollider only
    Engine::RigidBody* MainBody = nullptr;
    std::array<Engine::SceneObject*, Engine::HUMAN_BONE_COUNT> Bones{};

    Engine::SceneObject* Bone(Engine::HumanBone bone) const { return Bones[static_cast<std::size_t>(bone)]; }
    Engine::RigidBody* Body(Engine::HumanBone bone) const;
    // The bone's collider: on its object, or for a hand on its collider child.
    Engine::Collider* ColliderOf(Engine::HumanBone bone) const;
    Engine::CharacterJoint* JointOf(Engine::HumanBone bone) const;
};

// Builds the character in `scene` (inside a scene builder or at run time).
HumanoidRig BuildHumanoidRig(Engine::Scene& scene, const HumanoidRigOptions& options = {});

}  // namespace TestSupport
