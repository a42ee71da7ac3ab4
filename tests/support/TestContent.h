// The shipped content (vehicles, courses, settings) through the game's own loader, loaded once
// per test program, as start-up loads it.
#pragma once

#include <string>

#include "content/GameContent.h"

namespace sw::test {

// nullptr when it does not load, with the loader's line in `error`.
const GameContent* LoadedContent(std::string* error = nullptr);
// The content; a load failure fails the calling test with the loader's line (and gives empty
// content).
const GameContent& Content();

}  // namespace sw::test
