#include "scenes/Scenes.h"

namespace sw {

void RegisterConsoleTestScenes(Engine& engine);

void RegisterScenes(Engine& engine, const SceneOptions&) { RegisterConsoleTestScenes(engine); }

std::string_view FirstScene() { return "ConsoleTest"; }

std::string SceneList() { return "ConsoleTest, ConsoleTest2"; }

}  // namespace sw
