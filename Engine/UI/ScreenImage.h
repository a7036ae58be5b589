#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"

namespace Engine {

// An image of the screen-space layer: by default it covers its whole parent
// (the whole screen right below a root) in its colour, and blocks input, so a
// press on it reaches nothing behind it. Switching input blocking off lets
// presses through to what lies below and behind.
class ScreenImage : public RectTransform {
public:
    ScreenImage() {
        StretchToParent();
        _blocksPointer = true;
    }
    ~ScreenImage() override = default;

    Kind DrawKind() const override { return Kind::ScreenImage; }

    bool BlocksInput() const { return BlocksPointer(); }
    void SetBlocksInput(bool blocks) { SetBlocksPointer(blocks); }

    Engine::Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Engine::Sprite* sprite) { _sprite = sprite; }

private:
    Handle<Engine::Sprite> _sprite;
};

}  // namespace Engine
