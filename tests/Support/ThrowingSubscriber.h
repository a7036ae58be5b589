#pragma once
// A component whose handlers fail: subscribe it to a value asset or callback
// list to see what a writer does when a subscriber throws.
#include <stdexcept>
#include <string>

#include "Engine/Core/Component.h"

namespace TestSupport {

class ThrowingSubscriber : public Engine::Component {
public:
    static constexpr const char* FAILURE = "subscriber failed";

    // Calls so far (each one threw).
    int Calls = 0;

    void Throw() {
        ++Calls;
        throw std::runtime_error(FAILURE);
    }
    void ThrowWithFlag(bool) { Throw(); }
};

}  // namespace TestSupport
