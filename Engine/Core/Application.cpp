/*
 * Runs the application: it owns the scenes, components, routines and saves, and drives them one
 * frame at a time. Scenes and template copies are composed as a group, and their objects come to
 * life together once the outermost composition ends. Components sit in one registration-ordered
 * array, and the per-stage handler lists derive from it, updated lazily through a queue. Destroy
 * calls and LoadScene requests are only recorded while a frame runs; Frame carries them out at its
 * end, destruction before the load. User code may create, destroy or throw at nearly any point, so
 * loops work on handles, fixed counts or swapped-out batches, and exceptions are logged instead of
 * ending the frame.
 */
#include "Engine/Core/Application.h"

#include <algorithm>
#include <exception>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/PartTimer.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Save/SaveStore.h"
#include "Engine/Services/AnalyticsService.h"
#include "Engine/Services/LocalAnalytics.h"

namespace Engine {
namespace {

Application* g_current = nullptr;
// The first application gets generation 1, which differs from the 0 that AppStatic starts with, so
// its state is reset on first access under every new application.
std::uint64_t g_generation = 0;

// The physics accumulator never holds more than this much game time, so a
// long stall cannot turn into an endless run of catch-up steps.
constexpr double kMaxAccumulated = 1.0 / 3.0;

}  // namespace

std::uint64_t ApplicationGeneration() { return g_generation; }

SaveStore& Saves() { return Application::Current().Saves(); }

Application::Application(ApplicationOptions options) : _options(std::move(options)) {
    // The generation goes up before anything else is set up, so AppStatic state touched later in
    // this constructor already belongs to the new application and is not wiped again afterwards.
    ++g_generation;
    g_current = this;
    _dataFolder = _options.DataFolder.empty() ? SaveStore::DefaultFolder() : _options.DataFolder;
    _saves = std::make_unique<SaveStore>(_dataFolder);
    // Locks the folder for this application until it ends; the caller decides
    // what a folder in use or unusable means (Saves().OpenState()).
    _saves->Open();
    Random::Seed(_options.Seed);
    Time::Current();  // fresh clock
    _keptScene = std::make_unique<Scene>(*this, -1, "KeptAcrossScenes");
}

// Coroutine frames are destroyed first, because their locals may refer to objects that the scenes
// are about to free. The current pointer is cleared last, so destructors that run here can still
// reach Current().
Application::~Application() {
    for (auto& r : _routines) {
        if (r.Coroutine) r.Coroutine.destroy();
    }
    _routines.clear();
    _scenes.clear();
    _keptScene.reset();
    _assets.Clear();
    _analytics.reset();
    // If another application was constructed in the meantime it has taken over as current, and it
    // must stay so.
    if (g_current == this) g_current = nullptr;
}

Application& Application::Current() {
    if (!g_current) throw MissingObjectError("No application is running.");
    return *g_current;
}

bool Application::HasCurrent() { return g_current != nullptr; }

// Logs whatever fn throws and returns normally, so one failing handler does not keep the callers'
// loops from reaching the next one.
void Application::Guard(const EngineObject* context, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(e.what(), context);
    } catch (...) {
        Log::Error("Unknown error", context);
    }
}

// ---------------------------------------------------------------- scenes

void Application::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    // Registering an index again replaces its earlier name and builder.
    _sceneBuilders[buildIndex] = {std::move(name), std::move(builder)};
}

// Only notes the request; the load happens at the end of Frame. With several requests in one frame
// the last one wins.
void Application::LoadScene(int buildIndex) { _pendingLoad = buildIndex; }

void Application::LoadSceneNow(int buildIndex) {
    // An immediate load cancels a waiting request, which would otherwise replace this scene at the
    // end of the frame.
    _pendingLoad.reset();
    DoLoadScene(buildIndex);
}

