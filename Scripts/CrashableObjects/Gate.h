#pragma once
#include "Scripts/CrashableObjects/Crashable.h"

namespace CrashableObjects {

// A crashable gate: the crash has no effect of its own.
class Gate : public Crashable {
protected:
    void OnCrash() override {}
};

}  // namespace CrashableObjects
