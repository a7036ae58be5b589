#pragma once
#include <cstdint>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"

namespace Vostrel::Scripts::Utilities {

// Authoring aid for building levels: stretches a modular road piece (a
// middle part, a depth piece shown on request and one of three kinds of side
// pieces) to Width and Length, from a road model 6 wide and 5 long. The
// running game never calls it. All sizes are in each piece's parent space.
class ModularRoad : public Engine::Component {
public:
    enum class SideType : std::int32_t { Radial = 0, Curb = 1, Straight = 2 };

    static constexpr float ORIGINAL_ROAD_WIDTH = 6.0f;
    static constexpr float ORIGINAL_ROAD_LENGTH = 5.0f;
    // The depth piece overhangs the road by half a unit on each side.
    static constexpr float ORIGINAL_DEPTH_WIDTH = ORIGINAL_ROAD_WIDTH + 1.0f;

    static constexpr const char* MISSING_PIECE_ERROR =
        "The modular road misses one of its pieces: nothing was laid out";

    SideType Side = SideType::Straight;
    float Width = 6.0f;
    float Length = 5.0f;
    bool HasDepth = false;
    Engine::Handle<Engine::SceneObject> MiddlePart;
    Engine::Handle<Engine::SceneObject> DepthPiece;
    Engine::Handle<Engine::SceneObject> RadialSideL;
    Engine::Handle<Engine::SceneObject> RadialSideR;
    Engine::Handle<Engine::SceneObject> CurbSideL;
    Engine::Handle<Engine::SceneObject> CurbSideR;
    Engine::Handle<Engine::SceneObject> StraightSideL;
    Engine::Handle<Engine::SceneObject> StraightSideR;

    // Lays the road out for the current fields. Only the parent of each
    // kind's left piece is switched on or off (the right piece of that kind
    // sits under the same parent); a left piece without a parent is switched
    // itself. A missing piece is logged and nothing is changed.
    void Apply();
};

}  // namespace Vostrel::Scripts::Utilities
