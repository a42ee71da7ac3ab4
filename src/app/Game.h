// Starting a run: the store, the engine with the game's scenes, and the script console.
#pragma once

#include <cstdio>

#include "app/CommandLine.h"

namespace sw {

// Runs the game as the options say; returns the process exit status.
// 0: ran to the end; 1: a failed expectation or a run-time error; 2: bad input (options, script).
int RunGame(const Options& options, std::FILE* out, std::FILE* err);

}  // namespace sw
