#include "Engine/Pool/ObjectPool.h"

#include <algorithm>
#include <map>
#include <vector>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/MissingObjectError.h"
#include "Engine/Core/Transform.h"

namespace Engine {
namespace {

// Slot in the upper 32 bits, generation in the lower: slot 3 with generation 2 gives
// 0x0000000300000002, so a slot reused under a new generation gets a different key.
std::uint64_t KeyOf(const EngineObject& o) {
    return (static_cast<std::uint64_t>(o.SlotIndex()) << 32) | o.SlotGeneration();
}

struct CopyInfo {
    Handle<SceneObject> Object;
    bool LentOut = false;
    std::uint32_t Generation = 0;
    std::uint64_t ShelfKey = 0;
};

// The copies of one template, in creation order.
struct Shelf {
    std::vector<std::uint64_t> Copies;
    bool HasOwnPlacement = false;
    Vector3 OwnPosition;
    Quaternion OwnRotation;
    // The template's own local scale: every lend starts from it.
    Vector3 OwnScale{1.0f, 1.0f, 1.0f};
    // At least the number of copies waiting to be lent again (copies that
    // died waiting are counted until the next look), so a lend with none
    // waiting looks at no copy.
    std::size_t Waiting = 0;
    // Copies after the last pruning; dead copies are dropped once the shelf
    // has doubled since, so pruning costs a lend no more than a constant.
    std::size_t PrunedSize = 0;
};

struct PoolState {
    std::map<std::uint64_t, Shelf> Shelves;     // by template
    std::map<std::uint64_t, CopyInfo> Copies;  // by copy
};

PoolState& State() { return AppStatic<PoolState>(); }

// Drops the copies that no longer exist.
void Prune(PoolState& st, Shelf& shelf) {
    auto dead = [&st](std::uint64_t key) {
        auto it = st.Copies.find(key);
        if (it == st.Copies.end()) return true;
        if (it->second.Object.Get()) return false;
        st.Copies.erase(it);
        return true;
    };
    shelf.Copies.erase(std::remove_if(shelf.Copies.begin(), shelf.Copies.end(), dead), shelf.Copies.end());
    shelf.PrunedSize = shelf.Copies.size();
}

const CopyInfo* Find(const SceneObject& object) {
    PoolState& st = State();
    auto it = st.Copies.find(KeyOf(object));
    if (it == st.Copies.end() || it->second.Object.Get() != &object) return nullptr;
    return &it->second;
}

}  // namespace

SceneObject* ObjectPool::Lend(const Template& tpl, Vector3 position, Quaternion rotation, SceneObject* parent) {
    return DoLend(tpl, Placement::Given, position, rotation, parent);
}

SceneObject* ObjectPool::Lend(const Template& tpl, SceneObject* parent) {
    return DoLend(tpl, Placement::Own, {}, Quaternion::Identity(), parent);
}

SceneObject* ObjectPool::LendAt(const Template& tpl, Vector3 position) {
    return DoLend(tpl, Placement::PositionOnly, position, Quaternion::Identity(), nullptr);
}

SceneObject* ObjectPool::DoLend(const Template& tpl, Placement placement, Vector3 position, Quaternion rotation,
                                SceneObject* parent) {
    const bool placed = placement == Placement::Given;
    Application& app = Application::Current();
    PoolState& st = State();
    std::uint64_t shelfKey = KeyOf(tpl);
    Shelf& shelf = st.Shelves[shelfKey];
    if (shelf.Waiting > 0 || shelf.Copies.size() >= 2 * shelf.PrunedSize + 8) Prune(st, shelf);

    // A waiting copy serves lends into its own scene only, so no object ends
    // up under a parent of another scene.
    Scene* target = parent ? &parent->GetScene() : app.ActiveScene();
    std::size_t waitingElsewhere = 0;
    for (std::size_t i = 0, n = shelf.Waiting > 0 ? shelf.Copies.size() : 0; i < n; ++i) {
        CopyInfo& info = st.Copies[shelf.Copies[i]];
        SceneObject* o = info.Object.Get();
        if (info.LentOut || !o || o->PendingDestroy()) continue;
        if (&o->GetScene() != target) {
            ++waitingElsewhere;
            continue;
        }
        Transform& t = o->GetTransform();
        Transform* parentTransform = parent ? &parent->GetTransform() : nullptr;
        if (t.Parent() != parentTransform) t.SetParent(parentTransform, false);
        if (placed) {
            t.SetPositionAndRotation(position, rotation);
        } else if (placement == Placement::PositionOnly) {
            t.SetPositionAndRotation(position, shelf.HasOwnPlacement ? shelf.OwnRotation : t.Rotation());
        } else if (shelf.HasOwnPlacement) {
            t.SetLocalPosition(shelf.OwnPosition);
            t.SetLocalRotation(shelf.OwnRotation);
        }
        // Whatever a tween or a slot left it at, the copy comes back at the template's size.
        if (shelf.HasOwnPlacement) t.SetLocalScale(shelf.OwnScale);
        info.LentOut = true;
        info.Generation += 1;
        shelf.Waiting -= 1;
        o->SetActive(true);
        return o;
    }
    shelf.Waiting = waitingElsewhere;

    // A fresh copy, registered while it is composed so its first enabled
    // handlers already find it lent out.
    Template wrapper([&tpl, &st, &shelf, shelfKey, placement, position](Scene& scene) -> SceneObject* {
        if (!tpl.Build) throw MissingObjectError("Template '" + tpl.Name() + "' has no builder");
        SceneObject* root = tpl.Build(scene);
        if (!root) return nullptr;
        if (!shelf.HasOwnPlacement) {
            shelf.HasOwnPlacement = true;
            shelf.OwnPosition = root->GetTransform().LocalPosition();
            shelf.OwnRotation = root->GetTransform().LocalRotation();
            shelf.OwnScale = root->GetTransform().LocalScale();
        }
        // Built at the scene root, so its own rotation is its world rotation.
        if (placement == Placement::PositionOnly) root->GetTransform().SetPosition(position);
        std::uint64_t key = KeyOf(*root);
        st.Copies[key] = CopyInfo{Handle<SceneObject>(root), true, 1, shelfKey};
        shelf.Copies.push_back(key);
        return root;
    });
    wrapper.SetName(tpl.Name());
    return placed ? app.Copy(wrapper, position, rotation, parent) : app.Copy(wrapper, parent);
}

void ObjectPool::TakeBack(SceneObject* object) {
    if (!object) {
        Log::Warning(NOT_LENT_WARNING);
        return;
    }
    PoolState& st = State();
    auto it = st.Copies.find(KeyOf(*object));
    if (it == st.Copies.end() || !it->second.LentOut || it->second.Object.Get() != object) {
        Log::Warning(NOT_LENT_WARNING, object);
        return;
    }
    it->second.LentOut = false;
    if (auto shelf = st.Shelves.find(it->second.ShelfKey); shelf != st.Shelves.end()) shelf->second.Waiting += 1;
    object->SetActive(false);
}

bool ObjectPool::IsPooled(const SceneObject& object) { return Find(object) != nullptr; }

bool ObjectPool::IsLentOut(const SceneObject& object) {
    const CopyInfo* info = Find(object);
    return info && info->LentOut;
}

std::uint32_t ObjectPool::LendGeneration(const SceneObject& object) {
    const CopyInfo* info = Find(object);
    return info ? info->Generation : 0;
}

namespace {
// Live copies of a template that pass `keep`.
template <class Keep>
int CountCopies(const Template& tpl, Keep keep) {
    PoolState& st = State();
    // Looks up without inserting, so counting a template that was never lent leaves no empty shelf
    // behind.
    auto it = st.Shelves.find(KeyOf(tpl));
    if (it == st.Shelves.end()) return 0;
    Prune(st, it->second);
    int n = 0;
    for (std::uint64_t key : it->second.Copies) {
        const CopyInfo& info = st.Copies[key];
        SceneObject* o = info.Object.Get();
        if (o && !o->PendingDestroy() && keep(info)) ++n;
    }
    return n;
}
}  // namespace

int ObjectPool::CopyCount(const Template& tpl) {
    return CountCopies(tpl, [](const CopyInfo&) { return true; });
}

int ObjectPool::WaitingCount(const Template& tpl) {
    return CountCopies(tpl, [](const CopyInfo& info) { return !info.LentOut; });
}

}  // namespace Engine
