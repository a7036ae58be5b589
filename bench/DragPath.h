#pragma once
// The drag the Drag figures share: on the Rest table of bench/PhysicsLayout.h
// one part is held and pulled back and forth along its column, plowing into
// the parts in its way. The part held is the last one along +z of the middle
// column (nothing stands beyond it, so the pick-up itself touches nobody).
// After the pick-up it hovers for HOVER_STEPS steps at Hover(): as the garage
// holds a part, DRAG_LIFT above the table, at the held part's own place plus
// DRAG_FORWARD along z. Then, for DRAG_STEPS steps, the finger's target runs
// at DRAG_SPEED along -z for DRAG_LENGTH and back, again and again, and the
// part follows it the way the garage's drag follows a finger: each step it
// closes FOLLOW of the distance to the target. Held() gives the part's place
// before each measured step, so the library-alone baseline moves its
// kinematic box along exactly the garage's path.
#include <vector>

#include "PhysicsLayout.h"

namespace DragPath {

constexpr int HOVER_STEPS = 60;
constexpr int DRAG_STEPS = 300;
constexpr float DRAG_LIFT = 0.5f;     // the garage's DragYOffset over the table top (y = 0)
constexpr float DRAG_FORWARD = 0.5f;  // the garage's DragZOffset
constexpr float DRAG_SPEED = 2.0f;    // units per second
constexpr float DRAG_LENGTH = 3.0f;   // five rows of parts
constexpr float FOLLOW = BenchLayout::STEP * 16.0f;  // the garage's follow speed per second x the frame time

struct Point {
    float x = 0, y = 0, z = 0;
};

inline int HeldIndex(const BenchLayout::Grid& grid) { return (grid.Rows / 2) * grid.Rows + (grid.Rows - 1); }

inline Point Hover(const BenchLayout::Grid& grid) {
    const int i = HeldIndex(grid);
    return {grid.X(i), DRAG_LIFT, grid.Z(i) + DRAG_FORWARD};
}

// The finger's target for the part in measured step k (0-based): a triangle
// wave from the hover point down to DRAG_LENGTH before it and back.
inline Point Target(const BenchLayout::Grid& grid, int k) {
    const Point h = Hover(grid);
    const float travelled = DRAG_SPEED * BenchLayout::STEP * static_cast<float>(k + 1);
    const float period = 2.0f * DRAG_LENGTH;
    float phase = travelled - period * static_cast<float>(static_cast<int>(travelled / period));
    if (phase > DRAG_LENGTH) phase = period - phase;
    return {h.x, h.y, h.z - phase};
}

// The held part's place before each of the DRAG_STEPS measured steps (the
// step sees where the last frame's follow put it), then where it ends.
inline std::vector<Point> Held(const BenchLayout::Grid& grid) {
    std::vector<Point> out;
    Point p = Hover(grid);
    for (int k = 0; k < DRAG_STEPS; ++k) {
        out.push_back(p);
        const Point t = Target(grid, k);
        p = {p.x + (t.x - p.x) * FOLLOW, p.y + (t.y - p.y) * FOLLOW, p.z + (t.z - p.z) * FOLLOW};
    }
    out.push_back(p);
    return out;
}

}  // namespace DragPath
