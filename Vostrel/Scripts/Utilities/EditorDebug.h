#pragma once
#include <string_view>

namespace Engine {
class SceneObject;
}

namespace Vostrel::Scripts::Utilities {

// Debug messages meant for the authoring tools only: in the game every one of
// these does nothing.
class EditorDebug {
public:
    EditorDebug() = delete;

    static void Log(std::string_view /*message*/) {}
    static void Log(std::string_view /*message*/, const Engine::SceneObject* /*context*/) {}
    static void LogWarning(std::string_view /*message*/) {}
    static void LogWarning(std::string_view /*message*/, const Engine::SceneObject* /*context*/) {}
    static void LogError(std::string_view /*message*/) {}
    static void LogError(std::string_view /*message*/, const Engine::SceneObject* /*context*/) {}
};

}  // namespace Vostrel::Scripts::Utilities
