#pragma once
#include "Engine/Core/Component.h"

namespace CrashableObjects {

// Marks one of the road's side walls: the car's steering stops short of it.
class RoadWall : public Engine::Component {};

}  // namespace CrashableObjects
