#pragma once
#include <memory>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"
#include "Support/AppFixture.h"
#include "Support/RaceScene.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"

namespace TestSupport {

// A race test: saves the car's slots, loads the race scene and finds its parts.
class RaceFixture : public AppFixture {
protected:
    void LoadRace(const RaceOptions& options = {}, int body = 1, int wheel = 1, int engine = 1) {
        Assets = MakeRaceAssets(App(), options);
        SaveRaceCar(body, wheel, engine);
        LoadScene(RaceSceneBuilder(Assets));
        R = FindRace(App());
    }
    // What the count-down does at "GO!": the scene's listener starts the car.
    void Go() { Assets.LevelStarted->Raise(); }

    // A counter of the raises of `event` from now on.
    std::shared_ptr<int> CountRaises(Vostrel::Scripts::ScriptableEvent::GameEvent* event) {
        auto count = std::make_shared<int>(0);
        Engine::SceneObject* o = App().CreateObject("Count " + event->Name());
        o->SetActive(false);
        auto* listener = o->AddComponent<Vostrel::Scripts::ScriptableEvent::GameEventListener>();
        listener->Event = event;
        listener->Response.AddStatic([count] { ++*count; });
        o->SetActive(true);
        return count;
    }

    RaceAssets Assets;
    Race R;
};

}  // namespace TestSupport
