/*
 * Keeps an ordered list of listener registrations and answers them when the event is raised. Raise
 * walks a copy of the list and checks each entry's id against the live one, so responses may
 * register and unregister listeners during the walk. Ids grow with each registration, which keeps
 * the list sorted for the binary search in IsRegistered.
 */
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

#include <algorithm>

#include "Engine/Core/Application.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventLogs.h"

namespace Vostrel::Scripts::ScriptableEvent {

void GameEvent::Raise() { Raise(Engine::Handle<Engine::EngineObject>()); }

void GameEvent::Raise(Engine::Handle<Engine::EngineObject> sender) {
    const std::vector<Registration> snapshot = _listeners;
    // Tests i before decrementing it, so the unsigned index stops after entry 0 and an empty list
    // runs no step.
    for (std::size_t i = snapshot.size(); i-- > 0;) {
        const Registration& entry = snapshot[i];
        // Checks the id, not the listener: one that unregisters and registers again mid-raise has
        // a new id, so its old entry is skipped.
        if (!IsRegistered(entry.Id)) continue;
        GameEventListener* listener = entry.Listener.Get();
        if (!listener) continue;
        // One failing listener is reported and does not silence the others.
        Engine::Application::Guard(listener, [listener] { listener->GiveResponse(); });
    }
    GameEventLogs::Append(GameEventLogDetail(Name(), sender));
}

void GameEvent::RegisterListener(GameEventListener* listener) {
    if (!listener) return;
    _listeners.push_back({_nextId++, Engine::Handle<GameEventListener>(listener)});
}

void GameEvent::UnregisterListener(GameEventListener* listener) {
    if (!listener) return;
    const Engine::Handle<GameEventListener> probe(listener);
    auto it = std::find_if(_listeners.begin(), _listeners.end(),
                           [&](const Registration& r) { return r.Listener == probe; });
    // Erasing keeps the remaining entries in id order, which IsRegistered relies on; moving the
    // last entry into the gap would break its search.
    if (it != _listeners.end()) _listeners.erase(it);
}

void GameEvent::Initialize() {
    if (_isInitialized) return;
    // _nextId is not reset, so ids held in a running raise's snapshot cannot match later
    // registrations.
    _listeners.clear();
    _isInitialized = true;
}

std::size_t GameEvent::RegistrationCount(const GameEventListener* listener) const {
    if (!listener) return 0;
    return static_cast<std::size_t>(std::count_if(_listeners.begin(), _listeners.end(),
                                                  [&](const Registration& r) { return r.Listener.Get() == listener; }));
}

bool GameEvent::IsRegistered(std::uint64_t id) const {
    auto it = std::lower_bound(_listeners.begin(), _listeners.end(), id,
                               [](const Registration& r, std::uint64_t v) { return r.Id < v; });
    return it != _listeners.end() && it->Id == id;
}

}  // namespace Vostrel::Scripts::ScriptableEvent
