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

// The parameters of an object's animation: flags, numbers, integers and
// triggers by id (StringToHash of the parameter's name). What the parameters
// animate is the renderer's business; game code only writes and reads them.
// Unless KeepStateOnDisable is set, disabling the animator (or its object)
// forgets every parameter. Its on/off switch is the component's Enabled flag.
// A humanoid animator also maps skeleton bones to the transforms that carry
// them (held by handle).
class Animator : public Component {
public:
    bool KeepStateOnDisable = false;

    Animator() = default;
    ~Animator() override = default;

    // The id of a parameter name (the same name always gives the same id).
    static int StringToHash(std::string_view name);

    void SetBool(int id, bool value) { _bools[id] = value; }
    bool GetBool(int id) const;
    void SetFloat(int id, float value) { _floats[id] = value; }
    float GetFloat(int id) const;
    void SetInteger(int id, int value) { _ints[id] = value; }
    int GetInteger(int id) const;
    void SetTrigger(int id) { _triggers[id] = true; }
    void ResetTrigger(int id) { _triggers.erase(id); }
    bool GetTrigger(int id) const;

    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

    // True when the parameter was written (and not forgotten since).
    bool HasBool(int id) const { return _bools.count(id) != 0; }

    void SetBoneTransform(HumanBone bone, Transform* transform);
    // The transform of the bone, or nullptr when the skeleton has no such bone
    // (or the bone is outside the enumeration, or its transform is gone).
    Transform* GetBoneTransform(HumanBone bone) const;

protected:
    void OnDisable() override;

private:
    std::unordered_map<int, bool> _bools;
    std::unordered_map<int, float> _floats;
    std::unordered_map<int, int> _ints;
    std::unordered_map<int, bool> _triggers;
    std::array<Handle<Transform>, HUMAN_BONE_COUNT> _bones{};
};

}  // namespace Engine