// Before the first load, and briefly while DoLoadScene swaps scenes, there is no loaded scene.
// Objects created without a parent then land in the kept scene and survive later loads.
Scene* Application::ActiveScene() const {
    if (!_scenes.empty()) return _scenes.front().get();
    return _keptScene.get();
}

std::vector<Scene*> Application::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : _scenes) out.push_back(s.get());
    out.push_back(_keptScene.get());
    return out;
}

void Application::DoLoadScene(int buildIndex) {
    auto it = _sceneBuilders.find(buildIndex);
    // An unknown index is rejected before anything is torn down, so the running scene stays as it
    // was.
    if (it == _sceneBuilders.end()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    // The old scenes' objects are disabled and destroyed first.
    for (auto& scene : _scenes) {
        for (SceneObject* root : scene->RootObjects()) Destroy(root);
    }
    // Must come before the clear: the disable and destroy handlers need their objects and scene to
    // exist still.
    RunDestruction();
    _scenes.clear();
    CompactComponents();

    auto scene = std::make_unique<Scene>(*this, buildIndex, it->second.first);
    Scene* raw = scene.get();
    // The scene joins the list before its builder runs, so ActiveScene() already returns it for
    // objects the builder creates without naming a scene.
    _scenes.push_back(std::move(scene));
    SceneBuilder builder = it->second.second;  // a builder may register scenes
    BeginComposition();
    Guard(nullptr, [&] { builder(*raw); });
    EndComposition();
}

// ---------------------------------------------------------------- objects

void Application::ObjectCreated(SceneObject* o) {
    // While a composition is open, a new object is held back as not alive and remembered for
    // BringToLife. Outside one, nothing is delayed here.
    if (Composing()) {
        o->_alive = false;
        _composed.push_back(o);
    }
}

void Application::BeginComposition() { ++_compositionDepth; }

void Application::EndComposition() {
    // Only the outermost end brings objects to life. A template copied inside a scene builder
    // takes the depth from 1 to 2 and back to 1, so its objects wait for the rest of the scene.
    if (--_compositionDepth > 0) return;
    std::vector<Handle<SceneObject>> objects;
    // The list is emptied before anything comes to life, so a composition started by one of these
    // objects gathers its own list.
    objects.swap(_composed);
    BringToLife(objects);
}

// Works in passes over the whole group: alive flags first, then hierarchy flags, then components.
// When the first component is refreshed, the other objects of the group are already alive with
// settled flags.
void Application::BringToLife(const std::vector<Handle<SceneObject>>& objects) {
    for (const auto& h : objects) {
        if (SceneObject* o = h.Get()) {
            o->_alive = true;
            o->UpdateHierarchyFlag();
        }
    }
    // Parents were composed before children, so flags settle in one pass.
    for (const auto& h : objects) {
        if (SceneObject* o = h.Get()) o->UpdateHierarchyFlag();
    }
    for (const auto& h : objects) {
        SceneObject* o = h.Get();
        if (!o || !o->ActiveInHierarchy()) continue;
        std::vector<Handle<Component>> comps;
        // Handles are collected first because a refresh may add or remove components on this
        // object, which would upset a walk over the live list.
        for (auto& c : o->_components) comps.emplace_back(c.get());
        for (auto& ch : comps) {
            if (Component* c = ch.Get()) c->Refresh();
        }
    }
}

SceneObject* Application::CreateObject(std::string name, SceneObject* parent) {
    Scene* scene = parent ? &parent->GetScene() : ActiveScene();
    return scene->CreateObject(std::move(name), parent);
}

SceneObject* Application::Copy(const Template& tpl, SceneObject* parent) { return CopyPlaced(tpl, parent, nullptr); }

SceneObject* Application::Copy(const Template& tpl, Vector3 position, Quaternion rotation, SceneObject* parent) {
    std::pair<Vector3, Quaternion> placement{position, rotation};
    return CopyPlaced(tpl, parent, &placement);
}

// Parent and placement are applied inside the composition, so components see the final position
// when they come to life. Returns nullptr, with the error logged, when the template has no builder
// or it throws before returning. Inside an outer composition the returned object is not alive yet.
SceneObject* Application::CopyPlaced(const Template& tpl, SceneObject* parent,
                                     const std::pair<Vector3, Quaternion>* placement) {
    Scene* scene = parent ? &parent->GetScene() : ActiveScene();
    BeginComposition();
    SceneObject* root = nullptr;
    Guard(&tpl, [&] {
        if (!tpl.Build) throw MissingObjectError("Template '" + tpl.Name() + "' has no builder");
        root = tpl.Build(*scene);
    });
    if (root) {
        if (parent) root->GetTransform().SetParent(&parent->GetTransform(), false);
        if (placement) root->GetTransform().SetPositionAndRotation(placement->first, placement->second);
    }
    EndComposition();
    return root;
}

namespace {
// The object and its descendants, depth-first, own object first, children in order.
std::vector<SceneObject*> Subtree(SceneObject* root) {
    std::vector<SceneObject*> tree;
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        const auto& children = o->GetTransform().Children();
        // Children are pushed in reverse so that the first one is popped first. A root with
        // children A and B, where A has a child A1, gives root, A, A1, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->Object());
    }
    return tree;
}
}  // namespace

