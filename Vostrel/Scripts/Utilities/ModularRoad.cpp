/*
 * Scales and places the parts of a road piece so that they fit the chosen width and length, then
 * shows one kind of side. Apply first checks that every piece is there, turns the sizes into scale
 * factors relative to the model's own, and leaves the switching of the sides to ShowKind.
 */
#include "Vostrel/Scripts/Utilities/ModularRoad.h"

#include <array>

#include "Engine/Core/Log.h"

namespace Vostrel::Scripts::Utilities {

namespace {

// What is switched on or off for a kind of side pieces.
void ShowKind(Engine::SceneObject& leftPiece, bool shown) {
    Engine::Transform* parent = leftPiece.GetTransform().Parent();
    Engine::SceneObject& switched = parent ? parent->Object() : leftPiece;
    switched.SetActive(shown);
}

}  // namespace

void ModularRoad::Apply() {
    Engine::SceneObject* middle = MiddlePart.Get();
    Engine::SceneObject* depth = DepthPiece.Get();
    const std::array<Engine::SceneObject*, 3> lefts{RadialSideL.Get(), CurbSideL.Get(), StraightSideL.Get()};
    const std::array<Engine::SceneObject*, 3> rights{RadialSideR.Get(), CurbSideR.Get(), StraightSideR.Get()};
    bool complete = middle && depth;
    for (std::size_t i = 0; i < lefts.size(); ++i) complete = complete && lefts[i] && rights[i];
    if (!complete) {
        Engine::Log::Error(MISSING_PIECE_ERROR, this);
        return;
    }

    const float along = Length / ORIGINAL_ROAD_LENGTH;
    middle->GetTransform().SetLocalScale({Width / ORIGINAL_ROAD_WIDTH, 1.0f, along});
    depth->SetActive(HasDepth);
    // For Width 12 this gives 13 / 7, about 1.86, while the middle part is scaled by 2. The
    // overhang thus stays half a unit on each side instead of growing with the road.
    depth->GetTransform().SetLocalScale({(Width + 1.0f) / ORIGINAL_DEPTH_WIDTH, 1.0f, along});
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        // Side pieces stretch along the road only and keep their own width. For Width 12 they sit
        // at x -6 and 6.
        lefts[i]->GetTransform().SetLocalScale({1.0f, 1.0f, along});
        rights[i]->GetTransform().SetLocalScale({1.0f, 1.0f, along});
        lefts[i]->GetTransform().SetLocalPosition({-0.5f * Width, 0.0f, 0.0f});
        rights[i]->GetTransform().SetLocalPosition({0.5f * Width, 0.0f, 0.0f});
    }
    ShowKind(*CurbSideL.Get(), Side == SideType::Curb);
    ShowKind(*RadialSideL.Get(), Side == SideType::Radial);
    ShowKind(*StraightSideL.Get(), Side == SideType::Straight);
}

}  // namespace Vostrel::Scripts::Utilities
