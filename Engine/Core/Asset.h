#pragma once
#include "Engine/Core/EngineObject.h"

namespace Engine {

// Base of shared data objects that live outside any scene (value assets,
// event assets, data assets, templates, clips, materials).
class Asset : public EngineObject {
public:
    Asset() = default;
    ~Asset() override = default;
};

}  // namespace Engine
