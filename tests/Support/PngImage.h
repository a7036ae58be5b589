#pragma once
// A PNG read back for the window's tests: colours at screen points. Include
// <stb_image.h> with its implementation in one file of the test program.
#include <stb_image.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <memory>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"

namespace TestSupport {

struct PngImage {
    int Width = 0, Height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> Pixels{nullptr, stbi_image_free};

    static PngImage Load(const std::filesystem::path& file) {
        PngImage png;
        int channels = 0;
        png.Pixels.reset(stbi_load(file.string().c_str(), &png.Width, &png.Height, &channels, 3));
        return png;
    }

    explicit operator bool() const { return Pixels != nullptr; }

    // Colour at a screen point (bottom-left origin, as the game's screen runs).
    Engine::Color At(Engine::Vector2 p) const {
        const int x = static_cast<int>(p.x), y = Height - 1 - static_cast<int>(p.y);
        const unsigned char* c = Pixels.get() + (static_cast<std::size_t>(y) * Width + x) * 3;
        return Engine::Color::FromRGBA32(c[0], c[1], c[2]);
    }

    // The number of distinct colours (quantised to 4 bits a channel).
    int ColourCount() const {
        std::unique_ptr<bool[]> seen(new bool[4096]());
        int count = 0;
        const std::size_t n = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char* c = Pixels.get() + i * 3;
            const int key = (c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4);
            if (!seen[key]) seen[key] = true, ++count;
        }
        return count;
    }
};

inline bool Near(Engine::Color a, Engine::Color b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace TestSupport
