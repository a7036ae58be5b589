/*
 * Reshapes a box model through its eight corner bones and shows one of three bevel models.
 * UpdateBonePositions derives the bone positions and the collider from the same Size, so the two
 * match. ApplyBevelSize shares no state with it, so they can be called in either order.
 */
#include "Vostrel/Scripts/Utilities/NineSliceCube.h"

#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"

namespace Vostrel::Scripts::Utilities {

void NineSliceCube::UpdateBonePositions() {
    const std::array<Engine::Transform*, 8> bones{LFrontUp.Get(), LFrontDown.Get(), LBackUp.Get(), LBackDown.Get(),
                                                  RFrontUp.Get(), RFrontDown.Get(), RBackUp.Get(), RBackDown.Get()};
    // All bones are checked before the first one moves, so a missing one cannot leave the cube
    // half resized.
    for (Engine::Transform* bone : bones) {
        if (!bone) {
            Engine::Log::Error(MISSING_BONE_ERROR, this);
            return;
        }
    }
    const float w = Size.x, h = Size.y, d = Size.z;
    // Each corner sits on the side of its group on every axis.
    auto place = [](Engine::Transform& bone, float x, float y, float z) { bone.SetLocalPosition({x, y, z}); };
    // Left is negative x, front is positive z, and the lower corners stay at y 0. A Size of (2, 3,
    // 4) puts this bone at (-1, 3, 2).
    place(*LFrontUp.Get(), -0.5f * w, h, 0.5f * d);
    place(*LFrontDown.Get(), -0.5f * w, 0.0f, 0.5f * d);
    place(*LBackUp.Get(), -0.5f * w, h, -0.5f * d);
    place(*LBackDown.Get(), -0.5f * w, 0.0f, -0.5f * d);
    place(*RFrontUp.Get(), 0.5f * w, h, 0.5f * d);
    place(*RFrontDown.Get(), 0.5f * w, 0.0f, 0.5f * d);
    place(*RBackUp.Get(), 0.5f * w, h, -0.5f * d);
    place(*RBackDown.Get(), 0.5f * w, 0.0f, -0.5f * d);

    auto* box = Object().GetComponent<Engine::BoxCollider>();
    if (!box) box = Object().AddComponent<Engine::BoxCollider>();
    // The centre is raised by half the height because the box stands on the origin: with height 3
    // it lies at 1.5 and the collider reaches from 0 to 3.
    box->SetCenter({0.0f, 0.5f * h, 0.0f});
    box->SetSize({w, h, d});
}

void NineSliceCube::ApplyBevelSize() {
    Engine::SceneObject* small = Small.Get();
    Engine::SceneObject* medium = Medium.Get();
    Engine::SceneObject* large = Large.Get();
    if (!small || !medium || !large) {
        Engine::Log::Error(MISSING_MODEL_ERROR, this);
        return;
    }
    small->SetActive(BevelType == BevelSize::Small);
    medium->SetActive(BevelType == BevelSize::Medium);
    large->SetActive(BevelType == BevelSize::Large);
}

}  // namespace Vostrel::Scripts::Utilities
