#pragma once
#include <array>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Plane.h"
#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// A perspective camera on its scene object: it sits at the transform's world
// position and looks along the transform's forward (+z), with +x to the right
// of the picture and +y up. It renders to the whole screen (Screen::Width x
// Screen::Height pixels).
//
// Coordinates:
// - screen points are pixels, origin at the bottom-left, z (when used) the
//   distance in front of the camera;
// - viewport points run 0..1 from the bottom-left to the top-right corner,
//   z being the depth along the camera's forward axis.
class Camera : public Component {
public:
    Camera();

    // Vertical field of view in degrees; values outside 0.01..179 are read as the
    // nearest of those, NaN as 60.
    float FieldOfView = 60.0f;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    // Marks the main camera (see Main()).
    bool TaggedMain = false;
    // Cameras drawn on top of this one; the first of them serves the UI's conversions.
    std::vector<Handle<Camera>> Stack;

    // The first active camera tagged main, in creation order; nullptr when there is none.
    static Camera* Main();

    // This camera's first live stacked camera, else this camera: the one the UI converts with.
    Camera* UiCamera();

    int PixelWidth() const;
    int PixelHeight() const;
    // Width over height; 1 when the screen has no height.
    float Aspect() const;

    Vector3 Position() const;

    // From the camera through a screen point; the ray starts on the near plane.
    Ray ScreenPointToRay(Vector2 screenPoint) const;
    Ray ViewportPointToRay(Vector2 viewportPoint) const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // The world point at viewport (x, y) and depth z in front of the camera.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    // Left, right, bottom, top, near, far; every normal points into the view.
    std::array<Plane, 6> FrustumPlanes() const;
    // True when the box lies inside the view or crosses its boundary.
    bool IsVisible(const Bounds& box) const;

    // True unless the box lies wholly on the negative side of one of the planes
    // ("inside or crossing"; a box just off a corner can still count as crossing).
    static bool TestPlanesBox(const std::array<Plane, 6>& planes, const Bounds& box);

private:
    float TanHalfFov() const;
};

}  // namespace Engine
