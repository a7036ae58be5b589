#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/UI/Sprite.h"

namespace Engine {

// A 2-D UI block that shows a sprite (or nothing). It stores what it is
// given; layout, fills and drawing come with the UI layer.
class ImageBlock : public Component {
public:
    ImageBlock() = default;
    ~ImageBlock() override = default;

    // The sprite shown, or nullptr (also once the sprite asset is gone).
    Engine::Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Engine::Sprite* sprite) { _sprite = sprite; }

private:
    Handle<Engine::Sprite> _sprite;
};

}  // namespace Engine
