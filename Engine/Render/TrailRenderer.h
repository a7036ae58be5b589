#pragma once
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Renderer.h"

namespace Engine {

// A ribbon drawn through the world positions its object passed. After each
// frame, while it is active and emitting, it adds the object's position when
// that lies at least MinVertexDistance from the last point (the first point
// at once); a point lives Time seconds of game time. The ribbon is
// StartWidth wide at its newest point and EndWidth at a point Time seconds
// old, its colour going from StartColor to EndColor the same way. Points
// stay where they were laid, also when the object moves on or is switched off.
// How a trail's ribbon is turned about the line of its points.
enum class TrailAlignment {
    View,    // its width faces the camera
    Ground,  // it lies flat at GroundHeight (a mark on the road), its width horizontal
};

class TrailRenderer : public Renderer {
public:
    TrailRenderer() = default;
    ~TrailRenderer() override = default;

    TrailAlignment Alignment = TrailAlignment::View;
    float GroundHeight = 0.0f;  // world height of a ground ribbon

    float Time = 5.0f;
    float MinVertexDistance = 0.1f;
    float StartWidth = 1.0f;
    float EndWidth = 0.0f;
    Color StartColor = Color::White();
    Color EndColor = Color::White();
    bool Emitting = true;

    struct Point {
        Vector3 Position;
        double BirthTime = 0;  // game time at which it was laid
    };

    // Removes every point.
    void Clear() { _points.clear(); }
    int PositionCount() const { return static_cast<int>(_points.size()); }
    // Oldest first; the zero vector outside 0..PositionCount()-1.
    Vector3 GetPosition(int index) const;
    const std::vector<Point>& Points() const { return _points; }
    // Width of the ribbon at a point of the given age in seconds.
    float WidthAt(float age) const;

protected:
    void OnAfterFrame() override;

private:
    void DropExpired();
    std::vector<Point> _points;
};

}  // namespace Engine
