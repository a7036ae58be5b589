/*
 * Switches a character between animation and physics. Initialize fills Parts by walking the
 * skeleton's bones through the animator; the methods for ragdoll state, forces, layers, gravity
 * and mass then loop over that list. SetRagdoll turns the animator off as the part bodies are
 * released, and back on as they are held. The main collider and its rigidbody, used when
 * HaveMainCollider is set, are switched the opposite way to the parts. BodyOf and ColliderOf log a
 * missing component and return null, so a loop skips it and carries on.
 */
#include "Vostrel/Scripts/Utilities/RagdollController.h"

#include <bit>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Vostrel/Scripts/Utilities/EditorDebug.h"

namespace Vostrel::Scripts::Utilities {

namespace {

// Indexed by bone number, so the order must follow BoneName; NameOf and the missing-bone message
// both read from it.
constexpr std::array<std::string_view, RagdollController::BONE_COUNT> BONE_NAMES{
    "Hips",          "LeftUpperLeg",  "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg",
    "LeftUpperArm",  "LeftLowerArm",  "RightUpperArm", "RightLowerArm", "Chest",
    "Head",          "LeftFoot",      "RightFoot",    "LeftHand",      "RightHand",
};

// The parts follow the skeleton's bones one for one, in the same order.
static_assert(RagdollController::BONE_COUNT == Engine::HUMAN_BONE_COUNT);
// InitializeParts and GetPart cast between the two enums by number. These checks on a middle and
// the last entry stop the build if the orders drift apart there, which would tie parts to the
// wrong bones.
static_assert(static_cast<int>(RagdollController::BoneName::Chest) == static_cast<int>(Engine::HumanBone::Chest));
static_assert(static_cast<int>(RagdollController::BoneName::RightHand) ==
              static_cast<int>(Engine::HumanBone::RightHand));

bool InRange(RagdollController::BoneName bone) {
    const int i = static_cast<int>(bone);
    return i >= 0 && i < RagdollController::BONE_COUNT;
}

}  // namespace

std::string_view RagdollController::NameOf(BoneName bone) {
    // A value outside the enum gives "?" instead of reading past the table.
    return InRange(bone) ? BONE_NAMES[static_cast<std::size_t>(bone)] : std::string_view("?");
}

void RagdollController::OnCreate() {
    _animator = Object().GetComponent<Engine::Animator>();
    if (!_animator) Engine::Log::Error(NO_ANIMATOR_ERROR, &Object());
    // Called for its side effects: it stores the main rigidbody and reports a missing one at
    // creation rather than at the first switch.
    if (HaveMainCollider) TakeMainRigidbody();
    if (ActiveRagdollOnAwake) SetRagdoll(true);
}

Engine::Animator* RagdollController::TakeAnimator() {
    // Looked up again as long as none is held, so an animator added later is found and Initialize
    // also works before OnCreate has run.
    if (!_animator) _animator = Object().GetComponent<Engine::Animator>();
    return _animator.Get();
}

Engine::RigidBody* RagdollController::TakeMainRigidbody() {
    // A body that was found is kept. A failed lookup is not remembered, so the next call searches,
    // and logs, again.
    if (_mainRigidbody) return _mainRigidbody.Get();
    Engine::Collider* main = MainCollider.Get();
    if (!main) {
        Engine::Log::Error(NO_MAIN_COLLIDER_ERROR, &Object());
        return nullptr;
    }
    _mainRigidbody = main->Object().GetComponent<Engine::RigidBody>();
    if (!_mainRigidbody) Engine::Log::Error(NO_MAIN_RIGIDBODY_ERROR, &main->Object());
    return _mainRigidbody.Get();
}

Engine::RigidBody* RagdollController::BodyOf(const Part& part) const {
    Engine::RigidBody* body = part.Rigidbody.Get();
    if (!body) {
        // The log entry points at the part's own object while that exists, otherwise at this
        // component's object.
        const Engine::SceneObject* where = part.SceneObject ? part.SceneObject.Get() : &Object();
        Engine::Log::Error(NO_PART_RIGIDBODY_ERROR, where);
    }
    return body;
}

Engine::Collider* RagdollController::ColliderOf(const Part& part) const {
    Engine::Collider* collider = part.Collider.Get();
    if (!collider) {
        const Engine::SceneObject* where = part.SceneObject ? part.SceneObject.Get() : &Object();
        Engine::Log::Error(NO_PART_COLLIDER_ERROR, where);
    }
    return collider;
}

void RagdollController::SetRagdoll(bool activate) {
    if (Engine::Animator* animator = TakeAnimator()) {
        animator->SetEnabled(!activate);
    } else {
        Engine::Log::Error(NO_ANIMATOR_ERROR, &Object());
    }
    for (const Part& part : Parts) {
        // Activating makes the part bodies non-kinematic, so forces and gravity can move them;
        // deactivating makes them kinematic again.
        if (Engine::RigidBody* body = BodyOf(part)) body->SetKinematic(!activate);
    }
    if (HaveMainCollider) {
        // The main body goes the other way: it turns kinematic while the parts are simulated, so
        // physics does not move it as well.
        if (Engine::RigidBody* main = TakeMainRigidbody()) main->SetKinematic(activate);
        if (Engine::Collider* collider = MainCollider.Get()) collider->SetEnabled(!activate);
    }
    SetCollidersActive(activate);
    // Raised on every activating call, even if the ragdoll is already active, and before
    // IsRagdolled is set: during a first activation a listener still reads the old value.
    if (activate) OnCharacterRagdolled.Invoke();
    IsRagdolled = activate;
}

void RagdollController::SetCollidersActive(bool activate) {
    if (HaveMainCollider) {
        if (Engine::Collider* collider = MainCollider.Get()) collider->SetEnabled(!activate);
    }
    for (const Part& part : Parts) {
        if (Engine::Collider* collider = ColliderOf(part)) collider->SetEnabled(activate);
    }
}

void RagdollController::AddForce(BoneName boneName, Engine::Vector3 forceVector, Engine::ForceMode forceMode) {
    // There is no early exit, so if several parts carry the same bone, each of them gets the
    // force.
    for (const Part& part : Parts) {
        if (part.Bone != boneName) continue;
        if (Engine::RigidBody* body = BodyOf(part)) body->AddForce(forceVector, forceMode);
    }
}

void RagdollController::AddForce(const std::vector<BoneName>& boneNames, Engine::Vector3 forceVector,
                                 Engine::ForceMode forceMode) {
    for (const Part& part : Parts) {
        // A bone listed twice pushes its part twice, and a listed bone without a part is passed
        // over silently.
        for (BoneName bone : boneNames) {
            if (bone != part.Bone) continue;
            if (Engine::RigidBody* body = BodyOf(part)) body->AddForce(forceVector, forceMode);
        }
    }
}

void RagdollController::AddForceToAllParts(Engine::Vector3 forceVector, Engine::ForceMode forceMode) {
    for (const Part& part : Parts) {
        if (Engine::RigidBody* body = BodyOf(part)) body->AddForce(forceVector, forceMode);
    }
}

float RagdollController::GetTotalMass() const {
    float total = 0;
    for (const Part& part : Parts) {
        // A part without a body is logged and adds nothing; an empty list gives 0.
        if (Engine::RigidBody* body = BodyOf(part)) total += body->Mass();
    }
    return total;
}

RagdollController::Part RagdollController::GetBodyPart(BoneName bone) const {
    // Searched from the end, so the last of several parts with the same bone wins. The caller gets
    // a copy, or a default Part when there is no match.
    for (auto it = Parts.rbegin(); it != Parts.rend(); ++it) {
        if (it->Bone == bone) return *it;
    }
    return Part{};
}

void RagdollController::SetPartLayer(std::uint32_t layer) {
    // The argument is a mask that must have exactly one bit set. 0 and masks of several layers are
    // refused, as they name no single layer.
    if (std::popcount(layer) != 1) {
        Engine::Log::Error(LAYER_MASK_ERROR, &Object());
        return;
    }
    // Turns the mask into the number of its bit: 256 has only bit 8 set and gives layer 8.
    const int number = std::countr_zero(layer);
    for (const Part& part : Parts) {
        if (Engine::SceneObject* o = part.SceneObject.Get()) o->SetLayer(number);
    }
}

void RagdollController::Initialize() {
    // This call also fills _animator, which InitializeParts and GetPart then use without a check
    // of their own.
    if (!TakeAnimator()) {
        Engine::Log::Error(NO_ANIMATOR_ERROR, &Object());
        return;
    }
    InitializeParts();
}

void RagdollController::InitializeParts() {
    std::vector<Part> parts;
    parts.reserve(BONE_COUNT);
    for (int i = 0; i < BONE_COUNT; ++i) {
        const auto bone = static_cast<Engine::HumanBone>(i);
        if (!_animator->GetBoneTransform(bone)) {
            Engine::Log::Error(std::string(MISSING_BONE_ERROR) + std::string(BONE_NAMES[static_cast<std::size_t>(i)]),
                               &Object());
            // A skipped bone leaves Parts shorter than BONE_COUNT, so a position in Parts is not a
            // bone number; parts have to be found by their Bone field.
            continue;
        }
        parts.push_back(GetPart(bone));
    }
    // Replaced only once the new list is complete; running this again therefore rebuilds the parts
    // instead of adding to them.
    Parts = std::move(parts);
}

RagdollController::Part RagdollController::GetPart(Engine::HumanBone bone) const {
    Part part;
    part.Bone = static_cast<BoneName>(static_cast<int>(bone));
    // Not null here, because InitializeParts has already asked for the same bone and skips the
    // missing ones.
    Engine::Transform* t = _animator->GetBoneTransform(bone);
    Engine::SceneObject& o = t->Object();
    part.Collider = o.GetComponent<Engine::Collider>();
    part.Rigidbody = o.GetComponent<Engine::RigidBody>();
    part.Joint = o.GetComponent<Engine::Joint>();
    part.Transform = t;
    part.SceneObject = &o;
    if (!part.Collider) {
        Engine::RigidBody* body = part.Rigidbody.Get();
        if (!body) {
            Engine::Log::Error(NO_PART_RIGIDBODY_ERROR, &o);
            return part;
        }
        const std::string& name = body->Object().Name();
        // The collider may sit on a child of the bone. A child counts when its name contains the
        // name of the body's object, case included: for "Head", a child "HeadCollider" matches.
        // The search ends at the first such child, whether or not it has a collider.
        for (Engine::Transform* child : body->Object().GetTransform().Children()) {
            if (child->Object().Name().find(name) == std::string::npos) continue;
            part.Collider = child->Object().GetComponent<Engine::Collider>();
            break;
        }
    }
    return part;
}

void RagdollController::DeleteRagdoll() {
    if (Parts.empty()) {
        EditorDebug::Log(NO_PARTS_MESSAGE, &Object());
        return;
    }
    Engine::Application& app = Engine::Application::Current();
    for (const Part& part : Parts) {
        if (Engine::Collider* collider = ColliderOf(part)) app.DestroyNow(collider);
        // The joint goes before the rigidbody, since a joint depends on the body it is attached
        // to.
        if (Engine::Joint* joint = part.Joint.Get()) {
            app.DestroyNow(joint);
        } else {
            // The hips carry no joint: nothing to remove there.
            Engine::Log::Info(NO_PART_JOINT_INFO, part.SceneObject ? part.SceneObject.Get() : &Object());
        }
        if (Engine::RigidBody* body = BodyOf(part)) app.DestroyNow(body);
    }
    // The handles left in the list refer to destroyed components. Emptying it also makes a second
    // call end at the check at the top.
    Parts.clear();
}

void RagdollController::SetCollisionDetectionMode(Engine::CollisionDetectionMode mode) {
    for (const Part& part : Parts) {
        if (Engine::RigidBody* body = BodyOf(part)) body->SetCollisionDetection(mode);
    }
}

void RagdollController::SetGravityActive(bool value) {
    for (const Part& part : Parts) {
        if (Engine::RigidBody* body = BodyOf(part)) body->SetUseGravity(value);
    }
}

void RagdollController::SetTotalMass(float totalWeight) {
    // All parts are checked before any mass is set: MASS_SHARES is indexed by bone number, and a
    // bad number must neither read outside it nor leave the masses half changed.
    for (const Part& part : Parts) {
        if (!InRange(part.Bone)) {
            Engine::Log::Error(BONE_OUT_OF_RANGE_ERROR, &Object());
            return;
        }
    }
    for (const Part& part : Parts) {
        if (Engine::RigidBody* body = BodyOf(part)) {
            // With a share of 0.1 and a total of 80, for example, the body would get a mass of 8.
            // The share of a part without a body is not spread over the others, so GetTotalMass
            // then comes out lower.
            body->SetMass(totalWeight * MASS_SHARES[static_cast<std::size_t>(part.Bone)]);
        }
    }
}

}  // namespace Vostrel::Scripts::Utilities
