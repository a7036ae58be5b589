#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/Core/Asset.h"
#include "Engine/Core/EngineObject.h"
#include "Engine/Core/Handle.h"

namespace Vostrel::Scripts::ScriptableEvent {

class GameEventListener;

// A shared, named event. Listeners register while they are enabled; a raise
// answers them from the last registered to the first and then appends one
// record to GameEventLogs.
class GameEvent : public Engine::Asset {
public:
    // Raises without a sender (the log names it "Unknown").
    void Raise();
    // Raises on behalf of `sender`, which is only recorded in the log.
    //
    // The raise walks the registrations as they stood when it began, from the
    // last to the first, and answers a registration only while it is still in
    // place: a listener registered during the raise waits for the next one, a
    // registration removed during the raise is not answered, so no registration
    // is answered twice. Responses may raise events (this one too); an inner
    // raise runs to completion first. What a response throws is logged as an
    // error and the walk goes on.
    void Raise(Engine::Handle<Engine::EngineObject> sender);

    // Appends the listener, also when it is registered already (nullptr is ignored).
    void RegisterListener(GameEventListener* listener);
    // Removes the listener's first registration; nothing when it has none.
    void UnregisterListener(GameEventListener* listener);
    // The first call drops every registration; later calls do nothing.
    void Initialize();

    std::size_t ListenerCount() const { return _listeners.size(); }
    // How many registrations `listener` has.
    std::size_t RegistrationCount(const GameEventListener* listener) const;

private:
    struct Registration {
        std::uint64_t Id = 0;  // grows with every registration, so the list is sorted by it
        Engine::Handle<GameEventListener> Listener;
    };

    bool IsRegistered(std::uint64_t id) const;

    std::vector<Registration> _listeners;
    std::uint64_t _nextId = 1;
    bool _isInitialized = false;
};

}  // namespace Vostrel::Scripts::ScriptableEvent
