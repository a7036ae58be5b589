#pragma once
#include <cstdint>

namespace Engine {

// Frame clock of the running application. Read through the static functions;
// the application advances it once per frame.
class Time {
public:
    static constexpr float DEFAULT_PHYSICS_STEP = 0.02f;

    // Game-time delta: inside physics-step handlers the step length, else the frame's scaled delta.
    static float Delta();
    static float FrameDelta();      // the frame's game delta, wherever read
    static float RealDelta();       // the frame's unscaled delta
    static float Scale();
    static void SetScale(float scale);
    static float PhysicsStep();
    static void SetPhysicsStep(float step);
    static double GameTime();       // game seconds since the application started
    static double RealTime();       // real seconds since the application started
    static std::int64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool InPhysicsStep();

    struct State {
        float FrameDelta = 0;
        float RealDelta = 0;
        float Scale = 1;
        float PhysicsStep = DEFAULT_PHYSICS_STEP;
        double GameTime = 0;
        double RealTime = 0;
        std::int64_t FrameCount = 0;
        int TargetFrameRate = -1;
        bool InPhysics = false;
    };
    static State& Current();
};

}  // namespace Engine
