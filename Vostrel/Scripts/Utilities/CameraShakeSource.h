#pragma once
#include <vector>

#include "Engine/Core/Asset.h"
#include "Engine/Core/Handle.h"

namespace Vostrel::Scripts::Utilities {

class CameraShakeListener;

// A named camera shake that scene data fires. Every registered listener sets
// its camera's noise to Amplitude and Frequency and lets both fall to 0 over
// Duration seconds of game time.
class CameraShakeSource : public Engine::Asset {
public:
    float Amplitude = 1;
    float Frequency = 2;
    float Duration = 2;

    // Appends the listener (a listener registered twice is called twice).
    void RegisterListener(CameraShakeListener* listener);
    // Removes its first occurrence; nothing happens when it is absent.
    void UnregisterListener(CameraShakeListener* listener);

    // Calls every registered listener's OnShake, from the last registered to
    // the first, over the list as it stood when the shake began: a listener
    // that joins or leaves meanwhile changes the next shake, not this one.
    // Listeners destroyed without leaving are skipped.
    void Shake();

    // Registered listeners that are still alive.
    std::size_t ListenerCount() const;

private:
    std::vector<Engine::Handle<CameraShakeListener>> _listeners;
};

}  // namespace Vostrel::Scripts::Utilities
