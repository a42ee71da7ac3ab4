// Where the GL renderer draws: an OpenGL 3.3 core or OpenGL ES 3.0 context made current on
// this thread, and the framebuffer to draw into. Offscreen through EGL now; a window's context
// plugs in the same way (draw into framebuffer 0, present by swapping).
#pragma once

#include <memory>
#include <string>

namespace sw {

enum class GlApi : uint8_t { Core33, Gles30 };

class GlContext {
 public:
  virtual ~GlContext() = default;
  virtual bool MakeCurrent() = 0;
  virtual GlApi api() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // GL framebuffer names: where a frame is drawn, and where the finished frame is read.
  virtual unsigned drawFramebuffer() const = 0;
  virtual unsigned readFramebuffer() const = 0;
  // After a frame: resolves multisampling into the readable image and waits for it to be
  // drawn, or presents a window.
  virtual void EndFrame() = 0;
  // Renderer and version, for logs and reports.
  virtual std::string description() const = 0;
};

struct EglOptions {
  int width = 1280;
  int height = 720;
  // Multisampling of every frame: 4 smooths edges at about 1.5 times the cost of a frame on a
  // software rasteriser; 0 or 1 for none. Pictures (Renderer::RenderPicture) take 4 either way.
  int samples = 0;
  GlApi api = GlApi::Core33;
};

// A context without any window or display (Mesa's surfaceless platform) drawing into an image
// of the requested size. Null with `error` when EGL, the platform or the context is missing.
std::unique_ptr<GlContext> CreateEglSurfacelessContext(const EglOptions& options, std::string& error);

// Lets go of whatever EGL context is current on this thread, so that another thread can make it
// current: a renderer made on a helper thread is then handed to the frame loop's thread.
void ReleaseEglContextOfThisThread();

}  // namespace sw
