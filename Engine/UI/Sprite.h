#pragma once
#include "Engine/Core/Asset.h"

namespace Engine {

// A 2-D picture shown by image blocks. For now only its identity (the asset
// and its name) matters; pixel data and its size come with the renderer.
class Sprite : public Asset {
public:
    Sprite() = default;
    ~Sprite() override = default;
};

}  // namespace Engine
