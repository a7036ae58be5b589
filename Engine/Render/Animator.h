#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "Engine/Core/Component.h"

namespace Engine {

// The parameters of an object's animation: flags, numbers, integers and
// triggers by id (StringToHash of the parameter's name). What the parameters
// animate is the renderer's business; game code only writes and reads them.
// Unless KeepStateOnDisable is set, disabling the animator (or its object)
// forgets every parameter.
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

protected:
    void OnDisable() override;

private:
    std::unordered_map<int, bool> _bools;
    std::unordered_map<int, float> _floats;
    std::unordered_map<int, int> _ints;
    std::unordered_map<int, bool> _triggers;
};

}  // namespace Engine
