// A small scene to render offscreen: an engine on an in-memory store, a camera looking along +z
// from (0, 1.5, -6), a sun, the render settings with the day sky, and helpers to read pixels
// where world points land. Tests skip when this machine cannot open an EGL context.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/EngineFixture.h"

namespace sw::test {

struct Rgb {
  float r = 0, g = 0, b = 0;
  float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

struct Image {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  Rgb At(int x, int yFromTop) const {
    size_t i = (static_cast<size_t>(yFromTop) * width + x) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
  }
  float MeanLuma() const {
    double s = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) s += At(x, y).Luma();
    return static_cast<float>(s / (static_cast<double>(width) * height));
  }
};

// RGBA rows from the top, as stb_image reads the file; empty when it cannot.
std::vector<uint8_t> DecodedPng(const std::string& path);

// Null (and the test skipped by the caller) when there is no EGL here.
inline std::unique_ptr<Renderer> MakeRenderer(std::string& why, int w = 320, int h = 180, int samples = 0,
                                              GlApi api = GlApi::Core33) {
  EglOptions o;
  o.width = w;
  o.height = h;
  o.samples = samples;
  o.api = api;
  return CreateOffscreenRenderer(o, why);
}

#define SW_RENDERER_OR_SKIP(var, ...)                                      \
  std::string var##Why;                                                    \
  auto var = ::sw::test::MakeRenderer(var##Why __VA_OPT__(, ) __VA_ARGS__); \
  if (!var) GTEST_SKIP() << "no offscreen GL here: " << var##Why

struct RenderScene {
  TestEngine e;
  Camera* camera = nullptr;
  Light* sun = nullptr;
  RenderSettings* settings = nullptr;
  MaterialPtr daySky = MakeDaySky();
  MaterialPtr nightSky = MakeNightSky();

  RenderScene() {
    GameObject* cam = e->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 1.5f, -6};
    camera = cam->AddComponent<Camera>();
    GameObject* light = e->CreateObject("Directional Light");
    light->transform.localRotation = Quat::Euler(50, 30, 0);
    sun = light->AddComponent<Light>();
    sun->type = LightType::Directional;
    settings = e->CreateObject("RenderSettings")->AddComponent<RenderSettings>();
    SetDay();
  }

  // The values the day and night lighting leaves in place.
  void SetDay() {
    settings->skybox = daySky;
    daySky->SetColor("_Tint", {0.5019f, 0.5019f, 0.5019f, 1});
    daySky->SetFloat("_Exposure", 1);
    sun->color = {1, 1, 1, 1};
    sun->intensity = 1;
    settings->ambientLight = {1, 1, 1, 1};
  }
  void SetNight(float moon = 0.3f) {
    settings->skybox = nightSky;
    nightSky->SetColor("_Tint", {0.11f, 0.11f, 0.11f, 1});
    nightSky->SetFloat("_Exposure", 1);
    sun->color = {0.6627f, 0.7686f, 0.9529f, 1};
    sun->intensity = moon;
    settings->ambientLight = {0.2941f, 0.2941f, 0.2941f, 1};
  }

  MeshRenderer* Add(const char* name, MeshPtr mesh, const Color& color, const Vec3& position) {
    GameObject* go = e->CreateObject(name);
    go->transform.localPosition = position;
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = MakeMaterial(color);
    return r;
  }

  Image Render(Renderer& renderer) {
    Image img;
    EXPECT_TRUE(renderer.RenderFrame(*e)) << renderer.lastError();
    EXPECT_TRUE(renderer.ReadPixels(img.rgba, img.width, img.height)) << renderer.lastError();
    return img;
  }

  // The pixel where a world point is seen (rows from the top).
  Rgb Seen(const Image& img, const Vec3& world) const {
    Vec3 s = camera->WorldToScreenPoint(world);
    int x = std::clamp(static_cast<int>(s.x), 0, img.width - 1);
    int y = std::clamp(img.height - 1 - static_cast<int>(s.y), 0, img.height - 1);
    return img.At(x, y);
  }
};

}  // namespace sw::test
