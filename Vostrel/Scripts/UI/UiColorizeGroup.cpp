/*
 * Spreads one colour over a hierarchy that may contain further groups. ApplyColors finds the
 * nested groups, takes a snapshot of both kinds of colouring component, then paints those that no
 * nested group owns. Each component keeps its own shade.
 */
#include "Vostrel/Scripts/UI/UiColorizeGroup.h"

#include "Engine/Core/SceneObject.h"
#include "Vostrel/Scripts/UI/UIColorize.h"
#include "Vostrel/Scripts/UI/UiColorizeGradient.h"

namespace Vostrel::Scripts::UI {

void UiColorizeGroup::OnCreate() { GetChildGroups(); }

void UiColorizeGroup::OnFirstFrame() { ApplyColors(); }

void UiColorizeGroup::GetChildGroups() {
    _children.clear();
    for (UiColorizeGroup* g : Object().GetComponentsInChildren<UiColorizeGroup>(true)) {
        // The search also returns this group; left in the list, it would claim the elements below
        // it and they would go unpainted.
        if (g != this) _children.emplace_back(g);
    }
}

bool UiColorizeGroup::OwnedByChildGroup(const Engine::Component& element) const {
    for (const auto& h : _children) {
        const UiColorizeGroup* g = h.Get();
        if (g && element.GetTransform().IsChildOf(&g->GetTransform())) return true;
    }
    return false;
}

void UiColorizeGroup::ApplyColors() {
    // The hierarchy may have changed since creation, so the list is renewed before ownership is
    // tested against it.
    GetChildGroups();
    // Handles: painting may run code that changes the hierarchy.
    std::vector<Engine::Handle<UIColorize>> colorizes;
    for (UIColorize* c : Object().GetComponentsInChildren<UIColorize>(true)) colorizes.emplace_back(c);
    std::vector<Engine::Handle<UiColorizeGradient>> gradients;
    for (UiColorizeGradient* g : Object().GetComponentsInChildren<UiColorizeGradient>(true)) gradients.emplace_back(g);
    for (const auto& h : colorizes) {
        UIColorize* c = h.Get();
        if (!c || c->IgnoreGroup || OwnedByChildGroup(*c)) continue;
        // Stored before painting, because ApplyColor shades the component's own UiColor.
        c->UiColor = UiColor;
        c->ApplyColor();
    }
    for (const auto& h : gradients) {
        UiColorizeGradient* g = h.Get();
        if (!g || g->IgnoreGroup || OwnedByChildGroup(*g)) continue;
        g->UiColor = UiColor;
        g->ApplyColors();
    }
}

}  // namespace Vostrel::Scripts::UI
