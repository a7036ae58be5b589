/*
 * Places one new badge per Spawn call, at a random offset within its own area.
 */
#include "Scripts/QuickTimeEvents/QteBadgeSpawner.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/UiBlock.h"

namespace QuickTimeEvents {

void QteBadgeSpawner::Spawn() {
    const Engine::Template* tpl = BadgeTemplate.Get();
    if (!tpl) {
        Engine::Log::Error(NO_TEMPLATE_ERROR, this);
        return;
    }
    Engine::SceneObject* badge = Engine::Application::Current().Copy(*tpl, &Object());
    if (!badge) return;
    // x is drawn before y.
    const float x = Engine::Random::Range(-0.5f, 0.5f);
    const float y = Engine::Random::Range(-0.5f, 0.5f);
    if (auto* block = badge->GetComponent<Engine::UiBlock>()) {
        // The draws are fractions of the parent's size: 0.25 and -0.5 become 25 % and -50 %.
        block->SetPosition(Engine::Length3::Percent(x * 100.0f, y * 100.0f, 0.0f));
    } else {
        // The badge still exists here; it just keeps its template's position.
        Engine::Log::Error(NOT_A_BLOCK_ERROR, this);
    }
}

}  // namespace QuickTimeEvents
