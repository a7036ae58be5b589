/*
 * Marks the UI layout dirty when clipping, tint or the enabled state changes; setting a value
 * already held returns early and marks nothing.
 */
#include "Engine/UI/ClipMask.h"

#include "Engine/UI/UiSystem.h"

namespace Engine {

void ClipMask::SetClipping(bool clipping) {
    if (_clipping == clipping) return;
    _clipping = clipping;
    UiSystem::MarkLayoutDirty();
}

void ClipMask::SetTint(Color tint) {
    if (_tint == tint) return;
    _tint = tint;
    UiSystem::MarkLayoutDirty();
}

void ClipMask::OnEnable() { UiSystem::MarkLayoutDirty(); }

void ClipMask::OnDisable() { UiSystem::MarkLayoutDirty(); }

}  // namespace Engine
