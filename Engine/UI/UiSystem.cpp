#include "Engine/UI/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/PointerDispatch.h"
#include "Engine/Input/Screen.h"
#include "Engine/UI/ClipMask.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/UI/Interactable.h"
#include "Engine/UI/UiBlock.h"
#include "Engine/UI/UiRoot.h"

namespace Engine {

// The layout's and the routing's way into an element.
struct UiElementAccess {
    static UiRect Place(const UiElement& e, const UiRect& parent) { return e.Place(parent); }
    static void Store(UiElement& e, std::uint64_t pass, std::uint32_t node, const UiRect& local, const UiRect& screen,
                      const UiRect& clip, bool clipped, Color tint, bool shown, float scale) {
        e._layoutPass = pass;
        e._layoutNode = node;
        e._localRect = local;
        e._screenRect = screen;
        e._clipRect = clip;
        e._clipped = clipped;
        e._tint = tint;
        e._shown = shown;
        e._scale = scale;
    }
    static void HandlersFor(const UiElement& e, UiEventType type, bool isTarget,
                            std::vector<std::shared_ptr<UiHandler>>& out) {
        for (const auto& entry : e._handlers) {
            if (entry.Type != type) continue;
            if (entry.Scope == UiHandlerScope::Block && !isTarget) continue;
            out.push_back(entry.Fn);
        }
    }
    static std::uint64_t Pass(const UiElement& e) { return e._layoutPass; }
    static std::uint32_t Node(const UiElement& e) { return e._layoutNode; }
};

namespace {

// p -> (Sx p.x + Tx, Sy p.y + Ty): reference pixels of one element to screen pixels.
struct Mapping {
    float Sx = 1, Sy = 1, Tx = 0, Ty = 0;

    UiRect Apply(const UiRect& r) const {
        float x0 = Sx * r.XMin + Tx, x1 = Sx * r.XMax + Tx;
        float y0 = Sy * r.YMin + Ty, y1 = Sy * r.YMax + Ty;
        if (x1 < x0) std::swap(x0, x1);
        if (y1 < y0) std::swap(y0, y1);
        return {x0, y0, x1, y1};
    }
    // This mapping after a scale by (sx, sy) about c.
    Mapping ScaledAbout(Vector2 c, float sx, float sy) const {
        return {Sx * sx, Sy * sy, Sx * (1 - sx) * c.x + Tx, Sy * (1 - sy) * c.y + Ty};
    }
};

struct Context {
    UiRect Parent;  // reference pixels of the parent element's frame
    Mapping Map;
    UiRect Clip;
    bool Clipped = false;
    Color Tint = Color::White();
    bool Visible = true;
    UiTurn Turn;  // the turn of the objects above
};

// A child's place along its parent's row or column: the left edge (row) or
// the top edge (column) of its box with margins, in the parent's reference pixels.
struct FlowSlot {
    UiFlow Axis = UiFlow::None;
    float Start = 0;
};

constexpr std::uint32_t NO_NODE = ~std::uint32_t{0};

// The watch on the transform of an object the last layout visited, looked
// at by every query (so kept small and apart from the rest of its node).
struct Watched {
    Handle<const Transform> T;  // a handle: objects without elements leave the tree unannounced
    const Transform* Parent;
    std::uint64_t Version;
    float ScaleX, ScaleY;
    float Turn;                  // its turn about z as laid out (degrees)
    std::uint32_t Rescaled = 0;  // 1: its local scale or turn changed since its node was laid out
    // Its number of children: an object given a new parent changes the version
    // of neither parent, so an object moved in under a laid-out one shows here.
    std::uint32_t Children = 0;
};

// One object the last layout visited, in visiting order (an object before
// the objects below it, so a subtree is a run of nodes and its draw items a
// run of the draw list), at the same index as its watch. It keeps what the
// object was laid out in, so its subtree can be laid out again on its own.
struct Node {
    Context Ctx;  // its parent element's frame
    FlowSlot Slot;
    bool Slotted = false;
    const SceneObject* RootObject = nullptr;
    std::uint32_t ParentNode = NO_NODE;
    std::uint32_t End = 0;  // one past the last node below it
    std::uint32_t DrawBegin = 0, DrawEnd = 0;
};

struct RootWatch {
    Handle<UiRoot> Root;
    float ReferenceHeight;
    int SortOrder;
};

constexpr int GRID = 16;
constexpr std::size_t MAX_CHANGED_ELEMENTS = 64;

struct UiState {
    bool Installed = false;
    bool Dirty = true;
    std::uint64_t Pass = 0;
    std::uint64_t WholePass = 0;  // the last layout of everything: elements it did not reach are out of date
    int ScreenW = -1, ScreenH = -1;
    std::uint64_t StructureSeen = ~std::uint64_t{0};  // Transform::StructureVersion() at the last count of children
    std::vector<UiDrawItem> Draw;
    std::vector<Watched> Watch;
    std::vector<Node> Nodes;
    // Subtrees to lay out again: elements whose geometry changed (with
    // whether their parent's flow depends on it) and nodes whose scale changed.
    std::vector<std::pair<Handle<UiElement>, bool>> ChangedElements;
    std::vector<std::uint32_t> ChangedNodes;
    std::vector<Watched> ScratchWatch;
    std::vector<Node> ScratchNodes;
    std::vector<UiDrawItem> ScratchDraw;
    std::vector<RootWatch> Roots;
    std::vector<Handle<UiRoot>> ActiveRoots;  // every active root, in no particular order
    // Hit grid over the screen: cell c lists the draw indices of pointer
    // blocking items overlapping it, ascending, in CellItems[CellStart[c] .. CellStart[c + 1]).
    std::vector<std::uint32_t> CellStart;
    std::vector<std::uint32_t> CellItems;
    float CellW = 1, CellH = 1;
    std::uint64_t NextHandlerId = 1;

