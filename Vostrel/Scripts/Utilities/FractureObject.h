#pragma once
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/RigidBody.h"

namespace Vostrel::Scripts::Utilities {

// Makes a solid object burst into pre-cut pieces. The object carries a solid
// model and a root whose direct children are the pieces, each with its own
// rigid body and convex mesh collider, kept kinematic and hidden until the
// burst (Initialize prepares them so). A burst hides the solid model, shows
// the pieces and hands them to physics; with DestroyPieces each piece is
// shrunk away PieceDestroyDelay real seconds later (the 0.2 s shrink runs on
// game time) and hidden back under its root.
//
// The pieces are collected at creation, hidden ones included, so a prepared
// object bursts into its pieces. Every piece's pending call and shrink dies
// with the piece.
class FractureObject : public Engine::Component {
public:
    static constexpr float SHRINK_DURATION = 0.2f;
    static constexpr const char* NO_ROOT_ERROR = "FractureObject has no fractures root";

    // The unbroken model, shown until the burst.
    Engine::Handle<Engine::Transform> SolidModel;
    // Parent of the pieces; each direct child is one piece.
    Engine::Handle<Engine::Transform> FracturesRoot;
    // Whether the pieces are shrunk and hidden after the burst.
    bool DestroyPieces = false;
    // Real seconds from the burst to the start of a piece's shrinking.
    float PieceDestroyDelay = 3.0f;
    // Whether each piece gets the uniform local scale TargetUniformScale when released.
    bool SetScaleAfterFractured = false;
    float TargetUniformScale = 1.0f;

    // Swaps the solid model for the pieces and releases them to physics.
    void Fracture();
    // Fracture, then pushes every piece away from the world point `origin`
    // with an explosion force of `force` falling off to 0 at `radius`.
    void Explode(Engine::Vector3 origin, float force, float radius);

    // Authoring: gives every direct child of the root a kinematic rigid body
    // and a convex mesh collider (adding what is missing), shows the solid
    // model, hides the root and marks the object prepared.
    void Initialize();
    // Authoring: with both models set, marks the object prepared when every
    // direct child of the root has a kinematic rigid body and a mesh
    // collider, and unprepared otherwise; with either missing, changes nothing.
    void CheckIfInitialized();

    bool IsInitialized() const { return _isInitialized; }
    // What an authoring tool shows for the preparation state: "OK" or "NOT READY".
    const std::string& InitializationStatus() const {
        return _isInitialized ? _initializationStatusYes : _initializationStatusNo;
    }

protected:
    void OnCreate() override;

private:
    void SchedulePieceRemoval();

    std::string _initializationStatusYes = "OK";
    std::string _initializationStatusNo = "NOT READY";
    bool _isInitialized = false;
    std::vector<Engine::Handle<Engine::RigidBody>> _childBodies;
};

}  // namespace Vostrel::Scripts::Utilities
