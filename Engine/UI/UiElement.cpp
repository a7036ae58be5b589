/*
 * Keeps an element's settings and gesture handlers, and answers layout queries from results the
 * layout pass stored in the element. A setter that affects layout only marks it stale; the next
 * query lays out first, then checks whether the last whole layout reached this element. If it did
 * not, the query returns a neutral value, not the leftover fields.
 */
#include "Engine/UI/UiElement.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/Screen.h"
#include "Engine/UI/UiRoot.h"
#include "Engine/UI/UiSystem.h"

namespace Engine {

std::uint64_t UiNextHandlerId();                 // UiSystem.cpp
// By reference, since the call itself may update the number: an element first reached by pass 7
// would otherwise hand in its old 0 and count as not laid out.
bool UiLayoutReached(const std::uint64_t& pass);  // UiSystem.cpp: lays out when needed, then tells

void UiElement::SetVisible(bool visible) {
    if (_visible == visible) return;
    _visible = visible;
    MarkLayoutDirty();
}

// No rectangle changes, but the hit grid lists only blocking elements and is rebuilt with the
// layout.
void UiElement::SetBlocksPointer(bool blocks) {
    if (_blocksPointer == blocks) return;
    _blocksPointer = blocks;
    MarkLayoutDirty();
}

UiHandlerToken UiElement::AddHandler(UiEventType type, UiHandler handler, UiHandlerScope scope) {
    const int t = static_cast<int>(type);
    const int sc = static_cast<int>(scope);
    if (t < 0 || t > static_cast<int>(UiEventType::Cancel) || sc < 0 || sc > 1) {
        Log::Error("UI handler of an unknown event type or scope is not added", this);
        return {};
    }
    if (!handler) {
        Log::Error("An empty UI handler is not added", this);
        return {};
    }
    UiSystem::EnsureInstalled();
    const UiHandlerToken token{UiNextHandlerId()};
    // Shared ownership lets the dispatch copy the pointers before calling, so a handler may remove
    // itself while it runs.
    _handlers.push_back({token, type, scope, std::make_shared<UiHandler>(std::move(handler))});
    return token;
}

bool UiElement::RemoveHandler(UiHandlerToken token) {
    if (!token) return false;
    auto it = std::find_if(_handlers.begin(), _handlers.end(), [&](const HandlerEntry& e) { return e.Token == token; });
    if (it == _handlers.end()) return false;
    _handlers.erase(it);
    return true;
}

std::size_t UiElement::HandlerCount(UiEventType type) const {
    return static_cast<std::size_t>(
        std::count_if(_handlers.begin(), _handlers.end(), [&](const HandlerEntry& e) { return e.Type == type; }));
}

namespace {

// Lays out when needed, then tells whether the layout holds the element.
bool Current(const std::uint64_t& pass) { return UiLayoutReached(pass); }

}  // namespace

UiRect UiElement::ScreenRect() const { return Current(_layoutPass) ? _screenRect : UiRect{}; }

UiRect UiElement::LocalRect() const { return Current(_layoutPass) ? _localRect : UiRect{}; }

bool UiElement::IsShown() const { return Current(_layoutPass) && _shown; }

UiRect UiElement::ClipRect() const {
    if (Current(_layoutPass)) return _clipRect;
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

bool UiElement::IsClipped() const { return Current(_layoutPass) && _clipped; }

Color UiElement::Tint() const { return Current(_layoutPass) ? _tint : Color::White(); }

UiRoot* UiElement::Root() const { return UiRoot::Of(Object()); }

UiElement* UiElement::ParentElement() const {
    const Transform* t = &GetTransform();
    if (t->Object().GetComponent<UiRoot>()) return nullptr;
    // Each object is searched for an element before a root, so an element on the root's own object
    // still serves as parent.
    for (t = t->Parent(); t; t = t->Parent()) {
        if (auto* e = t->Object().GetComponent<UiElement>()) return e;
        if (t->Object().GetComponent<UiRoot>()) return nullptr;
    }
    return nullptr;
}

// Null gives false, so a release over nothing that blocks the pointer makes no click.
bool UiElement::ContainsInHierarchy(const UiElement* other) const {
    if (!other) return false;
    return other->GetTransform().IsChildOf(&GetTransform());
}

void UiElement::SetSiblingIndex(int index) {
    GetTransform().SetSiblingIndex(index);
    // The layout's watch on transforms compares only parent and scale, so a reorder has to be
    // announced here.
    MarkLayoutDirty();
}

void UiElement::OnEnable() {
    UiSystem::EnsureInstalled();
    MarkLayoutDirty();
}

void UiElement::OnDisable() {
    MarkLayoutDirty();
    // Breaks a press held on this element for good: enabling it again before the next input step
    // still ends in a cancel.
    UiSystem::NoteInactive(*this);
}

void UiElement::OnDestroyed() {
    MarkLayoutDirty();
    UiSystem::NoteInactive(*this);
}

void UiElement::MarkLayoutDirty() { UiSystem::MarkLayoutDirty(); }

void UiElement::MarkGeometryChanged(bool parentDepends) { UiSystem::MarkGeometryChanged(*this, parentDepends); }

}  // namespace Engine
