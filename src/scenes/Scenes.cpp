#include "scenes/Scenes.h"

namespace sw {

void RegisterConsoleTestScenes(Engine& engine);
void RegisterDriveTestScene(Engine& engine, const SceneOptions& options);
void RegisterTextGalleryScene(Engine& engine);
void RegisterEffectsGalleryScene(Engine& engine);

void RegisterScenes(Engine& engine, const SceneOptions& options) {
  RegisterConsoleTestScenes(engine);
  RegisterDriveTestScene(engine, options);
  RegisterTextGalleryScene(engine);
  RegisterEffectsGalleryScene(engine);
}

std::string_view FirstScene() { return "ConsoleTest"; }

std::string SceneList() { return "ConsoleTest, ConsoleTest2, DriveTest, TextGallery, EffectsGallery"; }

}  // namespace sw
