#pragma once

namespace Engine {

// The screen (or window) size in pixels. Headless it is a portrait phone of
// 1242 x 2688 unless a test sets another size; a window backend writes the
// window's size (0 while minimised).
class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 1242;
    static constexpr int DEFAULT_HEIGHT = 2688;

    static int Width();
    static int Height();
    // A negative size is refused with the error "Screen size cannot be negative".
    static void SetSize(int width, int height);

    struct State {
        int Width = DEFAULT_WIDTH;
        int Height = DEFAULT_HEIGHT;
    };
};

}  // namespace Engine
