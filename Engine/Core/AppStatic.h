#pragma once
#include <cstdint>

namespace Engine {

// Generation of the running application; bumped by every Application start.
std::uint64_t ApplicationGeneration();

// Process-wide state of type T that starts fresh (value-initialised) with every
// application start. Each class that keeps static state keeps it here, so one
// test process can start many applications.
template <class T>
T& AppStatic() {
    static T value{};
    static std::uint64_t generation = 0;
    std::uint64_t current = ApplicationGeneration();
    if (generation != current) {
        value = T{};
        generation = current;
    }
    return value;
}

}  // namespace Engine
