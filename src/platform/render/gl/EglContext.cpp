// Offscreen GL through EGL on Mesa's surfaceless platform: no window, no display server; the
// frame goes into framebuffer objects of our own.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/render/gl/GlContext.h"

namespace sw {

namespace {

// Takes the code as an argument because eglGetError resets it on reading: callers fetch it
// straight after the call that failed.
std::string EglErrorText(EGLint e) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "EGL error 0x%04x", static_cast<unsigned>(e));
  return buf;
}

// The display lives as long as the process: Mesa shares it between every context made on the
// platform, so terminating it when one context closes would pull it from under the others.
EGLDisplay SurfacelessDisplay(std::string& error) {
  static EGLDisplay display = EGL_NO_DISPLAY;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    // Set before the attempt, so the outcome sticks: after a failure each later call returns
    // EGL_NO_DISPLAY with the same stored text and does not try again.
    tried = true;
    // Asking without a display lists the client extensions; an EGL that has no such list returns
    // null, which counts here as no surfaceless platform.
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!ext || std::string_view(ext).find("EGL_MESA_platform_surfaceless") == std::string_view::npos) {
      failure = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless; is Mesa's libegl-mesa0 installed?)";
    } else {
      auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
      EGLDisplay d = getDisplay ? getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
      EGLint major = 0, minor = 0;
      if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor))
        failure = "cannot open EGL's surfaceless display: " + EglErrorText(eglGetError());
      else
        display = d;
    }
  }
  error = failure;
  return display;
}

// Owns its EGL context and GL objects but only borrows the display. Init has to succeed before the
// framebuffers can be used; the destructor also copes with an Init that stopped halfway.
class EglContext final : public GlContext {
 public:
  EglContext(EGLDisplay d, EGLContext c, const EglOptions& o) : display_(d), context_(c), options_(o) {}
  ~EglContext() override {
    // GL deletes names in whichever context is current, so this one must be current first. If that
    // fails the deletes are skipped, and the objects go with the context, which shares them with
    // no other.
    if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
      GLuint fbs[] = {readFbo_, drawFbo_};
      GLuint rbs[] = {drawColor_, drawDepth_, readColor_};
      // Without multisampling both names are the same framebuffer, so only the first is deleted.
      // Names still 0 are ignored by GL.
      glDeleteFramebuffers(drawFbo_ == readFbo_ ? 1 : 2, fbs);
      glDeleteRenderbuffers(3, rbs);
    }
    // A context that is still current is only marked for destruction, so it is released from this
    // thread first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }

  bool Init(std::string& error) {
    if (!MakeCurrent()) {
      error = "cannot make the EGL context current: " + EglErrorText(eglGetError());
      return false;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 samples where the driver allows 4 gives 4; a negative request gives 0.
    samples_ = std::clamp(options_.samples, 0, static_cast<int>(maxSamples));
    // One sample smooths nothing, so it takes the direct path and saves a second colour buffer and
    // the copy in EndFrame.
    if (samples_ == 1) samples_ = 0;
    const int w = options_.width, h = options_.height;

    glGenFramebuffers(1, &readFbo_);
    glGenRenderbuffers(1, &readColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, readColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, readFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, readColor_);
    if (samples_ == 0) {
      // Without multisampling the frame is drawn straight into the readable image.
      drawFbo_ = readFbo_;
    } else {
      glGenFramebuffers(1, &drawFbo_);
      glGenRenderbuffers(1, &drawColor_);
      glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
      glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
    }
    glGenRenderbuffers(1, &drawDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
    // Depth must have as many samples as the colour buffer it is drawn with, or the framebuffer is
    // incomplete.
    if (samples_ > 0)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, w, h);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "the offscreen framebuffer of %dx%d is incomplete (0x%04x)", w, h, status);
      error = buf;
      // What was made so far is left to the destructor.
      return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
  }

  // With no surface there is no default framebuffer to draw into: after this, drawing needs
  // drawFramebuffer() bound.
  bool MakeCurrent() override { return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }
  GlApi api() const override { return options_.api; }
  int width() const override { return options_.width; }
  int height() const override { return options_.height; }
  unsigned drawFramebuffer() const override { return drawFbo_; }
  unsigned readFramebuffer() const override { return readFbo_; }

  void EndFrame() override {
    if (drawFbo_ != readFbo_) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, readFbo_);
      // Resolves the samples into the readable image. A multisample resolve needs equal
      // rectangles, and only colour is copied since readFbo_ has no depth. Until this has run,
      // readFramebuffer() still holds the previous frame.
      glBlitFramebuffer(0, 0, options_.width, options_.height, 0, 0, options_.width, options_.height,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // A frame is finished before the next one begins, as a window's swap would see to: nothing
    // else bounds how many frames nobody reads the driver queues (llvmpipe held 1.5 GB after
    // 600 of them).
    glFinish();
  }

  // Needs this context current: glGetString gives null otherwise, shown as "?". The sample count
  // is the one granted, not the one asked for, and is left out when 0.
  std::string description() const override {
    auto text = [](GLenum e) {
      const GLubyte* s = glGetString(e);
      return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + ", " + text(GL_VERSION) + ", " + std::to_string(options_.width) + "x" +
           std::to_string(options_.height) + (samples_ ? ", " + std::to_string(samples_) + "x MSAA" : "");
  }

 private:
  EGLDisplay display_;
  EGLContext context_;
  EglOptions options_;
  // After Init either 0 or at least 2, never 1.
  int samples_ = 0;
  // Equal when not multisampling; EndFrame and the destructor tell the two cases apart by that.
  GLuint drawFbo_ = 0, readFbo_ = 0;
  GLuint drawColor_ = 0, drawDepth_ = 0, readColor_ = 0;
};

}  // namespace

// Returns null with the reason in `error`, or a context that is already current on the calling
// thread.
std::unique_ptr<GlContext> CreateEglSurfacelessContext(const EglOptions& options, std::string& error) {
  if (options.width <= 0 || options.height <= 0 || options.width > 16384 || options.height > 16384) {
    error = "an offscreen image of " + std::to_string(options.width) + "x" + std::to_string(options.height) +
            " cannot be made";
    return nullptr;
  }
  EGLDisplay display = SurfacelessDisplay(error);
  if (display == EGL_NO_DISPLAY) return nullptr;
  const bool es = options.api == GlApi::Gles30;
  // The bound API is per-thread state and decides which kind of context eglCreateContext makes, so
  // this has to come before it.
  if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
    error = std::string("EGL cannot bind ") + (es ? "OpenGL ES" : "OpenGL") + ": " + EglErrorText(eglGetError());
    return nullptr;
  }
  const EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                            EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  const EGLint gles[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  // No config: the context only ever draws into framebuffer objects (EGL_KHR_no_config_context).
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, es ? gles : desktop);
  if (context == EGL_NO_CONTEXT) {
    error = std::string("EGL cannot make an ") + (es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
            " context: " + EglErrorText(eglGetError());
    return nullptr;
  }
  auto ctx = std::make_unique<EglContext>(display, context, options);
  // From here the object owns the context: returning null destroys it together with whatever Init
  // had made, while the shared display stays open.
  if (!ctx->Init(error)) return nullptr;
  return ctx;
}

// Drops the calling thread's EGL state, including its current context and bound API; the shared
// display stays initialised for other threads.
void ReleaseEglContextOfThisThread() { eglReleaseThread(); }

}  // namespace sw