// Marks the whole subtree at once, which takes its components out of further stage handlers this
// frame, but queues just the top object; RunDestruction does the freeing. Repeated calls on a
// marked object do nothing.
void Application::Destroy(SceneObject* object) {
    if (!object || object->_pendingDestroy) return;
    for (SceneObject* o : Subtree(object)) {
        o->_pendingDestroy = true;
        for (auto& c : o->_components) {
            c->_pendingDestroy = true;
            QueueStageUpdate(c.get());
        }
    }
    _pendingDestroy.emplace_back(object);
}

void Application::Destroy(Component* component) {
    if (!component || component->_pendingDestroy) return;
    component->_pendingDestroy = true;
    QueueStageUpdate(component);
    _pendingDestroy.emplace_back(component);
}

void Application::KeepAcrossScenes(SceneObject* object) {
    if (!object) return;
    // Works on the root even when given a child, so a tree is never split between two scenes.
    SceneObject* root = &object->GetTransform().Root()->Object();
    if (&root->GetScene() == _keptScene.get()) return;
    // Move the whole tree, in creation order, into the kept scene.
    std::vector<SceneObject*> tree = Subtree(root);
    Scene& from = root->GetScene();
    std::vector<std::unique_ptr<SceneObject>> moved;
    for (auto it = from._objects.begin(); it != from._objects.end();) {
        if (std::find(tree.begin(), tree.end(), it->get()) != tree.end()) {
            moved.push_back(std::move(*it));
            it = from._objects.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& o : moved) _keptScene->Put(std::move(o));
}

void Application::RunDestruction() {
    // Destruction may request more destruction; run until settled.
    while (!_pendingDestroy.empty()) {
        // The batch is swapped out because handlers may queue more, which the outer loop picks up.
        // It holds handles because freeing one target can free a later one: with a parent and its
        // child both queued, the child's handle may be empty by its turn.
        std::vector<Handle<EngineObject>> batch;
        batch.swap(_pendingDestroy);
        for (auto& h : batch) {
            EngineObject* target = h.Get();
            if (!target) continue;
            if (auto* o = dynamic_cast<SceneObject*>(target)) {
                // Disabled handlers, then destroyed handlers, over the subtree.
                std::vector<SceneObject*> tree = Subtree(o);
                StopRoutines(o);
                // The whole subtree is disabled before the first OnDestroyed runs, so no destroyed
                // handler meets a component of its own tree that was still running when the pass
                // began.
                for (SceneObject* x : tree) {
                    for (auto& c : x->_components) {
                        if (c->_running) {
                            // The flag is cleared and the running lists updated before the handler
                            // is called, so OnDisable already sees this component as not running.
                            c->_running = false;
                            Component* raw = c.get();
                            RunningChanged(raw);
                            Guard(raw, [raw] { raw->OnDisable(); });
                        }
                    }
                }
                for (SceneObject* x : tree) {
                    for (auto& c : x->_components) {
                        // Components that never reached the created state get no OnDestroyed.
                        if (c->_created) {
                            Component* raw = c.get();
                            Guard(raw, [raw] { raw->OnDestroyed(); });
                        }
                    }
                }
                FreeObject(o);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                FreeComponent(c);
            }
        }
    }
}

// Frees the component within the call instead of at the end of the frame. The caller's pointer is
// dangling afterwards.
void Application::DestroyNow(Component* component) {
    if (!component) return;
    component->_pendingDestroy = true;
    FreeComponent(component);
}

void Application::FreeComponent(Component* c) {
    if (c->_running) {
        c->_running = false;
        RunningChanged(c);
        Guard(c, [c] { c->OnDisable(); });
    }
    StopRoutines(c);
    if (c->_created) Guard(c, [c] { c->OnDestroyed(); });
    SceneObject& owner = c->Object();
    auto it = std::find_if(owner._components.begin(), owner._components.end(),
                           [&](const auto& p) { return p.get() == c; });
    if (it != owner._components.end()) {
        // Must come before the erase, which frees the component and would leave its pointer behind
        // in the application's array.
        UnregisterComponent(c);
        owner._components.erase(it);
    }
}

void Application::FreeObject(SceneObject* o) {
    // Free children first, then detach and free this object.
    std::vector<Transform*> children = o->GetTransform().Children();
    // Recurses over a copy of the child list, since each freed child detaches itself from this
    // object. No handlers are called here; RunDestruction has already run them for the subtree.
    for (Transform* t : children) FreeObject(&t->Object());
    for (auto& c : o->_components) UnregisterComponent(c.get());
    o->GetTransform().DetachFromParent();
    Scene& scene = o->GetScene();
    std::unique_ptr<SceneObject> owned = scene.Take(o);
    owned.reset();
}

// ---------------------------------------------------------------- components

void Application::RegisterComponent(Component* c) {
    // The component remembers its slot, so it can be unregistered without a search, and the stage
    // lists use the slot as their sort key.
    c->_appIndex = _components.size();
    _components.push_back(c);
}

void Application::UnregisterComponent(Component* c) {
    // The slot check makes a second call for the same component harmless. The slot is set to null,
    // not erased, so the other components' indices stay valid until CompactComponents.
    if (c->_appIndex < _components.size() && _components[c->_appIndex] == c) {
        _components[c->_appIndex] = nullptr;
        _componentsDirty = true;
        if (c->_stages != 0) _stageHoles = true;
        if (c->_running) {
            for (RunningListBase* list : _runningListOrder) list->Update(c, false);
        }
    }
}

// Closes the gaps and keeps the order: [A, null, C] becomes [A, C], and C's index drops from 2 to
// 1. Because the relative order is unchanged, the stage lists stay sorted without being rebuilt.
void Application::CompactComponents() {
    if (!_componentsDirty) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < _components.size(); ++r) {
        if (Component* c = _components[r]) {
            c->_appIndex = w;
            _components[w++] = c;
        }
    }
    _components.resize(w);
    _componentsDirty = false;
}

