// The matrices the drawing passes hand to OpenGL: model and camera transforms, column-major.
#include "Engine/Backend/GlMath.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Transform.h"
#include "Engine/Render/Camera.h"

namespace Engine {

// The first three columns are the object's axes, scaled and then rotated; the fourth is its
// position. With scale 2, no rotation and position x = 5, the point x = 1 lands at 7.
Mat4 ModelMatrix(const Transform& t) {
    const Quaternion q = t.Rotation();
    const Vector3 s = t.LossyScale();
    const Vector3 x = q * Vector3{s.x, 0, 0};
    const Vector3 y = q * Vector3{0, s.y, 0};
    const Vector3 z = q * Vector3{0, 0, s.z};
    const Vector3 p = t.Position();
    Mat4 r = Mat4::Identity();
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
    r.m[12] = p.x, r.m[13] = p.y, r.m[14] = p.z;
    return r;
}

// The view undoes the camera's transform: it turns by the inverse rotation and shifts by the
// camera's position, turned the same way and negated.
Mat4 ViewProjection(const Camera& cam) {
    const Quaternion inv = Quaternion::Inverse(cam.GetTransform().Rotation());
    const Vector3 pos = cam.Position();
    const Vector3 ax = inv * Vector3{1, 0, 0};
    const Vector3 ay = inv * Vector3{0, 1, 0};
    const Vector3 az = inv * Vector3{0, 0, 1};
    Mat4 view = Mat4::Identity();
    view.m[0] = ax.x, view.m[1] = ax.y, view.m[2] = ax.z;
    view.m[4] = ay.x, view.m[5] = ay.y, view.m[6] = ay.z;
    view.m[8] = az.x, view.m[9] = az.y, view.m[10] = az.z;
    const Vector3 tp = inv * pos;
    view.m[12] = -tp.x, view.m[13] = -tp.y, view.m[14] = -tp.z;

    // NaN is caught first because clamp would let it through; below 180 degrees the tangent stays
    // finite and positive.
    const float fov = std::isnan(cam.FieldOfView) ? 60.0f : std::clamp(cam.FieldOfView, 0.01f, 179.0f);
    const float tanV = std::tan(fov * 0.5f * 3.14159265f / 180.0f);
    const float tanH = tanV * cam.Aspect();
    const float n = std::max(cam.NearClipPlane, 0.001f);
    // Keeps far beyond near, so the divisions by f - n below never divide by zero.
    const float f = std::max(cam.FarClipPlane, n * 1.001f);
    Mat4 proj;
    proj.m[0] = 1.0f / tanH;
    proj.m[5] = 1.0f / tanV;
    proj.m[10] = (f + n) / (f - n);
    // Makes w the distance along +z, the way the camera looks. With n = 1 and f = 3, m[10] is 2
    // and m[14] is -3, so depth 1 maps to -1 and depth 3 to 1.
    proj.m[11] = 1;
    proj.m[14] = -2 * f * n / (f - n);
    return proj * view;
}

}  // namespace Engine
