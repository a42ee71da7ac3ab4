// The interface drawn over the 3D scene: the canvas's images, buttons and texts as 2D quads in
// target pixels, one stream of vertices a frame, with the glyph atlas pages as GL textures.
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
  // Draws over whatever is in the bound framebuffer; returns the draw calls made.
  int Draw(const Engine& engine, int width, int height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sw
