/*
 * Routes reads, appends and clears to one application-wide state, so they share the same deque.
 */
#include "Vostrel/Scripts/ScriptableEvent/GameEventLogs.h"

#include "Engine/Core/AppStatic.h"

namespace Vostrel::Scripts::ScriptableEvent {

GameEventLogs::State& GameEventLogs::Shared() { return Engine::AppStatic<State>(); }

std::deque<GameEventLogDetail>& GameEventLogs::Logs() { return Shared().Logs; }

// Assigns into the same deque, so a reference from Logs() survives but references to its records
// do not.
void GameEventLogs::ClearLogs() { Shared().Logs = std::deque<GameEventLogDetail>(); }

// Appending invalidates iterators into the log, while references to records stay valid.
void GameEventLogs::Append(GameEventLogDetail detail) { Shared().Logs.push_back(std::move(detail)); }

}  // namespace Vostrel::Scripts::ScriptableEvent
