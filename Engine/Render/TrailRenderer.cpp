/*
 * Keeps ribbon points in the order they were laid: after a frame the expired ones go first, then
 * the object's position may join at the back.
 */
#include "Engine/Render/TrailRenderer.h"

#include <algorithm>

#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/MathUtil.h"

namespace Engine {

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3::Zero();
    return _points[static_cast<std::size_t>(index)].Position;
}

float TrailRenderer::WidthAt(float age) const {
    // A Time of zero or less skips the division and gives EndWidth. With Time 5, widths 1 to 0 and
    // age 2.5, t is 0.5 and the width 0.5.
    const float t = Time > 0.0f ? Math::Clamp01(age / Time) : 1.0f;
    return StartWidth + (EndWidth - StartWidth) * t;
}

void TrailRenderer::DropExpired() {
    const double now = Engine::Time::GameTime();
    const double life = std::max(0.0f, Time);
    _points.erase(std::remove_if(_points.begin(), _points.end(),
                                 [now, life](const Point& p) { return now - p.BirthTime >= life; }),
                  _points.end());
}

void TrailRenderer::OnAfterFrame() {
    DropExpired();
    if (!Emitting || Time <= 0.0f) return;
    const Vector3 here = GetTransform().Position();
    const float minDistance = std::max(0.0f, MinVertexDistance);
    // The empty test must come first, as back() needs a point.
    if (_points.empty() || Vector3::Distance(_points.back().Position, here) >= minDistance) {
        _points.push_back({here, Engine::Time::GameTime()});
    }
}

}  // namespace Engine
