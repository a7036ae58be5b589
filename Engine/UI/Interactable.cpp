/*
 * Tells UiSystem which Interactable has just been disabled.
 */
#include "Engine/UI/Interactable.h"

#include "Engine/UI/UiSystem.h"

namespace Engine {

void Interactable::OnDisable() { UiSystem::NoteInactive(*this); }

}  // namespace Engine
