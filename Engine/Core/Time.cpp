/*
 * Gives static access to the frame clock, with every getter and setter going through the one State
 * that Current() returns.
 */
#include "Engine/Core/Time.h"

#include "Engine/Core/AppStatic.h"

namespace Engine {

Time::State& Time::Current() { return AppStatic<State>(); }

float Time::Delta() {
    const State& s = Current();
    // With a step of 0.02 and a frame delta of 0.01, physics handlers read 0.02 and other code
    // 0.01.
    return s.InPhysics ? s.PhysicsStep : s.FrameDelta;
}
float Time::FrameDelta() { return Current().FrameDelta; }
float Time::RealDelta() { return Current().RealDelta; }
float Time::Scale() { return Current().Scale; }
// Stored as given, with no range check.
void Time::SetScale(float scale) { Current().Scale = scale; }
float Time::PhysicsStep() { return Current().PhysicsStep; }
void Time::SetPhysicsStep(float step) { Current().PhysicsStep = step; }
double Time::GameTime() { return Current().GameTime; }
double Time::RealTime() { return Current().RealTime; }
std::int64_t Time::FrameCount() { return Current().FrameCount; }
int Time::TargetFrameRate() { return Current().TargetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Current().TargetFrameRate = fps; }
bool Time::InPhysicsStep() { return Current().InPhysics; }

}  // namespace Engine
