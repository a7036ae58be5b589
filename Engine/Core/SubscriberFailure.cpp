/*
 * Runs a write and turns anything it throws into a logged error and a false result.
 */
#include "Engine/Core/SubscriberFailure.h"

#include <exception>

#include "Engine/Core/Log.h"

namespace Engine {

bool GuardWrite(const EngineObject* writer, const std::function<void()>& write) {
    // Drops an owner noted by an earlier failure, which would otherwise be blamed for this one.
    SubscriberFailure::Clear();
    try {
        write();
        return true;
    } catch (const std::exception& e) {
        const EngineObject* owner = SubscriberFailure::Owner();
        Log::Error(e.what(), owner ? owner : writer);
    } catch (...) {
        const EngineObject* owner = SubscriberFailure::Owner();
        Log::Error("Unknown error in a subscriber", owner ? owner : writer);
    }
    SubscriberFailure::Clear();
    return false;
}

}  // namespace Engine
