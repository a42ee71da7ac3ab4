// The renderer on OpenGL 3.3 core / OpenGL ES 3.0 (the same shaders for both).
#pragma once

#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/gl/GlContext.h"

namespace sw {

// Takes the context; null with `error` when it cannot be made current or a shader does not build.
std::unique_ptr<Renderer> CreateGlRenderer(std::unique_ptr<GlContext> context, std::string& error);

// Offscreen at `width` x `height`: EGL surfaceless plus the renderer.
std::unique_ptr<Renderer> CreateOffscreenRenderer(const EglOptions& options, std::string& error);

// Starts making the interface's fonts (fontconfig's set-up, the font files) on a thread of their
// own, for the first renderer that draws a text to take: a start-up calls it first thing, so the
// first frame does not wait for them. Without the call each renderer makes its own when needed.
void PrepareInterfaceFonts();

}  // namespace sw
