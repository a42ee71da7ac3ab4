/*
 * Loads vehicles, then courses, then settings, returning at the first loader that fails so that
 * `error` keeps its line and the rest are not read; on success all three are moved into one
 * GameContent.
 */
#include "content/GameContent.h"

namespace sw {

std::optional<GameContent> LoadGameContent(std::string& error, const ContentPaths& paths) {
  auto vehicles = VehicleCatalogue::Load(
      paths.vehicles.empty() ? VehicleCatalogue::DefaultPath() : paths.vehicles, error);
  if (!vehicles) return std::nullopt;
  auto courses =
      CourseCatalogue::Load(paths.courses.empty() ? CourseCatalogue::DefaultPath() : paths.courses, error);
  if (!courses) return std::nullopt;
  auto settings = ReadGameSettings(error, paths.settings);
  if (!settings) return std::nullopt;
  return GameContent{std::move(*vehicles), std::move(*courses), std::move(*settings)};
}

}  // namespace sw
