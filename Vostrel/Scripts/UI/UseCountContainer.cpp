/*
 * Shows a count as a row of icons, the first of them full and the rest empty. SetMaxCount rebuilds
 * the row from the template. The count methods clamp through SetCount and then paint through
 * ShowCount, immediately for a fill or a set amount and animated for a step of one.
 */
#include "Vostrel/Scripts/UI/UseCountContainer.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"

namespace Vostrel::Scripts::UI {

void UseCountContainer::OnCreate() {
    _icons.clear();
    for (UseCountIcon* icon : Object().GetComponentsInChildren<UseCountIcon>()) _icons.emplace_back(icon);
}

void UseCountContainer::SetMaxCount(int maxCount) {
    MaxCount = maxCount;
    if (maxCount < 0) Engine::Log::Error(NEGATIVE_MAX_COUNT, &Object());
    Engine::Transform* container = IconContainer.Get();
    if (!container) {
        Engine::Log::Error(NO_ICON_CONTAINER, &Object());
        return;
    }
    Engine::Application& app = Engine::Application::Current();
    // The old icons leave the row now; the engine frees them after the frame.
    const std::vector<Engine::Transform*> old = container->Children();
    // Walks a copy of the child list, since SetParent takes the children away from the container
    // during the loop.
    for (auto it = old.rbegin(); it != old.rend(); ++it) {
        Engine::SceneObject& child = (*it)->Object();
        child.SetActive(false);
        (*it)->SetParent(nullptr, false);
        app.Destroy(&child);
    }
    // Emptied before the template is checked, so an early return below leaves no handles to the
    // old icons.
    _icons.clear();
    Engine::Template* iconTemplate = IconTemplate.Get();
    if (!iconTemplate) {
        if (EffectiveMaxCount() > 0) Engine::Log::Error(NO_ICON_TEMPLATE, &Object());
        return;
    }
    for (int i = 0; i < EffectiveMaxCount(); ++i) {
        Engine::SceneObject* copy = app.Copy(*iconTemplate, &container->Object());
        if (!copy) return;
        UseCountIcon* icon = copy->GetComponent<UseCountIcon>();
        if (!icon) {
            Engine::Log::Error(TEMPLATE_WITHOUT_ICON, &Object());
            continue;
        }
        // New icons start empty until a count method paints them.
        icon->SetFullImmediate(false);
        _icons.emplace_back(icon);
    }
}

void UseCountContainer::Fill() {
    SetCount(MaxCount);
    ShowCount(false);
}

void UseCountContainer::SetRemainingCount(int remaining) {
    SetCount(remaining);
    ShowCount(false);
}

void UseCountContainer::AddOne() {
    // Widened before adding, so a step from the largest int is clamped instead of overflowing.
    SetCount(static_cast<long long>(_currentCount) + 1);
    ShowCount(true);
}

void UseCountContainer::UseOne() {
    SetCount(static_cast<long long>(_currentCount) - 1);
    ShowCount(true);
}

// Limits the count to 0 up to the effective maximum: with a maximum of 3, 5 becomes 3 and -1
// becomes 0.
void UseCountContainer::SetCount(long long count) {
    const long long max = EffectiveMaxCount();
    _currentCount = static_cast<int>(count < 0 ? 0 : (count > max ? max : count));
}

void UseCountContainer::ShowCount(bool animated) {
    for (std::size_t i = 0; i < _icons.size(); ++i) {
        UseCountIcon* icon = _icons[i].Get();
        if (!icon) continue;
        // With a count of 2 and three icons, indexes 0 and 1 are full and index 2 is empty.
        const bool full = static_cast<long long>(i) < _currentCount;
        if (animated) {
            icon->SetFullAnimated(full);
        } else {
            icon->SetFullImmediate(full);
        }
    }
}

}  // namespace Vostrel::Scripts::UI