    // The press in progress.
    bool Active = false;
    bool JustPressed = false;
    Handle<UiElement> Pressed;
    std::vector<Handle<UiElement>> Chain;  // the pressed element, then the elements above it
    Handle<Interactable> Gate;
    bool HasGate = false;
    bool ClickOnRelease = true;
    bool Broken = false;  // its element or interactable went inactive meanwhile
    Vector2 PressPosition;
    Vector2 LastPosition;
    // Where the pressed element lay when it took the press (inside its clip):
    // a press handler may shrink it, yet a release there still clicks it.
    UiRect PressRect;
};

UiState& State() { return AppStatic<UiState>(); }

float FiniteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// An object's turn about z in degrees (anticlockwise on screen): where its
// local rotation takes the x axis, seen from in front of the screen.
float TurnOf(const Transform& t) {
    const Vector3 x = t.LocalRotation() * Vector3{1, 0, 0};
    if (!(std::fabs(x.x) + std::fabs(x.y) > 1e-6f)) return 0;
    const float degrees = std::atan2(x.y, x.x) * 180.0f / 3.14159265358979f;
    return std::isfinite(degrees) ? degrees : 0;
}

// The block's rectangle placed at its slot along the flow (across it as Place put it).
UiRect PlaceInSlot(const UiBlock& b, const UiRect& parent, const FlowSlot& slot) {
    const UiRect r = UiElementAccess::Place(b, parent);
    const UiMargins& m = b.Margins();
    if (slot.Axis == UiFlow::Row) {
        const float pw = parent.Width();
        const float ml = m.Left.Resolve(pw), mr = m.Right.Resolve(pw);
        const float x0 = slot.Start + ml + b.Position().X.Resolve(pw - ml - mr);
        return {x0, r.YMin, x0 + r.Width(), r.YMax};
    }
    const float ph = parent.Height();
    const float mb = m.Bottom.Resolve(ph), mt = m.Top.Resolve(ph);
    const float y1 = slot.Start - mt + b.Position().Y.Resolve(ph - mb - mt);
    return {r.XMin, y1 - r.Height(), r.XMax, y1};
}

// The length of the block's box with margins along the flow.
float OuterLength(const UiBlock& b, const UiRect& parent, UiFlow axis) {
    const UiRect r = UiElementAccess::Place(b, parent);
    const UiMargins& m = b.Margins();
    if (axis == UiFlow::Row) return m.Left.Resolve(parent.Width()) + r.Width() + m.Right.Resolve(parent.Width());
    return m.Top.Resolve(parent.Height()) + r.Height() + m.Bottom.Resolve(parent.Height());
}

bool TakesPart(const SceneObject& o, const SceneObject& rootObject) {
    return o.ActiveInHierarchy() && !o.PendingDestroy() && (&o == &rootObject || !o.GetComponent<UiRoot>());
}

// Lays out objects into a run of nodes and draw items that starts at the
// given indices of the whole lists (0 for everything).
class Layouter {
public:
    Layouter(std::uint64_t pass, std::vector<Watched>& watch, std::vector<Node>& nodes, std::uint32_t nodeBase,
             std::vector<UiDrawItem>& draw, std::uint32_t drawBase)
        : _pass(pass), _watch(watch), _nodes(nodes), _nodeBase(nodeBase), _draw(draw), _drawBase(drawBase) {}