// ---------------------------------------------------------------- routines

void WaitForNextFrame::await_suspend(Routine::HandleType h) const noexcept {
    h.promise().Wait = Routine::WaitKind::NextFrame;
    // Remembers the frame so the wait cannot end within it. A routine that starts waiting in an
    // OnFrame of frame 10 meets the routine pass of that same frame, fails 10 > 10, and goes on in
    // frame 11.
    h.promise().StartFrame = Time::FrameCount();
}
void WaitForEndOfFrame::await_suspend(Routine::HandleType h) const noexcept {
    // No frame is recorded, so a wait begun in a frame handler ends in the same frame's closing
    // pass.
    h.promise().Wait = Routine::WaitKind::EndOfFrame;
}
void WaitForSeconds::await_suspend(Routine::HandleType h) const noexcept {
    h.promise().Wait = Routine::WaitKind::GameSeconds;
    // Measured on the game clock, which stands still while the time scale is 0. A wait of 0
    // seconds still lasts until the next frame.
    h.promise().Until = Time::GameTime() + Seconds;
    h.promise().StartFrame = Time::FrameCount();
}
void WaitForRealSeconds::await_suspend(Routine::HandleType h) const noexcept {
    h.promise().Wait = Routine::WaitKind::RealSeconds;
    h.promise().Until = Time::RealTime() + Seconds;
    h.promise().StartFrame = Time::FrameCount();
}

