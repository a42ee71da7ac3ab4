// Playing in a window: the real-time frame loop with the SDL window, the GL renderer drawing
// into it, sound on OpenAL, and the window's size and mode remembered between launches.
#pragma once

#include <cstdio>
#include <memory>

#include "app/CommandLine.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Engine.h"

namespace sw {

class Window;

// Opens the window (with the remembered or requested size and mode). Null with `error` when
// there is no display or no OpenGL 3.3.
std::unique_ptr<Window> OpenGameWindow(const Options& options, std::FILE* err, std::string& error);

// Runs frames in real time until the window closes or the game quits; returns the exit status.
int RunWindowed(Engine& engine, Window& window, std::FILE* err);

}  // namespace sw
