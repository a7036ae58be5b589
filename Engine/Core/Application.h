#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Engine/Core/AssetRegistry.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class AnalyticsService;
class SaveStore;

struct ApplicationOptions {
    std::filesystem::path DataFolder;  // empty: SaveStore::DefaultFolder()
    std::uint32_t Seed = 5489u;
    bool Headless = true;
};

// Points of the frame where engine subsystems plug in their own work.
enum class FrameStage {
    Input,         // step 2: sample the pointer and dispatch pointer-down
    PhysicsWorld,  // inside step 4, after the physics-step handlers: sync, step, sync back, contacts
    Tweens,        // step 6, after the game-time routines
    Render,        // step 8
};

// One running application. Application::Frame(realDelta) runs, in this order:
//  1. time advances (real delta; game delta = real x scale);
//  2. the Input stage (pointer state, pointer-down dispatch);
//  3. first-frame handlers of components that have not had theirs;
//  4. physics steps: while the game-time accumulator holds a step of the
//     current step length: physics-step handlers, then the PhysicsWorld stage;
//     no step at all while the step length is <= 0;
//  5. per-frame handlers;
//  6. routines waiting for the next frame or for seconds; then the Tweens stage;
//  7. after-frame handlers;
//  8. the Render stage;
//  9. routines waiting for the end of the frame;
// 10. deferred destruction, then a pending scene load.
// The save store collects what the frame saves and commits it as one group
// when the frame ends; outside a frame every save is committed at once.
// Lifecycle of a component: creation handler when its object is first active
// in the hierarchy (and alive: a builder has finished composing it), then the
// enabled handler whenever it becomes active, the disabled handler whenever it
// stops being active, the destroyed handler when it is freed (only if it had
// its creation handler). First-frame handlers run before the component's first
// per-frame handler; objects pending destruction get no first-frame, per-frame
// or physics handlers. Every handler runs inside a dispatch point that logs
// what it throws as an error and goes on.
class Application {
public:
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Current();
    static bool HasCurrent();

    const ApplicationOptions& Options() const { return _options; }
    const std::filesystem::path& DataFolder() const { return _dataFolder; }
    AssetRegistry& Assets() { return _assets; }
    // The save store over the data folder, opened (and so locked) at
    // construction; see SaveStore::OpenState for the outcome.
    SaveStore& Saves() { return *_saves; }

    // Scenes
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    bool HasScene(int buildIndex) const { return _sceneBuilders.count(buildIndex) != 0; }
    // Requests a load; it is carried out at the end of the frame, replacing every loaded scene.
    void LoadScene(int buildIndex);
    // Loads at once (for the first scene at start-up); same rules as a requested load.
    void LoadSceneNow(int buildIndex);
    std::optional<int> PendingSceneLoad() const { return _pendingLoad; }
    Scene* ActiveScene() const;
    std::vector<Scene*> LoadedScenes() const;
    Scene& KeptScene() { return *_keptScene; }

    // Objects
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Copies a template. Without a placement the copy keeps the template's own
    // position and rotation; with a parent it is placed under it.
    SceneObject* Copy(const Template& tpl, SceneObject* parent = nullptr);
    SceneObject* Copy(const Template& tpl, Vector3 position, Quaternion rotation, SceneObject* parent = nullptr);
    // Deferred to the end of the frame; idempotent.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Removes the component at once: its disabled handler (when it was
    // running), then its destroyed handler, then it is freed before this
    // returns. For authoring steps; not from a handler of the same object.
    void DestroyNow(Component* component);
    void KeepAcrossScenes(SceneObject* object);