    void Visit(SceneObject& object, const Context& ctx, const SceneObject& rootObject, const FlowSlot* slot = nullptr,
               std::uint32_t parentNode = NO_NODE) {
        if (!object.ActiveInHierarchy() || object.PendingDestroy()) return;

        // One look at each component: elements, masks (every enabled mask
        // tints; any of them that clips, clips) and roots.
        _elements.clear();
        Color tint = ctx.Tint;
        bool clips = false;
        for (const auto& c : object.Components()) {
            if (auto* e = dynamic_cast<UiElement*>(c.get())) {
                if (!e->PendingDestroy()) _elements.push_back(e);
            } else if (auto* m = dynamic_cast<ClipMask*>(c.get())) {
                if (m->Enabled() && !m->PendingDestroy()) {
                    tint = tint * m->Tint();
                    clips = clips || m->Clipping();
                }
            } else if (&object != &rootObject && dynamic_cast<UiRoot*>(c.get())) {
                return;  // laid out by its own root
            }
        }
        // _elements is reused by the children: keep this object's own (rarely more than a few).
        UiElement* few[4];
        std::vector<UiElement*> many;
        std::span<UiElement* const> elements;
        if (_elements.size() <= 4) {
            std::copy(_elements.begin(), _elements.end(), few);
            elements = std::span<UiElement* const>(few, _elements.size());
        } else {
            many = _elements;
            elements = many;
        }

        const Transform& t = object.GetTransform();
        const Vector3 scale = t.LocalScale();
        const float sx = FiniteOr(scale.x, 0), sy = FiniteOr(scale.y, 0);
        const float turn = TurnOf(t);
        const auto at = static_cast<std::uint32_t>(_nodes.size());
        const std::uint32_t self = _nodeBase + at;
        _watch.push_back({Handle<const Transform>(&t), t.Parent(), t.LocalVersion(), scale.x, scale.y, turn, 0,
                          static_cast<std::uint32_t>(t.ChildCount())});
        {
            Node n{ctx};
            if (slot) n.Slot = *slot;
            n.Slotted = slot != nullptr;
            n.RootObject = &rootObject;
            n.ParentNode = parentNode;
            n.DrawBegin = DrawIndex();
            _nodes.push_back(std::move(n));
        }

        Context child = ctx;
        child.Tint = tint;
        bool first = true;
        const UiBlock* flowBlock = nullptr;
        for (UiElement* e : elements) {
            const UiBlock* block = e->AsBlock();
            const UiRect local = first && slot && block ? PlaceInSlot(*block, ctx.Parent, *slot)
                                                        : UiElementAccess::Place(*e, ctx.Parent);
            const Mapping map = ctx.Map.ScaledAbout(local.Center(), sx, sy);
            const UiRect screen = map.Apply(local);
            const bool visible = ctx.Visible && e->Visible();
            const bool shown = visible && e->Enabled();
            const float pixels = std::fabs(map.Sy);
            UiElementAccess::Store(*e, _pass, self, local, screen, ctx.Clip, ctx.Clipped, tint, shown, pixels);
            UiTurn drawn = ctx.Turn;
            if (turn != 0) {
                const Vector2 pivot = e->TurnPivot();
                const Vector2 at{screen.XMin + screen.Width() * FiniteOr(pivot.x, 0.5f),
                                 screen.YMin + screen.Height() * FiniteOr(pivot.y, 0.5f)};
                drawn = UiTurn::About(at, turn).Then(ctx.Turn);
            }
            if (shown) _draw.push_back({e, e->DrawKind(), screen, ctx.Clip, ctx.Clipped, tint, pixels, drawn});
            if (first) {
                first = false;
                if (block && block->ChildFlow() != UiFlow::None) flowBlock = block;
                child.Parent = local;
                child.Map = map;
                child.Visible = visible;
                child.Turn = drawn;
                if (clips) {
                    child.Clip = UiRect::Intersect(ctx.Clip, screen);
                    child.Clipped = true;
                }
            }
        }
        if (!flowBlock) {
            for (Transform* ct : t.Children()) Visit(ct->Object(), child, rootObject, nullptr, self);
        } else {
            VisitFlow(t, *flowBlock, child, rootObject, self);
        }
        Node& n = _nodes[at];
        n.End = _nodeBase + static_cast<std::uint32_t>(_nodes.size());
        n.DrawEnd = DrawIndex();
    }

private:
    std::uint32_t DrawIndex() const { return _drawBase + static_cast<std::uint32_t>(_draw.size()); }

