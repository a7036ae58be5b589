#pragma once

namespace Engine {

class Collider;
struct Collision;

// Mixin for components that want contact-begin reports. A component derives
// from Component and from ContactReceiver and overrides what it needs:
//
//   class Pickup : public Engine::Component, public Engine::ContactReceiver {
//   protected:
//       void OnTriggerBegin(Engine::Collider& other) override;
//   };
//
// After each physics step the world reports every pair of colliders that
// began touching in that step, once per pair, to the active components of the
// object that owns each side: the object of the collider's rigid body, or the
// collider's own object when it has none. A pair with a trigger in it is a
// trigger contact; any other pair is a collision. A pair that stays in touch
// is not reported again; it counts as new after it has parted (or after one of
// its colliders left the world and came back). Each call runs inside a
// dispatch point that logs what it throws and goes on.
class ContactReceiver {
public:
    virtual ~ContactReceiver() = default;

protected:
    ContactReceiver() = default;
    ContactReceiver(const ContactReceiver&) = default;
    ContactReceiver& operator=(const ContactReceiver&) = default;

    virtual void OnTriggerBegin(Collider& /*other*/) {}
    virtual void OnCollisionBegin(const Collision& /*collision*/) {}

private:
    friend class PhysicsWorld;
};

}  // namespace Engine
