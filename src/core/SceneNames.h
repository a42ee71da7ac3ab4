// The names the scenes are registered, loaded and recognised by: the only place they are spelt.
// The game's own scenes and the test scenes that stand in for them until they are built.
#pragma once

#include <string_view>

namespace sw::SceneNames {

inline constexpr std::string_view Loading = "Loading";                // the first scene of every launch
inline constexpr std::string_view Upgrade = "Upgrade";                // the garage
inline constexpr std::string_view LevelSelection = "LevelSelection";  // the level map
inline constexpr std::string_view InGame = "InGame";                  // the driving scene

inline constexpr std::string_view ConsoleTest = "ConsoleTest";  // the console's own stand-in scenes
inline constexpr std::string_view ConsoleTest2 = "ConsoleTest2";
inline constexpr std::string_view DriveTest = "DriveTest";  // the road for driving and pictures
inline constexpr std::string_view TextGallery = "TextGallery";
inline constexpr std::string_view EffectsGallery = "EffectsGallery";

}  // namespace sw::SceneNames
