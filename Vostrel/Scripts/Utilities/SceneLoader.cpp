/*
 * Passes on the SceneIndex held at the moment of the call.
 */
#include "Vostrel/Scripts/Utilities/SceneLoader.h"

#include "Engine/Core/Application.h"

namespace Vostrel::Scripts::Utilities {

void SceneLoader::LoadScene() { Engine::Application::Current().LoadScene(SceneIndex); }

}  // namespace Vostrel::Scripts::Utilities