void Application::StartRoutine(Component& owner, Routine routine) {
    // From here on this function owns the coroutine: each path has to destroy it or store it.
    Routine::HandleType h = routine.Release();
    if (!h) return;
    if (!owner.Object().ActiveInHierarchy() || owner.PendingDestroy()) {
        // Routines only run on active objects.
        h.destroy();
        Log::Warning("Routine not started: its object is inactive", &owner);
        return;
    }
    RoutineEntry e{h, Handle<Component>(&owner), &owner.Object()};
    // The first stretch runs inside this call, up to the first wait. A routine that finishes or
    // throws before waiting is never stored.
    if (StepRoutine(e)) _routines.push_back(e);
}

// Resumes the coroutine once. True means it is suspended again and the caller must keep it; false
// means it ended or threw and has been destroyed, so the handle must not be used again.
bool Application::StepRoutine(RoutineEntry& e) {
    auto& p = e.Coroutine.promise();
    p.Wait = Routine::WaitKind::None;
    e.Coroutine.resume();
    if (p.Error) {
        try {
            std::rethrow_exception(p.Error);
        } catch (const std::exception& ex) {
            Log::Error(ex.what(), e.Owner.Get());
        } catch (...) {
            Log::Error("Unknown error in a routine", e.Owner.Get());
        }
        e.Coroutine.destroy();
        return false;
    }
    if (e.Coroutine.done()) {
        e.Coroutine.destroy();
        return false;
    }
    return true;
}

std::size_t Application::RoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(_routines.begin(), _routines.end(), [](const RoutineEntry& r) { return bool(r.Coroutine); }));
}

void Application::StopRoutines(const SceneObject* object) {
    for (auto& e : _routines) {
        if (e.Coroutine && e.Object == object) {
            // The entry is emptied but left in place, because ResumeRoutines may be walking the
            // list by index at this moment and removes empty entries itself when done.
            e.Coroutine.destroy();
            e.Coroutine = {};
        }
    }
}

void Application::StopRoutines(const Component* owner) {
    for (auto& e : _routines) {
        if (e.Coroutine && e.Owner.Get() == owner) {
            e.Coroutine.destroy();
            e.Coroutine = {};
        }
    }
}

