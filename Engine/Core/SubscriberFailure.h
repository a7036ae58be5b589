#pragma once
#include <functional>

#include "Engine/Core/EngineObject.h"
#include "Engine/Core/Handle.h"

namespace Engine {

// Who failed in a callback list. An invocation whose handler throws notes the
// owner of that entry on the way out (when invocations nest, the outermost
// list notes last: the subscriber of the list the writer wrote to), so a
// writer that goes on after a failed notification can name the subscriber.
class SubscriberFailure {
public:
    static void Note(const Handle<EngineObject>& owner) { s_owner = owner; }
    static void Clear() { s_owner.Reset(); }
    // The noted owner; nullptr when none was noted, the entry has no owner
    // object (a free function or lambda), or the owner is gone.
    static EngineObject* Owner() { return s_owner.Get(); }

private:
    static inline Handle<EngineObject> s_owner;
};

// Runs one write whose notifications may fail, for a writer whose later steps
// keep data (a save after the write, a list kept in step, an advance): what
// the write throws is logged as an error with the failing subscriber's owner
// as context (the writer when the subscriber has no owner object) and the
// writer goes on with its next step. The notification itself still ends at
// the failing handler. Returns false when the write threw.
bool GuardWrite(const EngineObject* writer, const std::function<void()>& write);

}  // namespace Engine
