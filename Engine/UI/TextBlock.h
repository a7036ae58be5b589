#pragma once
#include <string>

#include "Engine/UI/UiBlock.h"

namespace Engine {

// A UI block that shows one text in its colour, at a font size in reference
// pixels (scaled with the screen like every fixed length), aligned in the
// block. Texts let the pointer through by default.
class TextBlock : public UiBlock {
public:
    TextBlock() = default;
    explicit TextBlock(std::string text) : _text(std::move(text)) {}
    ~TextBlock() override = default;

    Kind DrawKind() const override { return Kind::Text; }

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    float FontSize() const { return _fontSize; }
    // Negative or NaN sizes are stored as 0.
    void SetFontSize(float size);

    const UiAlignment& TextAlignment() const { return _textAlignment; }
    void SetTextAlignment(UiAlignment alignment) { _textAlignment = alignment; }

    // A text on an object of the world (not below a UI root) is hidden by what
    // stands in front of it; one that is shown over the world is not (a name
    // written on a spot inside a model, say).
    bool ShownOverTheWorld() const { return _overTheWorld; }
    void SetShownOverTheWorld(bool over) { _overTheWorld = over; }

private:
    std::string _text;
    float _fontSize = 36;
    UiAlignment _textAlignment;
    bool _overTheWorld = false;
};

}  // namespace Engine
