// Where the game's content files and folders are: next to an installed binary
// (../share/stuntway/content), else the source tree's content/ folder (runs from the build tree).
#pragma once

#include <string>
#include <string_view>

namespace sw {

std::string ContentPath(std::string_view file);

}  // namespace sw
