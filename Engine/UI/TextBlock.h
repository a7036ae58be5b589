#pragma once
#include <string>

#include "Engine/Core/Component.h"

namespace Engine {

// A UI block that shows one text. It stores what it is given; layout, font
// and drawing come with the UI layer.
class TextBlock : public Component {
public:
    TextBlock() = default;
    explicit TextBlock(std::string text) : _text(std::move(text)) {}
    ~TextBlock() override = default;

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

private:
    std::string _text;
};

}  // namespace Engine