void Application::ResumeRoutines(bool endOfFrame) {
    std::size_t n = _routines.size();  // routines started now wait for the next pass
    for (std::size_t i = 0; i < n; ++i) {
        // A copy, because the step below may start routines, and the growing vector would
        // invalidate a reference.
        RoutineEntry e = _routines[i];
        if (!e.Coroutine) continue;
        Component* owner = e.Owner.Get();
        // Deactivating an object ends its routines for good at the next pass; they do not continue
        // when it becomes active again.
        if (!owner || owner->PendingDestroy() || !owner->Object().ActiveInHierarchy()) {
            e.Coroutine.destroy();
            _routines[i].Coroutine = {};
            continue;
        }
        auto& p = e.Coroutine.promise();
        bool due = false;
        switch (p.Wait) {
            case Routine::WaitKind::EndOfFrame: due = endOfFrame; break;
            case Routine::WaitKind::NextFrame: due = !endOfFrame && Time::FrameCount() > p.StartFrame; break;
            case Routine::WaitKind::GameSeconds:
                due = !endOfFrame && Time::FrameCount() > p.StartFrame && Time::GameTime() >= p.Until;
                break;
            case Routine::WaitKind::RealSeconds:
                due = !endOfFrame && Time::FrameCount() > p.StartFrame && Time::RealTime() >= p.Until;
                break;
            case Routine::WaitKind::None: due = !endOfFrame; break;
        }
        if (!due) continue;
        // The slot is empty while the routine runs, so a StopRoutines call from inside it cannot
        // destroy the coroutine frame being executed. If it waits again, the handle goes back into
        // the same slot.
        _routines[i].Coroutine = {};
        if (StepRoutine(e)) _routines[i].Coroutine = e.Coroutine;
    }
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(), [](const RoutineEntry& r) { return !r.Coroutine; }),
                    _routines.end());
}

// ---------------------------------------------------------------- frame

void Application::AddFrameHook(FrameStage stage, std::function<void(float)> hook) {
    _hooks[stage].push_back(std::make_shared<std::function<void(float)>>(std::move(hook)));
}

void Application::RunHooks(FrameStage stage, float arg) {
    auto it = _hooks.find(stage);
    if (it == _hooks.end()) return;
    // By index: a hook may add hooks (they run from the next frame on).
    std::size_t n = it->second.size();
    for (std::size_t i = 0; i < n; ++i) {
        try {
            // Holding a shared pointer keeps the function alive even if the hook adds another one
            // and the vector reallocates.
            std::shared_ptr<std::function<void(float)>> hook = it->second[i];
            (*hook)(arg);
        } catch (const std::exception& e) {
            Log::Error(e.what());
        } catch (...) {
            Log::Error("Unknown error");
        }
    }
}

namespace {
// Bits recorded in a component's _stages to tell which stage lists hold it. The first-frame bit is
// never combined with the others.
constexpr unsigned char STAGE_FIRST_FRAME = 1, STAGE_PHYSICS = 2, STAGE_FRAME = 4, STAGE_AFTER_FRAME = 8;
}  // namespace

void Application::QueueStageUpdate(Component* c) {
    if (c->_stageQueued) return;
    c->_stageQueued = true;
    _stageQueue.emplace_back(c);
}

// The running lists change at once, while the stage lists wait for UpdateStages, so a stage being
// walked is not altered by its own handlers.
void Application::RunningChanged(Component* c) {
    QueueStageUpdate(c);
    for (RunningListBase* list : _runningListOrder) list->Update(c, c->_running);
}

