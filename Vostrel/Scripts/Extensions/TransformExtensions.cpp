/*
 * Reads a transform's position, puts it through a pure Vector3Extensions function that changes one
 * coordinate, and writes the whole vector back, so the other two coordinates keep the values just
 * read.
 */
#include "Vostrel/Scripts/Extensions/TransformExtensions.h"

#include "Vostrel/Scripts/Extensions/Vector3Extensions.h"

namespace Vostrel::Scripts::Extensions {

void TransformExtensions::SetX(Engine::Transform& t, float x) { t.SetPosition(Vector3Extensions::WithX(t.Position(), x)); }
void TransformExtensions::SetY(Engine::Transform& t, float y) { t.SetPosition(Vector3Extensions::WithY(t.Position(), y)); }
void TransformExtensions::SetZ(Engine::Transform& t, float z) { t.SetPosition(Vector3Extensions::WithZ(t.Position(), z)); }
// The argument is an offset: a transform at x = 2 given 3 ends at 5, where SetX would leave it at
// 3.
void TransformExtensions::AddX(Engine::Transform& t, float x) {
    t.SetPosition(Vector3Extensions::WithAddedX(t.Position(), x));
}
void TransformExtensions::AddY(Engine::Transform& t, float y) {
    t.SetPosition(Vector3Extensions::WithAddedY(t.Position(), y));
}
void TransformExtensions::AddZ(Engine::Transform& t, float z) {
    t.SetPosition(Vector3Extensions::WithAddedZ(t.Position(), z));
}

}  // namespace Vostrel::Scripts::Extensions
