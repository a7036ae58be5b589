#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"

namespace Engine {

// The bones of a humanoid skeleton that game code looks up by name.
enum class HumanBone {
    Hips,
    LeftUpperLeg,
    LeftLowerLeg,
    RightUpperLeg,
    RightLowerLeg,
    LeftUpperArm,
    LeftLowerArm,
    RightUpperArm,
    RightLowerArm,
    Chest,
    Head,
    LeftFoot,
    RightFoot,
    LeftHand,
    RightHand,
};
inline constexpr int HUMAN_BONE_COUNT = 15;

// Plays an object's animation states from named parameters. Parameters are
// addressed by an id computed once from their name (ParameterId); a parameter
// never written reads as false / 0. Its on/off switch is the component's
// Enabled flag. When it stops being active (switched off, or its object
// disabled) the parameters go back to their defaults, unless
// KeepStateOnDisable is set. A humanoid animator also maps
// skeleton bones to the transforms that carry them.
class Animator : public Component {
public:
    bool KeepStateOnDisable = false;

    // The same name always gives the same id (FNV-1a over the name's bytes).
    static int ParameterId(std::string_view name);

    void SetBool(int id, bool value) { _values[id] = value ? 1.0 : 0.0; }
    bool GetBool(int id) const { return Read(id) != 0.0; }
    void SetInteger(int id, int value) { _values[id] = value; }
    int GetInteger(int id) const;
    void SetFloat(int id, float value) { _values[id] = value; }
    float GetFloat(int id) const { return static_cast<float>(Read(id)); }
    // A trigger stays set until ResetTrigger (the state machine consumes it).
    void SetTrigger(int id) { SetBool(id, true); }
    void ResetTrigger(int id) { SetBool(id, false); }

    void SetBoneTransform(HumanBone bone, Transform* transform);
    // The transform of the bone, or nullptr when the skeleton has no such bone
    // (or the bone is outside the enumeration).
    Transform* GetBoneTransform(HumanBone bone) const;

protected:
    void OnDisable() override;

private:
    double Read(int id) const;

    std::unordered_map<int, double> _values;
    std::array<Handle<Transform>, HUMAN_BONE_COUNT> _bones{};
};

}  // namespace Engine
