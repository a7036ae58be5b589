#pragma once
// Shared by the UI layout tests: the two screens every layout case is laid
// out on, and a parent block 50 % of the screen wide and 1000 reference
// pixels high in the middle of it.
//  - "Phone": 1242 x 2688 pixels; one reference pixel is one screen pixel.
//  - "Wide": 2484 x 1344 pixels; one reference pixel is half a screen pixel,
//    so the screen is 4968 x 2688 reference pixels.
#include <ostream>
#include <string>

#include "Engine/Core/Scene.h"
#include "Engine/Input/Screen.h"
#include "Engine/UI/UiBlock.h"
#include "Engine/UI/UiRect.h"
#include "Engine/UI/UiRoot.h"

namespace UiLayoutTest {

struct ScreenSize {
    std::string Name;
    int Width, Height;
};

inline void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.Name << " " << s.Width << "x" << s.Height; }

inline const ScreenSize PHONE{"Phone", 1242, 2688};
inline const ScreenSize WIDE{"Wide", 2484, 1344};

// Builds Root > Parent in the scene and returns the parent's object.
inline Engine::SceneObject* BuildParent(Engine::Scene& s) {
    Engine::SceneObject* root = s.CreateObject("Root");
    root->AddComponent<Engine::UiRoot>();
    Engine::SceneObject* parent = s.CreateObject("Parent", root);
    parent->AddComponent<Engine::UiBlock>()->SetSize({Engine::Length::Percent(50), Engine::Length::Fixed(1000)});
    return parent;
}

}  // namespace UiLayoutTest
