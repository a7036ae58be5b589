/*
 * Converts points and rays between world, viewport and screen space, picks the main camera and
 * tests boxes against the view. Screen conversions pass through viewport space, where TanHalfFov()
 * and Aspect() give the picture's half-height and half-width at depth 1; projection, rays and
 * frustum planes share these two numbers and so agree. No matrix is stored: each call reads the
 * fields, transform and screen size anew. Constructing a camera adds it to the application's list,
 * which Main() prunes and searches.
 */
#include "Engine/Render/Camera.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Input/Screen.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/Math/Quaternion.h"

namespace Engine {
namespace {

// Depth used for points on the camera's own plane, so conversions stay finite.
constexpr float MIN_DEPTH = 1e-6f;

// Keeps the sign, so a point just behind the camera plane stays behind it; exactly 0 counts as in
// front.
float SafeDepth(float z) {
    if (std::fabs(z) >= MIN_DEPTH) return z;
    return z < 0.0f ? -MIN_DEPTH : MIN_DEPTH;
}

// Every camera of the running application, in creation order (dead ones are
// dropped as the list is read), so finding the main camera costs what the
// cameras number, not what the scenes hold.
struct CameraList {
    std::vector<Handle<Camera>> All;
};

CameraList& Cameras() { return AppStatic<CameraList>(); }

}  // namespace

Camera::Camera() { Cameras().All.emplace_back(this); }

Camera* Camera::Main() {
    if (!Application::HasCurrent()) return nullptr;
    std::vector<Handle<Camera>>& all = Cameras().All;
    // Pruning comes first because the loop below dereferences each handle unchecked. remove_if
    // keeps the survivors' order, on which the "first in creation order" rule rests.
    all.erase(std::remove_if(all.begin(), all.end(), [](const Handle<Camera>& h) { return !h.Get(); }), all.end());
    for (const Handle<Camera>& h : all) {
        Camera* c = h.Get();
        if (!c->TaggedMain || c->PendingDestroy() || !c->Enabled() || !c->Object().ActiveInHierarchy()) continue;
        return c;
    }
    return nullptr;
}

Camera* Camera::UiCamera() {
    // Only liveness counts here: a disabled stacked camera is still returned.
    for (const Handle<Camera>& h : Stack) {
        if (Camera* c = h.Get()) return c;
    }
    return this;
}

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }

float Camera::Aspect() const {
    const int h = PixelHeight();
    if (h <= 0) return 1.0f;
    return static_cast<float>(PixelWidth()) / static_cast<float>(h);
}

Vector3 Camera::Position() const { return GetTransform().Position(); }

float Camera::TanHalfFov() const {
    // NaN is caught before the clamp because it compares false with both limits. The upper limit
    // stays below 180, where the half angle reaches 90 degrees and its tangent has no finite
    // value.
    const float fov = std::isnan(FieldOfView) ? 60.0f : Math::Clamp(FieldOfView, 0.01f, 179.0f);
    return std::tan(fov * 0.5f * Math::Deg2Rad);
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
    Vector3 v = ScreenToViewportPoint({screenPoint.x, screenPoint.y, 0.0f});
    return ViewportPointToRay({v.x, v.y});
}

Ray Camera::ViewportPointToRay(Vector2 viewportPoint) const {
    const float tanV = TanHalfFov();
    const float tanH = tanV * Aspect();
    // Camera-space point on the plane one unit in front.
    const Vector3 local{(viewportPoint.x * 2.0f - 1.0f) * tanH, (viewportPoint.y * 2.0f - 1.0f) * tanV, 1.0f};
    const Quaternion rot = GetTransform().Rotation();
    // Scaling the whole vector, whose z is 1, gives depth NearClipPlane at every pixel, so origins
    // lie on a flat plane and not on a sphere.
    const Vector3 origin = Position() + rot * (local * NearClipPlane);
    return Ray(origin, rot * local);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = Quaternion::Inverse(GetTransform().Rotation()) * (world - Position());
    const float tanV = TanHalfFov();
    const float tanH = tanV * Aspect();
    const float z = SafeDepth(local.z);
    // The raw depth is returned, not the adjusted one, so callers can tell points behind the
    // camera by z < 0. Their x and y come out mirrored: with tanH 1, local x 1 and z -2 give 0.25,
    // left of centre.
    return {(local.x / (z * tanH) + 1.0f) * 0.5f, (local.y / (z * tanV) + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const int w = PixelWidth();
    const int h = PixelHeight();
    return {w > 0 ? screen.x / static_cast<float>(w) : 0.0f, h > 0 ? screen.y / static_cast<float>(h) : 0.0f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float tanV = TanHalfFov();
    const float tanH = tanV * Aspect();
    // Inverse of the projection: the offset from the centre grows with depth, so at z 0 every
    // viewport point lands on the camera itself.
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * tanH * viewport.z, (viewport.y * 2.0f - 1.0f) * tanV * viewport.z,
                        viewport.z};
    return Position() + GetTransform().Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

std::array<Plane, 6> Camera::FrustumPlanes() const {
    const float tanV = TanHalfFov();
    const float tanH = tanV * Aspect();
    const Quaternion rot = GetTransform().Rotation();
    const Vector3 pos = Position();
    // Camera-space inward normals of the four side planes through the camera.
    const Vector3 sides[4] = {
        Vector3{1.0f, 0.0f, tanH}.Normalized(),   // left
        Vector3{-1.0f, 0.0f, tanH}.Normalized(),  // right
        Vector3{0.0f, 1.0f, tanV}.Normalized(),   // bottom
        Vector3{0.0f, -1.0f, tanV}.Normalized(),  // top
    };
    std::array<Plane, 6> planes;
    // A left-edge point has x = -tanH * z, so its dot product with (1, 0, tanH) is 0; points
    // further right give a positive distance.
    for (int i = 0; i < 4; ++i) planes[static_cast<std::size_t>(i)] = Plane(rot * sides[i], pos);
    const Vector3 forward = rot * Vector3::Forward();
    planes[4] = Plane(forward, pos + forward * NearClipPlane);
    planes[5] = Plane(-forward, pos + forward * FarClipPlane);
    return planes;
}

// Builds all six planes per call; to test many boxes, call FrustumPlanes() once and pass the
// result to TestPlanesBox().
bool Camera::IsVisible(const Bounds& box) const { return TestPlanesBox(FrustumPlanes(), box); }

bool Camera::TestPlanesBox(const std::array<Plane, 6>& planes, const Bounds& box) {
    for (const Plane& p : planes) {
        // Distance of the box's corner furthest along the normal.
        const float reach = std::fabs(p.Normal.x) * box.Extents.x + std::fabs(p.Normal.y) * box.Extents.y +
                            std::fabs(p.Normal.z) * box.Extents.z;
        // With normal (0.6, 0, 0.8) and extents of 1, reach is 1.4: a centre at distance -1 keeps
        // the box, at -2 rejects it. A sum of exactly 0, just touching, passes.
        if (p.GetDistanceToPoint(box.Center) + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace Engine
