/*
 * Builds a fifteen-bone character from a fixed table, for tests that need a ragdoll. Each bone
 * becomes a scene object with a kinematic body and a disabled box collider, and every bone but the
 * hips gets a joint to its parent's body. The hands carry their collider on a child object, so
 * ColliderOf has two places to look.
 */
#include "Support/HumanoidRig.h"

#include <algorithm>
#include <string>

namespace TestSupport {

using Engine::HumanBone;
using Engine::Vector3;

namespace {

// One row of the skeleton table. Position is measured from the character's origin, not from the
// parent bone.
struct BoneLayout {
    HumanBone Bone;
    const char* Name;
    int Parent;  // index into the table, -1 for the root
    Vector3 Position;
    Vector3 Size;
    // When set, the collider sits on a child named after the bone plus "Collider" rather than on
    // the bone itself.
    bool ColliderOnChild;
};

// Parents come before their children.
constexpr BoneLayout BONES[] = {
    {HumanBone::Hips, "Hips", -1, {0, 1.0f, 0}, {0.3f, 0.2f, 0.2f}, false},
    {HumanBone::Chest, "Chest", 0, {0, 1.3f, 0}, {0.34f, 0.35f, 0.2f}, false},
    {HumanBone::Head, "Head", 1, {0, 1.65f, 0}, {0.2f, 0.2f, 0.2f}, false},
    {HumanBone::LeftUpperLeg, "LeftUpperLeg", 0, {-0.1f, 0.75f, 0}, {0.12f, 0.4f, 0.12f}, false},
    {HumanBone::LeftLowerLeg, "LeftLowerLeg", 3, {-0.1f, 0.35f, 0}, {0.12f, 0.4f, 0.12f}, false},
    {HumanBone::LeftFoot, "LeftFoot", 4, {-0.1f, 0.1f, 0.05f}, {0.1f, 0.08f, 0.2f}, false},
    {HumanBone::RightUpperLeg, "RightUpperLeg", 0, {0.1f, 0.75f, 0}, {0.12f, 0.4f, 0.12f}, false},
    {HumanBone::RightLowerLeg, "RightLowerLeg", 6, {0.1f, 0.35f, 0}, {0.12f, 0.4f, 0.12f}, false},
    {HumanBone::RightFoot, "RightFoot", 7, {0.1f, 0.1f, 0.05f}, {0.1f, 0.08f, 0.2f}, false},
    {HumanBone::LeftUpperArm, "LeftUpperArm", 1, {-0.3f, 1.35f, 0}, {0.25f, 0.1f, 0.1f}, false},
    {HumanBone::LeftLowerArm, "LeftLowerArm", 9, {-0.55f, 1.35f, 0}, {0.25f, 0.1f, 0.1f}, false},
    {HumanBone::LeftHand, "LeftHand", 10, {-0.75f, 1.35f, 0}, {0.1f, 0.1f, 0.1f}, true},
    {HumanBone::RightUpperArm, "RightUpperArm", 1, {0.3f, 1.35f, 0}, {0.25f, 0.1f, 0.1f}, false},
    {HumanBone::RightLowerArm, "RightLowerArm", 12, {0.55f, 1.35f, 0}, {0.25f, 0.1f, 0.1f}, false},
    {HumanBone::RightHand, "RightHand", 13, {0.75f, 1.35f, 0}, {0.1f, 0.1f, 0.1f}, true},
};

}  // namespace

// The bone's object is used directly here and in the other look-ups, so the bone must be one that
// the rig holds.
Engine::RigidBody* HumanoidRig::Body(HumanBone bone) const {
    return Bone(bone)->GetComponent<Engine::RigidBody>();
}

Engine::Collider* HumanoidRig::ColliderOf(HumanBone bone) const {
    Engine::SceneObject* o = Bone(bone);
    if (auto* c = o->GetComponent<Engine::Collider>()) return c;
    // For the left hand this looks for "LeftHandCollider", the name BuildHumanoidRig gives the
    // holder. The two must change together. Without such a child the result is null.
    Engine::Transform* child = o->GetTransform().Find(o->Name() + "Collider");
    return child ? child->Object().GetComponent<Engine::Collider>() : nullptr;
}

Engine::CharacterJoint* HumanoidRig::JointOf(HumanBone bone) const {
    return Bone(bone)->GetComponent<Engine::CharacterJoint>();
}

HumanoidRig BuildHumanoidRig(Engine::Scene& scene, const HumanoidRigOptions& options) {
    HumanoidRig rig;
    rig.Root = scene.CreateObject("Character");
    rig.Root->GetTransform().SetPosition(options.Position);
    rig.Anim = rig.Root->AddComponent<Engine::Animator>();
    // Without this option the root has neither collider nor body, and only the bones have physics
    // parts.
    if (options.MainCollider) {
        rig.Main = rig.Root->AddComponent<Engine::BoxCollider>(Vector3{0.5f, 1.8f, 0.3f}, Vector3{0, 0.9f, 0});
        rig.MainBody = rig.Root->AddComponent<Engine::RigidBody>();
    }
    std::array<Engine::SceneObject*, std::size(BONES)> built{};
    for (std::size_t i = 0; i < std::size(BONES); ++i) {
        const BoneLayout& layout = BONES[i];
        // The parent is read from the objects already built, which is why table order matters: a
        // child listed first would get a null parent.
        Engine::SceneObject* parent = layout.Parent < 0 ? rig.Root : built[static_cast<std::size_t>(layout.Parent)];
        Engine::SceneObject* o = scene.CreateObject(layout.Name, parent);
        o->GetTransform().SetPosition(options.Position + layout.Position);
        built[i] = o;
        // Two indexes are in use: built follows the table row, while rig.Bones follows the enum
        // value.
        rig.Bones[static_cast<std::size_t>(layout.Bone)] = o;

        auto* body = o->AddComponent<Engine::RigidBody>();
        body->SetMass(HumanoidRig::BONE_MASS);
        // Bodies start kinematic and colliders disabled, so the bones stay out of the simulation
        // until a test switches them over.
        body->SetKinematic(true);
        Engine::Collider* collider = nullptr;
        if (layout.ColliderOnChild) {
            // This extra child comes before the holder, so code that simply takes a hand's first
            // child does not get the collider.
            scene.CreateObject("Fingers", o);
            Engine::SceneObject* holder = scene.CreateObject(std::string(layout.Name) + "Collider", o);
            holder->GetTransform().SetPosition(options.Position + layout.Position);
            collider = holder->AddComponent<Engine::BoxCollider>(layout.Size);
        } else {
            collider = o->AddComponent<Engine::BoxCollider>(layout.Size);
        }
        collider->SetEnabled(false);
        if (layout.Parent >= 0) {
            const BoneLayout& up = BONES[static_cast<std::size_t>(layout.Parent)];
            auto* joint = o->AddComponent<Engine::CharacterJoint>();
            // Half the offset to the parent puts the anchor midway between the two bones. For the
            // chest at height 1.3 and the hips at 1.0 it is -0.15 in y.
            joint->Anchor = (up.Position - layout.Position) * 0.5f;
            joint->ConnectedBody = built[static_cast<std::size_t>(layout.Parent)]->GetComponent<Engine::RigidBody>();
        }
        const auto& unmapped = options.Unmapped;
        // An unmapped bone is still built and stored in the rig; only the animator is not told
        // about it.
        if (std::find(unmapped.begin(), unmapped.end(), layout.Bone) == unmapped.end()) {
            rig.Anim->SetBoneTransform(layout.Bone, &o->GetTransform());
        }
    }
    return rig;
}

}  // namespace TestSupport
