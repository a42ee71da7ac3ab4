/*
 * Gives headless runs a Renderer that draws nothing: frames succeed, sizes are 0, and asking for
 * pixels or an image fails with a reason in lastError.
 */
#include "platform/render/Renderer.h"

namespace sw {

namespace {

class NullRenderer final : public Renderer {
 public:
  // True lets the caller's loop go on; an earlier error text stays.
  bool RenderFrame(Engine&) override { return true; }
  bool ReadPixels(std::vector<uint8_t>&, int& width, int& height) override {
    width = height = 0;
    error_ = "headless: this run has no renderer, so there are no pixels to read";
    return false;
  }
  bool SavePng(const std::string& path) override {
    error_ = "headless: this run has no renderer, so no image was written to " + path;
    return false;
  }
  int width() const override { return 0; }
  int height() const override { return 0; }
  const std::string& lastError() const override { return error_; }

 private:
  std::string error_;
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace sw
