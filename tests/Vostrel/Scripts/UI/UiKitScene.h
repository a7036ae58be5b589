#pragma once
// A screen-space root with widgets for the UI kit's tests: each widget gets a
// 300 x 200 image block of its own, placed in a row along the bottom of the
// phone screen, and can be tapped, pressed and released at its centre.
#include <string>

#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Input/Screen.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Engine/UI/UiSystem.h"

namespace UiKitTest {

class UiKitScene {
public:
    explicit UiKitScene(Engine::Scene& s) : _scene(&s) {
        Engine::Screen::SetSize(1242, 2688);
        _root = s.CreateObject("Root");
        _root->AddComponent<Engine::UiRoot>();
    }

    Engine::SceneObject* Root() const { return _root; }

    // An object under the root with a 300 x 200 image block and a label below it.
    Engine::SceneObject* Widget(const std::string& name, bool active = true) {
        Engine::SceneObject* o = _scene->CreateObject(name, _root);
        auto* block = o->AddComponent<Engine::ImageBlock>();
        block->SetSize(Engine::Length3::Fixed(300, 200));
        block->SetAlignment({Engine::HorizontalAlignment::Left, Engine::VerticalAlignment::Bottom});
        block->SetPosition(Engine::Length3::Fixed(20.0f + 320.0f * static_cast<float>(_count++), 20));
        _scene->CreateObject(name + " label", o)->AddComponent<Engine::TextBlock>(name);
        o->SetActive(active);
        return o;
    }

    // The centre of a widget's block as laid out now.
    static Engine::Vector2 Centre(const Engine::SceneObject& widget) {
        return widget.GetComponent<Engine::ImageBlock>()->ScreenRect().Center();
    }

private:
    Engine::Scene* _scene;
    Engine::SceneObject* _root = nullptr;
    int _count = 0;
};

// The position of the n-th widget's centre (as Widget places them).
inline Engine::Vector2 CentreOf(int n) { return {170.0f + 320.0f * static_cast<float>(n), 120}; }

}  // namespace UiKitTest