    // The children of a row or column, each at its slot.
    void VisitFlow(const Transform& t, const UiBlock& parentBlock, const Context& child, const SceneObject& rootObject,
                   std::uint32_t self) {
        const UiFlow axis = parentBlock.ChildFlow();
        const UiRect& p = child.Parent;
        std::vector<float> outer(t.Children().size(), 0.0f);
        std::vector<bool> slotted(t.Children().size(), false);
        float total = 0;
        int n = 0;
        for (std::size_t i = 0; i < t.Children().size(); ++i) {
            const SceneObject& o = t.Children()[i]->Object();
            if (!TakesPart(o, rootObject)) continue;
            const UiBlock* b = FirstBlock(o);
            if (!b) continue;
            outer[i] = OuterLength(*b, p, axis);
            slotted[i] = true;
            total += outer[i];
            ++n;
        }
        const float axisLength = axis == UiFlow::Row ? p.Width() : p.Height();
        const float spacing = parentBlock.ChildSpacing().Resolve(axisLength);
        if (n > 1) total += spacing * static_cast<float>(n - 1);
        const float free = axisLength - total;
        float offset = 0, gap = spacing;
        switch (parentBlock.ChildJustify()) {
            case UiJustify::Center: offset = free * 0.5f; break;
            case UiJustify::End: offset = free; break;
            case UiJustify::SpaceBetween:
                if (n > 1) {
                    gap += free / static_cast<float>(n - 1);
                } else {
                    offset = free * 0.5f;
                }
                break;
            case UiJustify::SpaceEvenly:
                offset = free / static_cast<float>(n + 1);
                gap += offset;
                break;
            default: break;
        }
        float cursor = axis == UiFlow::Row ? p.XMin + offset : p.YMax - offset;
        for (std::size_t i = 0; i < t.Children().size(); ++i) {
            SceneObject& o = t.Children()[i]->Object();
            if (!slotted[i]) {
                Visit(o, child, rootObject, nullptr, self);
                continue;
            }
            const FlowSlot slot{axis, cursor};
            Visit(o, child, rootObject, &slot, self);
            cursor += axis == UiFlow::Row ? outer[i] + gap : -(outer[i] + gap);
        }
    }

    static const UiBlock* FirstBlock(const SceneObject& o) {
        for (const auto& c : o.Components()) {
            auto* e = dynamic_cast<const UiElement*>(c.get());
            if (!e || e->PendingDestroy()) continue;
            return e->AsBlock();  // the first element decides
        }
        return nullptr;
    }

