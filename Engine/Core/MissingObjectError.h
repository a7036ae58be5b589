#pragma once
#include <stdexcept>
#include <string>

namespace Engine {

// Thrown when code reaches through a handle or reference whose target is
// absent or has been destroyed.
class MissingObjectError : public std::runtime_error {
public:
    explicit MissingObjectError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Engine
