#include "scenes/Scenes.h"

namespace sw {

void RegisterConsoleTestScenes(Engine& engine);
void RegisterDriveTestScene(Engine& engine, const SceneOptions& options);

void RegisterScenes(Engine& engine, const SceneOptions& options) {
  RegisterConsoleTestScenes(engine);
  RegisterDriveTestScene(engine, options);
}

std::string_view FirstScene() { return "ConsoleTest"; }

std::string SceneList() { return "ConsoleTest, ConsoleTest2, DriveTest"; }

}  // namespace sw
