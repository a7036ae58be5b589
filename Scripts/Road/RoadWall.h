#pragma once
#include "Engine/Core/Component.h"

namespace Road {

// Marks one of the road's side walls, which the car's steering keeps short of.
class RoadWall : public Engine::Component {};

}  // namespace Road
