// The interface drawn over the 3D scene: the canvas's images, buttons, sliders and texts as 2D
// triangles in target pixels, one stream of vertices a frame. Everything is coverage times
// colour: sprites and plain quads (a solid texel) sample the sprite page, texts the glyph atlas
// pages, so draw calls change only where a text meets a sprite in the draw order.
// Only the GL renderer uses it, with its context current.
#pragma once

#include <memory>
#include <string>

#include "platform/render/gl/GlContext.h"
#include "platform/scene/Engine.h"

namespace sw {

class UiPass {
 public:
  UiPass();
  ~UiPass();  // the context must be current
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  bool Init(GlApi api, std::string& error);
  // Draws over whatever is in the bound framebuffer; returns the draw calls made. The engine's
  // log hears of sprite names that do not exist, once each.
  int Draw(Engine& engine, int width, int height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sw
