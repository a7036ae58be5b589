#pragma once
// The scenes the physics figures share: N boxes of 0.4 in a square grid
// (spacing 0.6) on a static table whose upper face is y = 0, stepped 0.02 s
// at a time. Three states:
//  - Rest: placed on the table and settled until every box sleeps, then
//    stepped for as long as the measurement takes;
//  - Awake: placed on the table and settled for a few steps, then
//    AWAKE_STEPS steps, all before the library's two still seconds put them
//    to sleep;
//  - Drop: released from four staggered heights, then DROP_STEPS steps of
//    falling, landing and coming to rest.
// The bare world (the library alone), the engine's world and the garage
// build exactly these, so each pair of figures compares like with like.
#include <cmath>
#include <string>

namespace BenchLayout {

enum class PhysicsState { Rest, Awake, Drop };

constexpr float STEP = 0.02f;
constexpr float BOX_SIZE = 0.4f;
constexpr float BOX_SPACING = 0.6f;
constexpr float TABLE_THICKNESS = 0.5f;
constexpr float TABLE_MARGIN = 1.0f;
constexpr int REST_SETTLE_STEPS = 160;  // still boxes sleep after two seconds (100 steps)
constexpr int AWAKE_SETTLE_STEPS = 10;
constexpr int AWAKE_STEPS = 60;
constexpr int DROP_STEPS = 100;
constexpr float DROP_BASE_HEIGHT = 1.0f;
constexpr float DROP_HEIGHT_STEP = 0.5f;
constexpr int SIZES[] = {25, 100, 400, 1600};

inline const char* Name(PhysicsState s) {
    switch (s) {
        case PhysicsState::Rest: return "Rest";
        case PhysicsState::Awake: return "Awake";
        case PhysicsState::Drop: return "Drop";
    }
    return "?";
}

struct Grid {
    int Rows = 1;
    explicit Grid(int count) : Rows(static_cast<int>(std::lround(std::sqrt(static_cast<double>(count))))) {
        if (Rows < 1) Rows = 1;
    }
    int Count() const { return Rows * Rows; }
    float TableHalf() const { return static_cast<float>(Rows) * BOX_SPACING * 0.5f + TABLE_MARGIN; }
    float X(int index) const { return Start() + static_cast<float>(index / Rows) * BOX_SPACING; }
    float Z(int index) const { return Start() + static_cast<float>(index % Rows) * BOX_SPACING; }
    // Height of the box's centre before the first step.
    float Y(int index, PhysicsState state) const {
        float y = BOX_SIZE * 0.5f;
        if (state == PhysicsState::Drop) y += DROP_BASE_HEIGHT + static_cast<float>(index % 4) * DROP_HEIGHT_STEP;
        return y;
    }
    float Start() const { return -static_cast<float>(Rows - 1) * BOX_SPACING * 0.5f; }
};

// Where the garage's car stands (beyond the table, along +z).
inline float CarZ(const Grid& grid) { return grid.TableHalf() + 2.0f; }

// Steps run before the measurement starts.
inline int SettleSteps(PhysicsState s) {
    switch (s) {
        case PhysicsState::Rest: return REST_SETTLE_STEPS;
        case PhysicsState::Awake: return AWAKE_SETTLE_STEPS;
        case PhysicsState::Drop: return 0;
    }
    return 0;
}

// Measured steps of a fixed episode; 0 for Rest (as long as the measurement takes).
inline int EpisodeSteps(PhysicsState s) {
    switch (s) {
        case PhysicsState::Rest: return 0;
        case PhysicsState::Awake: return AWAKE_STEPS;
        case PhysicsState::Drop: return DROP_STEPS;
    }
    return 0;
}

}  // namespace BenchLayout