void Application::UpdateStages() {
    // Handles of freed components have to go first: the binary search below reads the index
    // through the handles it meets.
    if (_stageHoles) {
        _stageHoles = false;
        for (auto* stage : {&_firstFrameStage, &_physicsStage, &_frameStage, &_afterFrameStage}) {
            std::erase_if(*stage, [](const Handle<Component>& h) { return !h.IsAlive(); });
        }
    }
    if (_stageQueue.empty()) return;
    std::vector<Handle<Component>> queue;
    queue.swap(_stageQueue);
    auto place = [](std::vector<Handle<Component>>& stage, Component* c, bool wanted) {
        // Each stage is sorted by registration index, so handlers run in the order their
        // components were registered, however late one is enabled.
        auto pos = std::lower_bound(stage.begin(), stage.end(), c->_appIndex,
                                    [](const Handle<Component>& h, std::size_t index) { return h->_appIndex < index; });
        const bool present = pos != stage.end() && pos->Get() == c;
        if (wanted && !present) stage.insert(pos, Handle<Component>(c));
        if (!wanted && present) stage.erase(pos);
    };
    for (const Handle<Component>& h : queue) {
        Component* c = h.Get();
        if (!c) continue;
        c->_stageQueued = false;
        unsigned char wanted = 0;
        if (c->_running && !c->_pendingDestroy) {
            if (!c->_firstFrameDone) {
                wanted = STAGE_FIRST_FRAME;
            } else {
                if (!(c->_skip & Component::SKIP_PHYSICS)) wanted |= STAGE_PHYSICS;
                if (!(c->_skip & (Component::SKIP_FRAME | Component::SKIP_FRAME_IDLE))) wanted |= STAGE_FRAME;
                if (!(c->_skip & Component::SKIP_AFTER_FRAME)) wanted |= STAGE_AFTER_FRAME;
            }
        }
        // Touches just the lists whose membership differs. After its first frame, a component with
        // no skip flags goes from 1 to 14; the difference is 15, so it leaves one list and enters
        // three.
        const unsigned char changed = static_cast<unsigned char>(wanted ^ c->_stages);
        if (changed & STAGE_FIRST_FRAME) place(_firstFrameStage, c, wanted & STAGE_FIRST_FRAME);
        if (changed & STAGE_PHYSICS) place(_physicsStage, c, wanted & STAGE_PHYSICS);
        if (changed & STAGE_FRAME) place(_frameStage, c, wanted & STAGE_FRAME);
        if (changed & STAGE_AFTER_FRAME) place(_afterFrameStage, c, wanted & STAGE_AFTER_FRAME);
        c->_stages = wanted;
    }
}

// The lists change only in UpdateStages, so the count taken here holds for the whole walk.
// Components enabled by a handler join at a later pass, and those stopped, destroyed or freed
// meanwhile are filtered out by the check on each entry.
template <class F>
void Application::ForEachRunning(std::vector<Handle<Component>>& stage, unsigned char skipBit, F&& f) {
    UpdateStages();
    for (std::size_t i = 0, n = stage.size(); i < n; ++i) {
        Component* c = stage[i].Get();
        if (c && c->_running && c->_firstFrameDone && !c->_pendingDestroy && !(c->_skip & skipBit)) {
            try {
                f(c);
            } catch (const std::exception& e) {
                Log::Error(e.what(), c);
            } catch (...) {
                Log::Error("Unknown error", c);
            }
        }
    }
}