    std::uint64_t _pass;
    std::vector<Watched>& _watch;
    std::vector<Node>& _nodes;
    std::uint32_t _nodeBase;
    std::vector<UiDrawItem>& _draw;
    std::uint32_t _drawBase;
    std::vector<UiElement*> _elements;
};

void BuildGrid(UiState& s) {
    const float w = static_cast<float>(s.ScreenW), h = static_cast<float>(s.ScreenH);
    s.CellW = w > 0 ? w / GRID : 1;
    s.CellH = h > 0 ? h / GRID : 1;
    s.CellStart.assign(GRID * GRID + 1, 0);
    s.CellItems.clear();
    struct Span {
        int X0, Y0, X1, Y1;
    };
    std::vector<Span> spans(s.Draw.size(), Span{1, 1, 0, 0});
    const auto cell = [](float v, float size) {
        const float c = std::floor(v / size);
        return std::clamp(Math::CheckedToInt(c), 0, GRID - 1);
    };
    for (std::size_t i = 0; i < s.Draw.size(); ++i) {
        const UiDrawItem& d = s.Draw[i];
        if (!d.Element->BlocksPointer()) continue;
        const UiRect r = d.Clipped ? UiRect::Intersect(d.Rect, d.Clip) : d.Rect;
        if (r.Empty() || r.XMax <= 0 || r.YMax <= 0 || r.XMin >= w || r.YMin >= h) continue;
        Span sp{cell(r.XMin, s.CellW), cell(r.YMin, s.CellH), cell(r.XMax, s.CellW), cell(r.YMax, s.CellH)};
        spans[i] = sp;
        for (int y = sp.Y0; y <= sp.Y1; ++y)
            for (int x = sp.X0; x <= sp.X1; ++x) ++s.CellStart[y * GRID + x + 1];
    }
    for (int c = 0; c < GRID * GRID; ++c) s.CellStart[c + 1] += s.CellStart[c];
    s.CellItems.resize(s.CellStart[GRID * GRID]);
    std::vector<std::uint32_t> fill(s.CellStart.begin(), s.CellStart.end() - 1);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span& sp = spans[i];
        for (int y = sp.Y0; y <= sp.Y1; ++y)
            for (int x = sp.X0; x <= sp.X1; ++x) s.CellItems[fill[y * GRID + x]++] = static_cast<std::uint32_t>(i);
    }
}

void LayOutRoots(UiState& s);

void Layout(UiState& s) {
    s.Dirty = false;
    ++s.Pass;
    s.WholePass = s.Pass;
    s.ScreenW = Screen::Width();
    s.ScreenH = Screen::Height();
    s.Draw.clear();
    s.Watch.clear();
    s.Nodes.clear();
    s.Roots.clear();
    s.ChangedElements.clear();
    s.ChangedNodes.clear();
    if (Application::HasCurrent()) LayOutRoots(s);
    BuildGrid(s);
}

void LayOutRoots(UiState& s) {
    std::vector<UiRoot*> roots;
    for (const Handle<UiRoot>& h : s.ActiveRoots) {
        if (UiRoot* r = h.Get(); r && r->IsActiveAndEnabled()) roots.push_back(r);
    }
    std::sort(roots.begin(), roots.end(), [](const UiRoot* a, const UiRoot* b) {
        return a->SortOrder != b->SortOrder ? a->SortOrder < b->SortOrder : a->CreationNumber() < b->CreationNumber();
    });
    const UiRect screen{0, 0, static_cast<float>(s.ScreenW), static_cast<float>(s.ScreenH)};
    Layouter layouter(s.Pass, s.Watch, s.Nodes, 0, s.Draw, 0);
    for (UiRoot* root : roots) {
        if (root->PendingDestroy()) continue;
        s.Roots.push_back({root, root->ReferenceHeight, root->SortOrder});
        if (!(root->ReferenceHeight > 0) || !std::isfinite(root->ReferenceHeight)) {
            Log::Error("UI root reference height must be above zero", root);
        }
        const float k = root->ScaleFactor();
        if (!(k > 0) || !std::isfinite(k)) continue;
        Context ctx;
        ctx.Parent = root->ReferenceRect();
        ctx.Map = {k, k, 0, 0};
        ctx.Clip = screen;
        layouter.Visit(root->Object(), ctx, root->Object());
    }
}

// True when everything must be laid out again; otherwise the nodes whose
// local scale changed are added to ChangedNodes.
bool NeedsWholeLayout(UiState& s) {
    if (s.Dirty) return true;
    if (Screen::Width() != s.ScreenW || Screen::Height() != s.ScreenH) return true;
    for (const RootWatch& r : s.Roots) {
        const UiRoot* root = r.Root.Get();
        if (!root || root->ReferenceHeight != r.ReferenceHeight || root->SortOrder != r.SortOrder) return true;
    }
    // A child moved in under a laid-out object changes no version of its own
    // parent: the children are counted again only when some transform's
    // children changed since the last look.
    const std::uint64_t structure = Transform::StructureVersion();
    if (structure != s.StructureSeen) {
        for (const Watched& w : s.Watch) {
            const Transform* t = w.T.Get();
            if (!t || t->Children().size() != w.Children) return true;
        }
        s.StructureSeen = structure;
    }
    // This loop runs on every query: it only reads and marks, so it stays tight.
    // Every object of the UI is watched, so each one's own writes are what it
    // compares (a moved ancestor moves nothing the UI lays out).
    std::uint32_t rescaled = 0;
    for (Watched& w : s.Watch) {
        const Transform* t = w.T.Get();
        if (!t) return true;
        if (t->LocalVersion() == w.Version) continue;
        if (t->Parent() != w.Parent) return true;
        // Moved only: the UI ignores it. A new scale or turn re-lays out the subtree.
        const Vector3 scale = t->LocalScale();
        if (scale.x != w.ScaleX || scale.y != w.ScaleY || TurnOf(*t) != w.Turn) {
            w.Rescaled = 1;
            rescaled = 1;
        }
        w.Version = t->LocalVersion();
    }
    if (rescaled) {
        for (std::size_t i = 0; i < s.Watch.size(); ++i) {
            if (s.Watch[i].Rescaled) s.ChangedNodes.push_back(static_cast<std::uint32_t>(i));
        }
    }
    return false;
}

// Lays out the subtree of node `i` again in the frame it was laid out in;
// false when it no longer fits its place (a different number of nodes or
// draw items), which only a whole layout can settle.
bool LayOutSubtree(UiState& s, std::uint32_t i, bool& gridStale) {
    const Node old = s.Nodes[i];
    const Transform* t = s.Watch[i].T.Get();
    if (!t) return false;
    s.ScratchWatch.clear();
    s.ScratchNodes.clear();
    s.ScratchDraw.clear();
    Layouter layouter(s.Pass, s.ScratchWatch, s.ScratchNodes, i, s.ScratchDraw, old.DrawBegin);
    layouter.Visit(const_cast<SceneObject&>(t->Object()), old.Ctx, *old.RootObject, old.Slotted ? &old.Slot : nullptr,
                   old.ParentNode);
    if (s.ScratchNodes.size() != old.End - i || s.ScratchDraw.size() != old.DrawEnd - old.DrawBegin) return false;
    std::copy(s.ScratchWatch.begin(), s.ScratchWatch.end(), s.Watch.begin() + i);
    std::copy(s.ScratchNodes.begin(), s.ScratchNodes.end(), s.Nodes.begin() + i);
    for (std::size_t k = 0; k < s.ScratchDraw.size(); ++k) {
        const UiDrawItem& d = s.ScratchDraw[k];
        gridStale = gridStale || d.Element->BlocksPointer();
        s.Draw[old.DrawBegin + k] = d;
    }
    return true;
}

// Lays out again only the subtrees that changed, when nothing else did; true when it laid out.
bool LayOutChanges(UiState& s) {
    std::vector<std::uint32_t>& roots = s.ChangedNodes;
    for (const auto& [handle, parentDepends] : s.ChangedElements) {
        const UiElement* e = handle.Get();
        // An element the last layouts did not reach is laid out by the whole layout that brings it in.
        if (!e || UiElementAccess::Pass(*e) == 0 || UiElementAccess::Pass(*e) < s.WholePass) continue;
        std::uint32_t node = UiElementAccess::Node(*e);
        if (node >= s.Nodes.size() || s.Watch[node].T.Get() != &e->GetTransform()) continue;
        // In a row or column its size moves its siblings: the parent's subtree goes again.
        if (parentDepends && s.Nodes[node].Slotted && s.Nodes[node].ParentNode != NO_NODE) node = s.Nodes[node].ParentNode;
        roots.push_back(node);
    }
    s.ChangedElements.clear();
    if (roots.empty()) return false;
    std::sort(roots.begin(), roots.end());
    ++s.Pass;
    bool gridStale = false;
    std::uint32_t covered = 0;  // nodes below this one were laid out with an earlier subtree
    bool fits = true;
    for (std::uint32_t node : roots) {
        if (node < covered) continue;
        covered = s.Nodes[node].End;
        if (!LayOutSubtree(s, node, gridStale)) {
            fits = false;
            break;
        }
    }
    roots.clear();
    if (!fits) {
        Layout(s);
    } else if (gridStale) {
        BuildGrid(s);
    }
    return true;
}

// --- pointer routing ---

std::vector<Handle<UiElement>> ChainOf(UiElement* target) {
    std::vector<Handle<UiElement>> chain{target};
    const auto addObject = [&](const SceneObject& o) {
        for (const auto& c : o.Components()) {
            if (auto* e = dynamic_cast<UiElement*>(c.get()); e && e != target) chain.emplace_back(e);
        }
    };
    addObject(target->Object());
    for (const Transform* t = &target->GetTransform(); t; t = t->Parent()) {
        if (t != &target->GetTransform()) addObject(t->Object());
        if (t->Object().GetComponent<UiRoot>()) break;
    }
    return chain;
}

Interactable* GateOf(const UiElement& target) {
    for (const Transform* t = &target.GetTransform(); t; t = t->Parent()) {
        if (auto* i = t->Object().GetComponent<Interactable>()) return i;
        if (t->Object().GetComponent<UiRoot>()) break;
    }
    return nullptr;
}

void Deliver(UiEventType type, Vector2 position) {
    UiState& s = State();
    UiElement* target = s.Pressed.Get();
    const std::vector<Handle<UiElement>> chain = s.Chain;
    const Vector2 pressPosition = s.PressPosition;
    for (const Handle<UiElement>& h : chain) {
        UiElement* e = h.Get();
        if (!e) continue;
        std::vector<std::shared_ptr<UiHandler>> fns;
        UiElementAccess::HandlersFor(*e, type, e == target, fns);
        for (const auto& fn : fns) {
            UiElement* current = h.Get();
            if (!current) break;
            const UiPointerEvent ev{type, position, pressPosition, s.Pressed.Get(), current};
            Application::Guard(current, [&] { (*fn)(ev); });
        }
    }
}

void EndGesture() {
    UiState& s = State();
    s.Active = false;
    s.JustPressed = false;
    s.Pressed.Reset();
    s.Chain.clear();
    s.Gate.Reset();
    s.HasGate = false;
    s.Broken = false;
}

bool StillPressable(const UiState& s) {
    if (s.Broken) return false;
    const UiElement* e = s.Pressed.Get();
    if (!e || e->PendingDestroy() || !e->IsActiveAndEnabled() || !e->IsShown()) return false;
    if (s.HasGate) {
        const Interactable* gate = s.Gate.Get();
        if (!gate || gate->PendingDestroy() || !gate->IsActiveAndEnabled()) return false;
    }
    return true;
}

void Cancel(Vector2 position) {
    Deliver(UiEventType::Cancel, position);
    EndGesture();
}

void Release(Vector2 position) {
    UiState& s = State();
    if (!StillPressable(s)) {
        Cancel(position);
        return;
    }
    Deliver(UiEventType::Release, position);
    if (s.ClickOnRelease && StillPressable(s)) {
        const UiElement* pressed = s.Pressed.Get();
        if (pressed && (s.PressRect.Contains(position) || pressed->ContainsInHierarchy(UiSystem::HitTest(position)))) {
            Deliver(UiEventType::Click, position);
        }
    }
    EndGesture();
}

void InputStage() {
    UiState& s = State();
    if (!s.Active) return;
    const PointerState& p = Input::Pointer();
    if (s.JustPressed) {
        s.JustPressed = false;
        if (p.Released && !p.Held) Release(p.Position);
        return;
    }
    if (!StillPressable(s)) {
        Cancel(p.Position);
        return;
    }
    if (p.Position != s.LastPosition) {
        s.LastPosition = p.Position;
        Deliver(UiEventType::Drag, p.Position);
        if (!s.Active) return;
    }
    if (p.Released) Release(p.Position);
}

}  // namespace