    // First active (enabled, on an object active in the hierarchy) component of type T in the loaded scenes, in creation order.
    template <class T>
    T* FindFirst() const {
        for (Component* c : _components) {
            if (!c || !c->Enabled() || !c->Object().ActiveInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : _components) {
            if (!c) continue;
            if (!includeInactive && (!c->Enabled() || !c->Object().ActiveInHierarchy())) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }

    // The running components of type T (enabled, on an object active in the
    // hierarchy, their enabled handler run and their disabled handler not), in
    // creation order. The list is kept as components start and stop running,
    // so what a frame reads (the main camera, the renderers) costs nothing per
    // component; the first call for a type fills it once. The reference stays
    // valid for the application's life; it changes as components come and go.
    template <class T>
    const std::vector<T*>& Running() {
        auto it = _runningLists.find(std::type_index(typeid(T)));
        if (it == _runningLists.end()) {
            auto list = std::make_unique<RunningList<T>>();
            for (Component* c : _components) {
                if (c && c->_running) list->Update(c, true);
            }
            it = _runningLists.emplace(std::type_index(typeid(T)), std::move(list)).first;
            _runningListOrder.push_back(it->second.get());
        }
        return static_cast<RunningList<T>&>(*it->second).Items;
    }

    // The frame
    void Frame(float realDelta);

    // Where the frames' time went, summed over the frames since timing was
    // switched on (off by default: a frame then reads no clock).
    struct FrameTimes {
        double Input = 0, FirstFrame = 0, PhysicsHandlers = 0, PhysicsWorld = 0, FrameHandlers = 0,
               RoutinesAndTweens = 0, AfterFrame = 0, Render = 0, EndOfFrame = 0;
        long Frames = 0;
    };
    void SetFrameTiming(bool on) {
        _frameTiming = on;
        _frameTimes = {};
    }
    const FrameTimes& Timing() const { return _frameTimes; }
    void AddFrameHook(FrameStage stage, std::function<void(float)> hook);

    // Application notifications
    void SetFocus(bool hasFocus);
    void Quit();
    bool IsQuitting() const { return _quitting; }

    // Analytics service (the local one unless replaced).
    AnalyticsService& Analytics();
    void SetAnalytics(std::unique_ptr<AnalyticsService> service);

    // Routines (used by Component)
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const SceneObject* object);
    void StopRoutines(const Component* owner);
    std::size_t RoutineCount() const;

    // Dispatch point: runs fn, logging what it throws as an error.
    static void Guard(const EngineObject* context, const std::function<void()>& fn);

private:
    friend class Scene;
    friend class SceneObject;
    friend class Component;

    // One list of Running<T>(), sorted by the components' creation order.
    struct RunningListBase {
        virtual ~RunningListBase() = default;
        virtual void Update(Component* c, bool running) = 0;
    };
    template <class T>
    struct RunningList final : RunningListBase {
        std::vector<T*> Items;
        void Update(Component* c, bool running) override {
            T* t = dynamic_cast<T*>(c);
            if (!t) return;
            auto pos = std::lower_bound(Items.begin(), Items.end(), c->_appIndex,
                                        [](T* x, std::size_t index) { return AppIndexOf(x) < index; });
            const bool present = pos != Items.end() && *pos == t;
            if (running && !present) Items.insert(pos, t);
            if (!running && present) Items.erase(pos);
        }
    };
    static std::size_t AppIndexOf(const Component* c) { return c->_appIndex; }

    struct RoutineEntry {
        Routine::HandleType Coroutine;
        Handle<Component> Owner;
        const SceneObject* Object = nullptr;
    };

    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void ObjectCreated(SceneObject* o);
    SceneObject* CopyPlaced(const Template& tpl, SceneObject* parent, const std::pair<Vector3, Quaternion>* placement);
    void BeginComposition();
    void EndComposition();
    bool Composing() const { return _compositionDepth > 0; }
    void BringToLife(const std::vector<Handle<SceneObject>>& objects);
    void DoLoadScene(int buildIndex);
    void RunDestruction();
    void FreeComponent(Component* c);
    void FreeObject(SceneObject* o);
    void RunHooks(FrameStage stage, float arg);
    void ResumeRoutines(bool endOfFrame);
    bool StepRoutine(RoutineEntry& e);  // returns false when the routine is finished
    void CompactComponents();

    template <class F>
    void ForEachRunning(std::vector<Handle<Component>>& stage, unsigned char skipBit, F&& f);
    // Brings the stages up to date with the components queued since the last call.
    void UpdateStages();
    // Called whenever a component may join or leave a stage (its running
    // state, first frame, skip bits or pending destruction changed).
    void QueueStageUpdate(Component* c);
    // Called whenever a component starts or stops running.
    void RunningChanged(Component* c);

    ApplicationOptions _options;
    std::filesystem::path _dataFolder;
    AssetRegistry _assets;
    std::map<int, std::pair<std::string, SceneBuilder>> _sceneBuilders;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _keptScene;
    std::optional<int> _pendingLoad;

    std::vector<Component*> _components;  // creation order; null where freed
    bool _componentsDirty = false;
    // The components each repeating stage calls, in creation order. A
    // component whose membership may have changed is queued and moved in or
    // out at the start of the next stage, so a frame's cost follows what
    // changed; a freed component leaves a dead handle that the next update
    // sweeps. Each call still checks the component's state, which can change
    // within a stage.
    std::vector<Handle<Component>> _firstFrameStage, _physicsStage, _frameStage, _afterFrameStage;
    std::vector<Handle<Component>> _stageQueue;
    bool _stageHoles = false;
    std::unordered_map<std::type_index, std::unique_ptr<RunningListBase>> _runningLists;
    std::vector<RunningListBase*> _runningListOrder;
    std::vector<Handle<EngineObject>> _pendingDestroy;
    int _compositionDepth = 0;
    std::vector<Handle<SceneObject>> _composed;

    std::vector<RoutineEntry> _routines;
    std::map<FrameStage, std::vector<std::shared_ptr<std::function<void(float)>>>> _hooks;
    double _physicsAccumulator = 0;
    bool _frameTiming = false;
    FrameTimes _frameTimes;
    bool _quitting = false;
    std::unique_ptr<AnalyticsService> _analytics;
    std::unique_ptr<SaveStore> _saves;
};

// Shortcut for Application::Current().Saves().
SaveStore& Saves();

}  // namespace Engine
