#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"

namespace QuickTimeEvents {

// Creates quick-time badges at random spots of its own UI area: each copy of
// BadgeTemplate goes below the spawner's object, its block placed at x and y
// each drawn uniformly from -50 % to 50 % of the parent's size (x first).
class QteBadgeSpawner : public Engine::Component {
public:
    // A UI block at its root.
    Engine::Handle<Engine::Template> BadgeTemplate;

    static constexpr const char* NO_TEMPLATE_ERROR = "QteBadgeSpawner has no badge template";
    static constexpr const char* NOT_A_BLOCK_ERROR = "QteBadgeSpawner: the badge template has no UI block at its root";

    void Spawn();
};

}  // namespace QuickTimeEvents
