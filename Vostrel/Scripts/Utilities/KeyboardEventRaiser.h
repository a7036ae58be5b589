#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/ResponseList.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

namespace Vostrel::Scripts::Utilities {

// Configuration of a key-bound raise, kept with the scene data. The game does
// not act on it.
class KeyboardEventRaiser : public Engine::Component {
public:
    int Key = 0;  // key code
    Engine::Handle<ScriptableEvent::GameEvent> Event;
    Engine::ResponseList ResponseList;
};

}  // namespace Vostrel::Scripts::Utilities
