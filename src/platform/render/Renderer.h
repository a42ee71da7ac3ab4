// Draws the engine's scene: every active MeshRenderer seen by the main camera, lit by the active
// Lights and the scene's RenderSettings, with the sky behind and the particle systems' particles
// in front, as they are listed in the engine's RenderRegistry. One renderer draws one target (a
// window or an offscreen image).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"

namespace sw {

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int culled = 0;        // mesh renderers outside the camera's view
  int pointLights = 0;   // used this frame (the nearest and brightest when there are more)
  int spotLights = 0;
  int particles = 0;     // alive after this frame's step
  int meshUploads = 0;   // meshes sent to the GPU this frame (0 once the scene is loaded)
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Draws one frame. False (with lastError()) when there is nothing to draw with; a scene
  // without a camera is drawn as the background colour and is not an error.
  virtual bool RenderFrame(Engine& engine) = 0;
  // Draws the frame for a picture: as RenderFrame, with edges smoothed by 4x multisampling
  // (which ordinary frames go without: it costs about 1.5 times a frame on a software
  // rasteriser); ReadPixels and SavePng then give it. A target that multisamples anyway, or
  // cannot, draws it as a frame.
  virtual bool RenderPicture(Engine& engine) { return RenderFrame(engine); }
  // The last frame as RGBA bytes, rows from the top; false when there is no image.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  // Writes the last frame to a PNG file (replacing it only once the whole file is written).
  virtual bool SavePng(const std::string& path) = 0;
  // Waits until the frame is drawn (for timing; reading pixels waits anyway).
  virtual void Finish() {}
  virtual RenderStats stats() const { return {}; }
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual const std::string& lastError() const = 0;
};

// Draws nothing (headless runs and tests); ReadPixels and SavePng fail and say why.
std::unique_ptr<Renderer> CreateNullRenderer();

}  // namespace sw
