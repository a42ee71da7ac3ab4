// The names the scenes are registered and loaded by: the only place they are spelt.
#pragma once

#include <string_view>

namespace sw::SceneNames {

inline constexpr std::string_view ConsoleTest = "ConsoleTest";    // the console's own stand-in scenes
inline constexpr std::string_view ConsoleTest2 = "ConsoleTest2";
inline constexpr std::string_view DriveTest = "DriveTest";        // the road for driving and pictures
inline constexpr std::string_view TextGallery = "TextGallery";
inline constexpr std::string_view EffectsGallery = "EffectsGallery";

}  // namespace sw::SceneNames