std::uint64_t UiNextHandlerId() { return State().NextHandlerId++; }

// `pass` is read after the layout, which may write it.
bool UiLayoutReached(const std::uint64_t& pass) {
    UiSystem::Update();
    return pass != 0 && pass >= State().WholePass;
}

Color UiDrawItem::FinalColor() const { return Element ? Element->GetColor() * Tint : Tint; }

void UiSystem::EnsureInstalled() {
    if (!Application::HasCurrent()) return;
    UiState& s = State();
    if (s.Installed) return;
    s.Installed = true;
    Input::EnsureSampling();  // the sample runs before the UI's own input step
    PointerDispatch::EnsureInstalled();
    PointerDispatch::SetUiRouter([](const PointerState& state) { return UiSystem::RoutePress(state); });
    Application::Current().AddFrameHook(FrameStage::Input, [](float) { InputStage(); });
}

void UiSystem::MarkLayoutDirty() { State().Dirty = true; }

void UiSystem::MarkGeometryChanged(const UiElement& element, bool parentDepends) {
    UiState& s = State();
    if (s.Dirty) return;
    if (!Application::HasCurrent()) {
        s.Dirty = true;
        return;
    }
    // Many changes before the next query: one whole layout is the cheaper way.
    if (s.ChangedElements.size() >= MAX_CHANGED_ELEMENTS) {
        s.Dirty = true;
        s.ChangedElements.clear();
        return;
    }
    s.ChangedElements.emplace_back(Handle<UiElement>(const_cast<UiElement*>(&element)), parentDepends);
}