void Application::Frame(float realDelta) {
    // What the frame saves reaches the disk as one group when the frame ends
    // (after its scene load): a player's action never lands half-saved.
    SaveStore::Group saveGroup(*_saves);
    if (!(realDelta >= 0)) realDelta = 0;  // NaN or negative
    Time::State& t = Time::Current();
    // 1. time
    t.FrameCount += 1;
    t.RealDelta = realDelta;
    // A zero, negative or NaN scale stops game time while real time goes on. With a scale of 0.5,
    // a real delta of 0.02 s gives 0.01 s of game time.
    t.FrameDelta = realDelta * (t.Scale > 0 ? t.Scale : 0);
    t.RealTime += realDelta;
    t.GameTime += t.FrameDelta;
    if (_analytics) _analytics->Frame();
    PartTimer timer(_frameTiming);
    FrameTimes& times = _frameTimes;

    // 2. input
    RunHooks(FrameStage::Input, realDelta);
    timer.Mark(times.Input);

    // 3. first-frame handlers
    UpdateStages();
    // A component enabled by one of these handlers gets its own first frame in the next Frame
    // call, and no physics or frame handler before that.
    for (std::size_t i = 0, n = _firstFrameStage.size(); i < n; ++i) {
        Component* c = _firstFrameStage[i].Get();
        if (c && c->_running && !c->_firstFrameDone && !c->_pendingDestroy) {
            // Set before the call, so a handler that throws is not tried again. The queued update
            // puts the component into its regular stages in time for this same frame.
            c->_firstFrameDone = true;
            QueueStageUpdate(c);
            Guard(c, [c] { c->OnFirstFrame(); });
        }
    }
    timer.Mark(times.FirstFrame);

    // 4. physics steps
    if (t.PhysicsStep > 0) {
        // Time beyond the cap is dropped, not caught up. With a step of 0.02 s, a stall of 2 s
        // leaves a third of a second, which is 16 steps and a small remainder.
        _physicsAccumulator = std::min(_physicsAccumulator + t.FrameDelta, kMaxAccumulated);
        // The step is read again on each round because a handler may change it; at 0 the
        // accumulator would never run down and the loop would not end.
        while (t.PhysicsStep > 0 && _physicsAccumulator >= t.PhysicsStep) {
            float step = t.PhysicsStep;
            _physicsAccumulator -= step;
            t.InPhysics = true;
            ForEachRunning(_physicsStage, Component::SKIP_PHYSICS, [](Component* c) { c->OnPhysicsStep(); });
            timer.Mark(times.PhysicsHandlers);
            RunHooks(FrameStage::PhysicsWorld, step);
            timer.Mark(times.PhysicsWorld);
            t.InPhysics = false;
        }
    } else {
        _physicsAccumulator = 0;
    }

    // 5. per-frame handlers
    constexpr auto notWanted = static_cast<unsigned char>(Component::SKIP_FRAME | Component::SKIP_FRAME_IDLE);
    ForEachRunning(_frameStage, notWanted, [](Component* c) { c->OnFrame(); });
    timer.Mark(times.FrameHandlers);

    // 6. routines, then tweens and delayed calls
    ResumeRoutines(false);
    RunHooks(FrameStage::Tweens, t.FrameDelta);
    timer.Mark(times.RoutinesAndTweens);

    // 7. after-frame handlers
    ForEachRunning(_afterFrameStage, Component::SKIP_AFTER_FRAME, [](Component* c) { c->OnAfterFrame(); });
    timer.Mark(times.AfterFrame);

    // 8. rendering
    RunHooks(FrameStage::Render, realDelta);
    timer.Mark(times.Render);

    // 9. end-of-frame routines
    ResumeRoutines(true);

    // 10. destruction, then a pending scene load
    RunDestruction();
    CompactComponents();
    if (_pendingLoad) {
        int index = *_pendingLoad;
        // Cleared before the load, so a LoadScene call made by the new scene's builder is kept for
        // the end of the next frame.
        _pendingLoad.reset();
        DoLoadScene(index);
    }
    timer.Mark(times.EndOfFrame);
    if (_frameTiming) ++times.Frames;
}

// ---------------------------------------------------------------- notifications

void Application::SetFocus(bool hasFocus) {
    // Handlers may create or free components, so they are called from a list of handles taken
    // beforehand; a component freed on the way is skipped.
    std::vector<Handle<Component>> comps;
    for (Component* c : _components) {
        if (c && c->_running) comps.emplace_back(c);
    }
    for (auto& h : comps) {
        if (Component* c = h.Get()) Guard(c, [c, hasFocus] { c->OnApplicationFocus(hasFocus); });
    }
}

void Application::Quit() {
    if (_quitting) return;
    // Set before the handlers run, so a handler that calls Quit itself does not start a second
    // round.
    _quitting = true;
    std::vector<Handle<Component>> comps;
    for (Component* c : _components) {
        if (c && c->_running) comps.emplace_back(c);
    }
    for (auto& h : comps) {
        if (Component* c = h.Get()) Guard(c, [c] { c->OnApplicationQuit(); });
    }
}

// ---------------------------------------------------------------- analytics

AnalyticsService& Application::Analytics() {
    // Created on first use, so without a service set or asked for, Frame has none to update.
    if (!_analytics) _analytics = std::make_unique<LocalAnalytics>(_dataFolder);
    return *_analytics;
}

// The previous service is destroyed here, so references obtained from Analytics() end with it.
// After passing null, the next Analytics() call creates the local one.
void Application::SetAnalytics(std::unique_ptr<AnalyticsService> service) { _analytics = std::move(service); }

}  // namespace Engine
