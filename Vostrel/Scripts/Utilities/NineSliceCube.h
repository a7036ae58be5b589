#pragma once
#include <array>
#include <cstdint>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"

namespace Vostrel::Scripts::Utilities {

// Authoring aid for building levels: a bevelled box resized by moving its
// eight corner bones to Size (standing on the object's origin, centred in x
// and z), with a box collider fitted to it and the model of the chosen bevel
// shown. The running game never calls it.
class NineSliceCube : public Engine::Component {
public:
    enum class BevelSize : std::int32_t { Small = 0, Medium = 1, Large = 2 };

    static constexpr const char* MISSING_BONE_ERROR =
        "The nine-slice cube misses one of its corner bones: nothing was moved";
    static constexpr const char* MISSING_MODEL_ERROR =
        "The nine-slice cube misses one of its bevel models: nothing was switched";

    BevelSize BevelType = BevelSize::Small;
    Engine::Vector3 Size{1, 1, 1};
    Engine::Handle<Engine::Transform> LFrontUp;
    Engine::Handle<Engine::Transform> LFrontDown;
    Engine::Handle<Engine::Transform> LBackUp;
    Engine::Handle<Engine::Transform> LBackDown;
    Engine::Handle<Engine::Transform> RFrontUp;
    Engine::Handle<Engine::Transform> RFrontDown;
    Engine::Handle<Engine::Transform> RBackUp;
    Engine::Handle<Engine::Transform> RBackDown;
    Engine::Handle<Engine::SceneObject> Small;
    Engine::Handle<Engine::SceneObject> Medium;
    Engine::Handle<Engine::SceneObject> Large;

    // Places the corner bones for Size and fits the box collider of this
    // object (adding one when there is none). A missing bone is logged and
    // nothing is changed.
    void UpdateBonePositions();
    // Shows the model of BevelType only. A missing model is logged and
    // nothing is changed.
    void ApplyBevelSize();
};

}  // namespace Vostrel::Scripts::Utilities