bool UiSystem::Update() {
    UiState& s = State();
    if (NeedsWholeLayout(s)) {
        Layout(s);
        return true;
    }
    return LayOutChanges(s);
}

std::uint64_t UiSystem::LayoutCount() { return State().Pass; }

const std::vector<UiDrawItem>& UiSystem::DrawList() {
    Update();
    return State().Draw;
}

UiElement* UiSystem::HitTest(Vector2 p) {
    Update();
    const UiState& s = State();
    if (!(p.x >= 0) || !(p.y >= 0) || p.x >= static_cast<float>(s.ScreenW) || p.y >= static_cast<float>(s.ScreenH)) {
        return nullptr;
    }
    const int cx = std::min(GRID - 1, Math::CheckedToInt(p.x / s.CellW));
    const int cy = std::min(GRID - 1, Math::CheckedToInt(p.y / s.CellH));
    const int c = cy * GRID + cx;
    for (std::uint32_t i = s.CellStart[c + 1]; i-- > s.CellStart[c];) {
        const UiDrawItem& d = s.Draw[s.CellItems[i]];
        if (!d.Rect.Contains(p)) continue;
        if (d.Clipped && !d.Clip.Contains(p)) continue;
        return d.Element;
    }
    return nullptr;
}

bool UiSystem::RoutePress(const PointerState& state) {
    UiState& s = State();
    if (s.Active) {
        // A press still open: it ended with a release in this frame, or never will.
        if (state.Released) {
            Release(state.Position);
        } else {
            Cancel(state.Position);
        }
    }
    UiElement* hit = HitTest(state.Position);
    if (!hit) return false;
    Interactable* gate = GateOf(*hit);
    if (gate && !gate->IsActiveAndEnabled()) return true;  // taken, but no handler hears it
    s.Active = true;
    s.JustPressed = true;
    s.Pressed = hit;
    s.Chain = ChainOf(hit);
    s.Gate = gate;
    s.HasGate = gate != nullptr;
    s.ClickOnRelease = !gate || gate->ClickOnRelease;
    s.PressPosition = s.LastPosition = state.Position;
    s.PressRect = hit->IsClipped() ? UiRect::Intersect(hit->ScreenRect(), hit->ClipRect()) : hit->ScreenRect();
    Deliver(UiEventType::Press, state.Position);
    if (s.Active && !s.ClickOnRelease) Deliver(UiEventType::Click, state.Position);
    return true;
}

void UiSystem::RootActive(UiRoot& root, bool active) {
    if (!Application::HasCurrent()) return;
    UiState& s = State();
    auto& list = s.ActiveRoots;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Handle<UiRoot>& h) { return !h.Get() || h.Get() == &root; }),
               list.end());
    if (active) list.emplace_back(&root);
    s.Dirty = true;
}

void UiSystem::NoteInactive(const Component& component) {
    if (!Application::HasCurrent()) return;
    UiState& s = State();
    if (!s.Active) return;
    if (s.Pressed.Get() == &component || (s.HasGate && s.Gate.Get() == &component)) s.Broken = true;
}

UiElement* UiSystem::PressedElement() {
    UiState& s = State();
    return s.Active ? s.Pressed.Get() : nullptr;
}

}  // namespace Engine
