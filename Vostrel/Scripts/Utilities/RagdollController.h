#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Joint.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Render/Animator.h"

namespace Vostrel::Scripts::Utilities {

// Switches a humanoid character between animation and physics. Off, the
// animator moves the character and the body parts' rigid bodies are
// kinematic with their colliders off; on, the animator stops and the parts
// fall and collide, while the optional main collider of the whole character
// (and the rigid body on its object) is switched the other way.
//
// The part list is prepared with the character (Initialize, SetTotalMass,
// SetGravityActive, SetCollisionDetectionMode, DeleteRagdoll); the game only
// switches the ragdoll and pushes its parts. A part whose rigid body or
// collider is gone is skipped with a logged error; the rest still switch.
class RagdollController : public Engine::Component {
public:
    // The body parts, named and ordered as the humanoid skeleton's bones.
    enum class BoneName {
        Hips = 0,
        LeftUpperLeg = 1,
        LeftLowerLeg = 2,
        RightUpperLeg = 3,
        RightLowerLeg = 4,
        LeftUpperArm = 5,
        LeftLowerArm = 6,
        RightUpperArm = 7,
        RightLowerArm = 8,
        Chest = 9,
        Head = 10,
        LeftFoot = 11,
        RightFoot = 12,
        LeftHand = 13,
        RightHand = 14,
    };
    static constexpr int BONE_COUNT = 15;

    // Each part's share of the total mass; a pair's value is halved between its two sides.
    static constexpr std::array<float, BONE_COUNT> MASS_SHARES{
        0.2f,          // Hips
        0.2f * 0.5f,   // LeftUpperLeg
        0.15f * 0.5f,  // LeftLowerLeg
        0.2f * 0.5f,   // RightUpperLeg
        0.15f * 0.5f,  // RightLowerLeg
        0.08f * 0.5f,  // LeftUpperArm
        0.05f * 0.5f,  // LeftLowerArm
        0.08f * 0.5f,  // RightUpperArm
        0.05f * 0.5f,  // RightLowerArm
        0.2f,          // Chest
        0.05f,         // Head
        0.05f * 0.5f,  // LeftFoot
        0.05f * 0.5f,  // RightFoot
        0.02f * 0.5f,  // LeftHand
        0.02f * 0.5f,  // RightHand
    };

    static constexpr const char* NO_PARTS_MESSAGE = "Parts are null!! Initialize Parts";
    static constexpr const char* NO_ANIMATOR_ERROR = "RagdollController: the character has no animator";
    static constexpr const char* NO_MAIN_COLLIDER_ERROR =
        "RagdollController: HaveMainCollider is set but there is no main collider";
    static constexpr const char* NO_MAIN_RIGIDBODY_ERROR =
        "RagdollController: the main collider's object has no rigid body";
    static constexpr const char* NO_PART_RIGIDBODY_ERROR = "RagdollController: a part has no rigid body; it is skipped";
    static constexpr const char* NO_PART_COLLIDER_ERROR = "RagdollController: a part has no collider; it is skipped";
    static constexpr const char* NO_PART_JOINT_INFO = "RagdollController: a part has no joint to remove";
    static constexpr const char* MISSING_BONE_ERROR = "RagdollController: the skeleton has no bone ";
    static constexpr const char* BONE_OUT_OF_RANGE_ERROR =
        "RagdollController: a part's bone is out of range; no mass is set";
    static constexpr const char* LAYER_MASK_ERROR =
        "RagdollController: the layer mask must hold exactly one layer; no layer is set";

    // One body part, as stored with the component.
    struct Part {
        Engine::Handle<Engine::RigidBody> Rigidbody;
        Engine::Handle<Engine::Collider> Collider;
        Engine::Handle<Engine::Joint> Joint;  // not shown in the editor
        BoneName Bone = BoneName::Hips;
        Engine::Handle<Engine::Transform> Transform;
        Engine::Handle<Engine::SceneObject> SceneObject;
    };

    static std::string_view NameOf(BoneName bone);

    // The state last set by SetRagdoll.
    bool IsRagdolled = false;
    bool HaveMainCollider = false;
    Engine::Handle<Engine::Collider> MainCollider;
    std::vector<Part> Parts;
    bool ActiveRagdollOnAwake = false;
    // Invoked on every switch-on, also when the ragdoll was already on.
    Engine::ResponseList OnCharacterRagdolled;

    // Every step runs on every call, whatever IsRagdolled says.
    void SetRagdoll(bool activate);
    // One push per part of the bone, in list order.
    void AddForce(BoneName boneName, Engine::Vector3 forceVector, Engine::ForceMode forceMode);
    // One push per part for every time its bone is listed.
    void AddForce(const std::vector<BoneName>& boneNames, Engine::Vector3 forceVector, Engine::ForceMode forceMode);
    void AddForceToAllParts(Engine::Vector3 forceVector, Engine::ForceMode forceMode);
    // The sum of the parts' masses.
    float GetTotalMass() const;
    // The last part of the bone; an empty part (not added to the list) when there is none.
    Part GetBodyPart(BoneName bone) const;
    // The list itself, not a copy.
    std::vector<Part>& GetAllBodyPart() { return Parts; }
    // Puts every part's object on the one layer the mask holds. A mask with no
    // layer or with several is refused with a logged error and changes nothing.
    void SetPartLayer(std::uint32_t layer);

    // Preparing the character (no caller while the game runs).

    // Rebuilds Parts from the animator's skeleton, one part per bone in the
    // order of BoneName. A bone the skeleton lacks is left out with a logged
    // error; without an animator nothing changes.
    void Initialize();
    // Removes every part's collider, joint and rigid body at once and empties
    // the list; an empty list only logs for the editor.
    void DeleteRagdoll();
    void SetCollisionDetectionMode(Engine::CollisionDetectionMode mode);
    void SetGravityActive(bool value);
    // Gives each part its share of totalWeight. A part whose bone lies
    // outside the enumeration refuses the whole call before any mass is written.
    void SetTotalMass(float totalWeight);

protected:
    void OnCreate() override;

private:
    void SetCollidersActive(bool activate);
    void InitializeParts();
    Part GetPart(Engine::HumanBone bone) const;
    Engine::Animator* TakeAnimator();
    Engine::RigidBody* TakeMainRigidbody();
    // The part's rigid body or collider; null (with a logged error) when it is gone.
    Engine::RigidBody* BodyOf(const Part& part) const;
    Engine::Collider* ColliderOf(const Part& part) const;

    Engine::Handle<Engine::Animator> _animator;
    Engine::Handle<Engine::RigidBody> _mainRigidbody;
};

}  // namespace Vostrel::Scripts::Utilities
