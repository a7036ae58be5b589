// What is drawn at objects' places with the UI program: texts on world objects, floating numbers, the UI's flying icons.
#pragma once
#include <vector>

#include "Engine/Backend/GlContext.h"
#include "Engine/Backend/GlMath.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class Application;
class TextBlock;
class UiPass;

class WorldTextPass {
public:
    // Texts on objects of the world, centred on their object's projected
    // position, as part of the 3-D picture: each is tested against the depth
    // of what was drawn, at its object's point brought one text height toward
    // the eye (so the surface it sits on does not hide it, while an object
    // standing in front of it does).
    static void DrawInWorld(GlContext& gl, UiPass& ui, const std::vector<TextBlock*>& texts, int width, int height,
                            const Mat4& vp, Vector3 eye);
    // What shows on screen outside the UI's draw list, over the UI: texts on
    // world objects shown over the world, floating numbers in their current
    // colour, and the UI's flying icons as small gold squares.
    static void DrawOverlay(GlContext& gl, UiPass& ui, Application& app, int width, int height,
                            const std::vector<TextBlock*>& texts);
};

}  // namespace Engine
