// The matrices the drawing passes hand to OpenGL: model and camera transforms, column-major.
#pragma once

namespace Engine {

class Camera;
class Transform;

// Column-major 4x4.
struct Mat4 {
    float m[16] = {};
    static Mat4 Identity() {
        Mat4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
        return r;
    }
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
                r.m[c * 4 + row] = s;
            }
        return r;
    }
};

Mat4 ModelMatrix(const Transform& t);

// World → clip for a camera looking along its forward (+z) axis, x right, y up.
Mat4 ViewProjection(const Camera& cam);

}  // namespace Engine
