/*
 * Registers the scenes through functions declared here instead of in a header, so a parameter list
 * changed only at a definition shows up at link time.
 */
#include "scenes/Scenes.h"

namespace sw {

void RegisterConsoleTestScenes(Engine& engine);
void RegisterDriveTestScene(Engine& engine, const GameContent& content, const SceneOptions& options);
void RegisterInGameScene(Engine& engine, const GameContent& content, const SceneOptions& options);
void RegisterLevelMapScene(Engine& engine, const GameContent& content);
void RegisterGarageScene(Engine& engine, const GameContent& content);
void RegisterTextGalleryScene(Engine& engine);
void RegisterEffectsGalleryScene(Engine& engine);
void RegisterLoadingScene(Engine& engine, const GameContent& content);

// Default options are a temporary that ends with the calling statement: a scene builder that runs
// later needs its own copy.
void RegisterScenes(Engine& engine, const GameContent& content, const SceneOptions& options) {
  RegisterConsoleTestScenes(engine);
  RegisterDriveTestScene(engine, content, options);
  RegisterInGameScene(engine, content, options);
  RegisterLevelMapScene(engine, content);
  RegisterGarageScene(engine, content);
  RegisterTextGalleryScene(engine);
  RegisterEffectsGalleryScene(engine);
  RegisterLoadingScene(engine, content);
}

std::string_view FirstScene() { return SceneNames::Loading; }

std::string SceneList(const Engine& engine) {
  std::string list;
  // The separator is left out while the list is empty: A and B give "A, B", no scenes an empty
  // string.
  for (const std::string& name : engine.RegisteredScenes()) list += (list.empty() ? "" : ", ") + name;
  return list;
}

}  // namespace sw
