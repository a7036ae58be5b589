#pragma once
#include "Engine/Core/Transform.h"

namespace Vostrel::Scripts::Extensions {

// Writes to a transform's world position, one coordinate at a time.
class TransformExtensions {
public:
    static void SetX(Engine::Transform& t, float x);
    static void SetY(Engine::Transform& t, float y);
    static void SetZ(Engine::Transform& t, float z);
    static void AddX(Engine::Transform& t, float x);
    static void AddY(Engine::Transform& t, float y);
    static void AddZ(Engine::Transform& t, float z);
};

}  // namespace Vostrel::Scripts::Extensions
