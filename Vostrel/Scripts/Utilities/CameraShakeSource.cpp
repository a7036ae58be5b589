/*
 * Passes one shake on to an ordered list of listener handles. Listeners add and remove themselves,
 * and Shake hands the three settings to those whose handle still resolves. Entries of destroyed
 * listeners are not purged, so the list can be longer than ListenerCount reports.
 */
#include "Vostrel/Scripts/Utilities/CameraShakeSource.h"

#include <algorithm>

#include "Vostrel/Scripts/Utilities/CameraShakeListener.h"

namespace Vostrel::Scripts::Utilities {

void CameraShakeSource::RegisterListener(CameraShakeListener* listener) { _listeners.emplace_back(listener); }

void CameraShakeSource::UnregisterListener(CameraShakeListener* listener) {
    auto it = std::find(_listeners.begin(), _listeners.end(), Engine::Handle<CameraShakeListener>(listener));
    if (it != _listeners.end()) _listeners.erase(it);
}

std::size_t CameraShakeSource::ListenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(_listeners.begin(), _listeners.end(), [](const auto& h) { return h.IsAlive(); }));
}

void CameraShakeSource::Shake() {
    if (_listeners.empty()) return;
    // Iterating over a copy keeps the iterators valid when an OnShake call changes _listeners.
    const std::vector<Engine::Handle<CameraShakeListener>> snapshot = _listeners;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if (CameraShakeListener* listener = it->Get()) listener->OnShake(Amplitude, Frequency, Duration);
    }
}

}  // namespace Vostrel::Scripts::Utilities
