// Frames drawn offscreen on llvmpipe, checked pixel by pixel where the scene puts things.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "RenderFixture.h"
#include "platform/render/Renderer.h"
#include "support/AllocationCounter.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

TEST(GlRenderer, SkyWhereNothingIsAndTheBoxWhereItIs) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  s.Add("Box", meshes::Box({2, 2, 2}), {0.9f, 0.1f, 0.1f, 1}, {0, 1.5f, 4});
  Image img = s.Render(*renderer);

  Rgb box = s.Seen(img, {0, 1.5f, 3});
  EXPECT_GT(box.r, box.g + 0.3f);
  EXPECT_GT(box.r, box.b + 0.3f);
  // High above the box: the day sky, blue over red.
  Rgb sky = img.At(img.width / 2, 2);
  EXPECT_GT(sky.b, sky.r + 0.2f);
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
    colours.insert(img.rgba[i] | img.rgba[i + 1] << 8 | img.rgba[i + 2] << 16);
  EXPECT_GT(colours.size(), 50u) << "the frame is nearly flat";
  for (size_t i = 3; i < img.rgba.size(); i += 4) ASSERT_EQ(img.rgba[i], 255) << "the image must stay opaque";
}

// A box whose near face is green and far face blue: culling and depth must show green, also
// through a mirroring scale (which turns the winding round).
class FaceTest : public ::testing::TestWithParam<Vec3> {};

TEST_P(FaceTest, TheNearFaceIsDrawnAndTheFarOneHidden) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  auto mesh = std::make_shared<Mesh>();
  const Color green{0.1f, 0.9f, 0.1f, 1}, blue{0.1f, 0.1f, 0.9f, 1}, grey{0.5f, 0.5f, 0.5f, 1};
  float h = 1;
  mesh->AddQuad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1}, green);
  mesh->AddQuad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1}, blue);
  for (float x : {-h, h}) mesh->AddQuad({x, -h, -h}, {x, h, -h}, {x, h, h}, {x, -h, h}, {x, 0, 0}, grey);
  for (float y : {-h, h}) mesh->AddQuad({-h, y, -h}, {h, y, -h}, {h, y, h}, {-h, y, h}, {0, y, 0}, grey);
  mesh->MarkChanged();
  MeshRenderer* r = s.Add("Box", mesh, {1, 1, 1, 1}, {0, 1.5f, 2});
  r->transform().localScale = GetParam();
  s.sun->transform().localRotation = Quat::Euler(0, 0, 0);  // shining along +z: neither face lit more
  Rgb seen = s.Seen(s.Render(*renderer), {0, 1.5f, 1});
  EXPECT_GT(seen.g, seen.b + 0.2f) << seen.r << " " << seen.g << " " << seen.b;
}

INSTANTIATE_TEST_SUITE_P(Scales, FaceTest, ::testing::Values(Vec3{1, 1, 1}, Vec3{-1, 1, 1}, Vec3{2, 0.5f, 1}));

TEST(GlRenderer, NightIsDarkerWithADeepBlueSky) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  s.Add("Ground", meshes::Plane(200, 200, {0.35f, 0.55f, 0.3f, 1}), {1, 1, 1, 1}, {0, 0, 50});
  s.Add("Box", meshes::Box({2, 2, 2}), {0.8f, 0.8f, 0.8f, 1}, {0, 1, 4});
  Image day = s.Render(*renderer);
  s.SetNight();
  s.e.Frames(1);
  Image night = s.Render(*renderer);

  EXPECT_GT(day.MeanLuma(), 2.5f * night.MeanLuma());
  Rgb sky = night.At(night.width / 2, 2);
  EXPECT_LT(sky.Luma(), 0.2f);
  EXPECT_GT(sky.b, sky.r + 0.05f);
  EXPECT_GT(sky.b, sky.g);
  // Lit surfaces keep their hue: the box stays grey-ish rather than going black or white.
  Rgb box = s.Seen(night, {0, 1, 3});
  EXPECT_GT(box.Luma(), 0.03f);
  EXPECT_LT(box.Luma(), 0.5f);
}

TEST(GlRenderer, SkyExposureAndTintScaleTheSky) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  float previous = -1;
  for (float exposure : {0.0f, 0.5f, 1.0f}) {
    s.daySky->SetFloat("_Exposure", exposure);
    Rgb sky = s.Render(*renderer).At(160, 2);
    if (exposure == 0) {
      EXPECT_LT(sky.Luma(), 0.01f);
    }
    EXPECT_GT(sky.Luma(), previous);
    previous = sky.Luma();
  }
  s.daySky->SetColor("_Tint", {0.5f, 0.1f, 0.1f, 1});  // red through the tint
  Rgb red = s.Render(*renderer).At(160, 2);
  EXPECT_GT(red.r, red.b);
}

TEST(GlRenderer, AHeadlightLightsTheRoadInItsConeAtNight) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  s.SetNight();
  s.Add("Road", meshes::Plane(40, 200, {0.3f, 0.3f, 0.32f, 1}), {1, 1, 1, 1}, {0, 0, 60});
  s.camera->transform().localPosition = {0, 3, -4};
  s.camera->transform().localRotation = Quat::Euler(20, 0, 0);
  GameObject* lamp = s.e->CreateObject("Headlight");
  lamp->transform.localPosition = {0, 0.8f, 0};
  lamp->transform.localRotation = Quat::Euler(8, 0, 0);
  auto* spot = lamp->AddComponent<Light>();
  spot->type = LightType::Spot;
  spot->intensity = 2;
  spot->range = 40;
  spot->spotAngle = 50;
  Image lit = s.Render(*renderer);
  lamp->SetActive(false);
  Image dark = s.Render(*renderer);

  const Vec3 ahead{0, 0, 8}, aside{9, 0, 8};  // in the beam, and well outside its 25 degrees
  EXPECT_GT(s.Seen(lit, ahead).Luma(), s.Seen(dark, ahead).Luma() + 0.06f);
  EXPECT_NEAR(s.Seen(lit, aside).Luma(), s.Seen(dark, aside).Luma(), 0.02f);
}

TEST(GlRenderer, PointLightsFallOffWithDistance) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  s.SetNight();
  s.Add("Ground", meshes::Plane(60, 60, {0.5f, 0.5f, 0.5f, 1}), {1, 1, 1, 1}, {0, 0, 10});
  s.camera->transform().localPosition = {0, 6, -4};
  s.camera->transform().localRotation = Quat::Euler(45, 0, 0);
  GameObject* go = s.e->CreateObject("Lamp");
  go->transform.localPosition = {0, 1, 4};
  auto* lamp = go->AddComponent<Light>();
  lamp->color = {1, 0.8f, 0.5f, 1};
  lamp->intensity = 2;
  lamp->range = 6;
  Image img = s.Render(*renderer);
  float under = s.Seen(img, {0, 0, 4}).Luma(), near = s.Seen(img, {2.5f, 0, 4}).Luma(),
        beyond = s.Seen(img, {0, 0, 11}).Luma();
  EXPECT_GT(under, near + 0.05f);
  EXPECT_GT(near, beyond + 0.02f);
  // Past its range it adds nothing: as dark as ground far from any light.
  EXPECT_NEAR(beyond, s.Seen(img, {0, 0, 13}).Luma(), 0.02f);
}

TEST(GlRenderer, MoreThanSixteenPointLightsKeepTheNearest) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  for (int i = 0; i < 24; ++i) {
    GameObject* go = s.e->CreateObject("Lamp" + std::to_string(i));
    go->transform.localPosition = {0, 1, static_cast<float>(i * 5)};
    go->AddComponent<Light>()->range = 8;
  }
  ASSERT_TRUE(renderer->RenderFrame(*s.e)) << renderer->lastError();
  EXPECT_EQ(renderer->stats().pointLights, 16);
}

TEST(GlRenderer, FogTurnsFarThingsToTheHorizon) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  s.settings->fogStartDistance = 20;
  s.settings->fogEndDistance = 300;
  s.Add("Near", meshes::Box({2, 2, 2}), {0.9f, 0.1f, 0.1f, 1}, {-3, 1.5f, 10});
  s.Add("Far", meshes::Box({60, 60, 2}), {0.9f, 0.1f, 0.1f, 1}, {0, 1.5f, 295});
  Image img = s.Render(*renderer);
  Rgb nearBox = s.Seen(img, {-3, 1.5f, 9}), farBox = s.Seen(img, {15, 1.5f, 294});
  Rgb horizon = img.At(img.width - 1, img.height / 2 - 2);
  EXPECT_GT(nearBox.r, nearBox.b + 0.4f);
  EXPECT_NEAR(farBox.r, horizon.r, 0.08f);
  EXPECT_NEAR(farBox.b, horizon.b, 0.08f);
}

TEST(GlRenderer, ASeeThroughBoxShowsAgainstTheSky) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  s.Add("Glass", meshes::Box({2, 2, 0.2f}), {0.9f, 0.1f, 0.1f, 0.5f}, {0, 3, 4});
  Rgb seen = s.Seen(s.Render(*renderer), {0, 3, 3.8f});
  EXPECT_GT(seen.r, seen.b + 0.1f) << "the sky painted over it";
}

// Glass in front of something solid, with a lamp about (so the screen is drawn in bands): the
// sky, drawn between the solid and the see-through pass, must leave neither its program nor its
// two-sided drawing behind.
TEST(GlRenderer, ASeeThroughPaneTintsTheSolidBehindIt) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  s.Add("Solid", meshes::Box({3, 3, 0.2f}), {0.1f, 0.9f, 0.1f, 1}, {0, 3, 6});
  MeshRenderer* glass = s.Add("Glass", meshes::Box({2, 2, 0.05f}), {0.9f, 0.1f, 0.1f, 0.5f}, {0, 3, 4});
  GameObject* lamp = s.e->CreateObject("Lamp");
  lamp->transform.localPosition = {0, 3, 2};
  lamp->AddComponent<Light>()->range = 5;
  glass->SetEnabled(false);
  const Rgb bare = s.Seen(s.Render(*renderer), {0, 3, 3.9f});
  glass->SetEnabled(true);
  const Rgb seen = s.Seen(s.Render(*renderer), {0, 3, 3.9f});
  EXPECT_GT(seen.r, bare.r + 0.15f) << "no glass";
  // Half of the solid's green comes through one face of the pane (the far face is culled).
  EXPECT_GT(seen.g, bare.g * 0.45f) << "the solid does not show through";
}

// The screen is lit in bands, each with the lights that reach it: a lamp's pool must run on
// across the bands' edges as if drawn in one go.
TEST(GlRenderer, LightPoolsRunOnAcrossTheScreensBands) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  s.SetNight();
  s.Add("Ground", meshes::Plane(80, 80, {0.5f, 0.5f, 0.5f, 1}), {1, 1, 1, 1}, {0, 0, 20});
  s.camera->transform().localPosition = {0, 2, -4};
  s.camera->transform().localRotation = Quat::Euler(15, 0, 0);
  for (int i = 0; i < 6; ++i) {
    GameObject* go = s.e->CreateObject("Lamp");
    go->transform.localPosition = {i % 2 ? 3.0f : -3.0f, 1.5f, 2.0f + 5.0f * i};
    auto* l = go->AddComponent<Light>();
    l->range = 7;
    l->intensity = 2;
  }
  Image img = s.Render(*renderer);
  float worst = 0, lit = 0;
  for (int band = 1; band < 4; ++band) {
    int y = img.height - img.height * band / 4;  // rows from the top either side of the edge
    for (int x = 0; x < img.width; ++x) {
      worst = std::max(worst, std::fabs(img.At(x, y).Luma() - img.At(x, y - 1).Luma()));
      lit = std::max(lit, img.At(x, y).Luma());
    }
  }
  EXPECT_GT(lit, 0.3f);
  EXPECT_LT(worst, 0.04f);
}

TEST(GlRenderer, ALampGlowsWithItsLight) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  s.SetNight(0);
  MeshRenderer* r = s.Add("BrakeLight", meshes::Box({2, 1, 0.2f}), {1, 0.05f, 0.05f, 1}, {0, 1.5f, 2});
  r->emissionFromLight = true;
  auto* light = r->gameObject().AddComponent<Light>();
  light->color = {1, 0.05f, 0.05f, 1};
  light->intensity = 0;
  float off = s.Seen(s.Render(*renderer), {0, 1.5f, 1.8f}).r;
  light->intensity = 8;
  float on = s.Seen(s.Render(*renderer), {0, 1.5f, 1.8f}).r;
  EXPECT_GT(on, off + 0.4f);
}

TEST(GlRenderer, ParticlesAreBornFromTheSystemsEmissionAndDrawnFacingTheCamera) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  s.SetNight(0);
  GameObject* go = s.e->CreateObject("Flames");
  go->transform.localPosition = {0, 1.5f, 0};
  go->transform.localRotation = Quat::Euler(-90, 0, 0);  // upwards
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->rateOverTime = 300;
  ps->startColor = {1, 0.7f, 0.2f, 1};
  ps->startSize = 0.5f;
  ps->startLifetime = 1;
  ps->startSpeed = 1;
  ps->blend = ParticleBlend::Additive;
  Image before = s.Render(*renderer);
  // The renderer sees each frame's births, as the game loop draws every frame.
  for (int i = 0; i < 20; ++i) {
    s.e.Frames(1);
    ASSERT_TRUE(renderer->RenderFrame(*s.e));
  }
  Image after = s.Render(*renderer);
  int alive = renderer->stats().particles;
  EXPECT_GT(alive, 50);
  EXPECT_GT(s.Seen(after, {0, 1.7f, 0}).Luma(), s.Seen(before, {0, 1.7f, 0}).Luma() + 0.2f);
  // Drawing again without a new frame neither ages nor adds any.
  ASSERT_TRUE(renderer->RenderFrame(*s.e));
  EXPECT_EQ(renderer->stats().particles, alive);
  // Once the emitter stops, they die within their lifetime.
  ps->Stop();
  s.e.Seconds(1.2);
  ASSERT_TRUE(renderer->RenderFrame(*s.e));
  EXPECT_EQ(renderer->stats().particles, 0);
}

TEST(GlRenderer, MeshesGoToTheGpuOnceAndAgainWhenChanged) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  auto shared = meshes::Box({1, 1, 1});
  s.Add("A", shared, {1, 1, 1, 1}, {-1, 1.5f, 3});
  s.Add("B", shared, {1, 0, 0, 1}, {1, 1.5f, 3});
  ASSERT_TRUE(renderer->RenderFrame(*s.e));
  EXPECT_EQ(renderer->stats().meshUploads, 1);
  EXPECT_EQ(renderer->stats().drawCalls, 3);  // two boxes and the sky
  ASSERT_TRUE(renderer->RenderFrame(*s.e));
  EXPECT_EQ(renderer->stats().meshUploads, 0);
  shared->positions[0].x += 0.1f;
  shared->MarkChanged();
  ASSERT_TRUE(renderer->RenderFrame(*s.e));
  EXPECT_EQ(renderer->stats().meshUploads, 1);
}

TEST(GlRenderer, WhatIsBehindTheCameraIsNotDrawn) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  s.Add("Behind", meshes::Box({1, 1, 1}), {1, 1, 1, 1}, {0, 1.5f, -20});
  s.Add("Ahead", meshes::Box({1, 1, 1}), {1, 1, 1, 1}, {0, 1.5f, 5});
  ASSERT_TRUE(renderer->RenderFrame(*s.e));
  EXPECT_EQ(renderer->stats().culled, 1);
}

TEST(GlRenderer, AScreenWithoutACameraIsTheBackground) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  s.camera->SetEnabled(false);
  Image img = s.Render(*renderer);
  Camera defaults;
  EXPECT_NEAR(img.At(10, 10).b, defaults.backgroundColor.b, 0.01f);
  EXPECT_NEAR(img.At(300, 170).r, defaults.backgroundColor.r, 0.01f);
}

TEST(GlRenderer, TheSameFrameOnOpenGlEs) {
  SW_RENDERER_OR_SKIP(core);
  SW_RENDERER_OR_SKIP(es, 320, 180, 0, GlApi::Gles30);
  RenderScene s;
  s.Add("Ground", meshes::Plane(100, 100, {0.35f, 0.55f, 0.3f, 1}), {1, 1, 1, 1}, {0, 0, 40});
  s.Add("Box", meshes::Box({2, 2, 2}), {0.9f, 0.5f, 0.1f, 1}, {0, 1, 5});
  GameObject* go = s.e->CreateObject("Lamp");
  go->transform.localPosition = {2, 1, 3};
  go->AddComponent<Light>()->range = 6;
  Image a = s.Render(*core), b = s.Render(*es);
  ASSERT_EQ(a.rgba.size(), b.rgba.size());
  double diff = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) diff += std::abs(a.rgba[i] - b.rgba[i]);
  EXPECT_LT(diff / static_cast<double>(a.rgba.size()), 1.0);
}

// Frames go without multisampling; a picture takes 4x and is the same to the bit as a frame
// from a multisampled target, whose own pictures are its frames. Frames after a picture are
// plain again.
TEST(GlRenderer, APictureIsMultisampledAndTheFramesAroundItAreNot) {
  SW_RENDERER_OR_SKIP(plain);
  SW_RENDERER_OR_SKIP(smooth, 320, 180, 4);
  RenderScene s;
  s.Add("Ground", meshes::Plane(100, 100, {0.35f, 0.55f, 0.3f, 1}), {1, 1, 1, 1}, {0, 0, 40});
  MeshRenderer* box = s.Add("Box", meshes::Box({2, 2, 2}), {0.9f, 0.5f, 0.1f, 1}, {0, 1, 5});
  box->transform().localRotation = Quat::Euler(0, 30, 20);  // slanted edges
  auto picture = [&s](Renderer& r) {
    Image img;
    EXPECT_TRUE(r.RenderPicture(*s.e)) << r.lastError();
    EXPECT_TRUE(r.ReadPixels(img.rgba, img.width, img.height)) << r.lastError();
    return img;
  };
  const Image frame = s.Render(*plain), smoothFrame = s.Render(*smooth);
  EXPECT_NE(frame.rgba, smoothFrame.rgba);
  EXPECT_EQ(picture(*plain).rgba, smoothFrame.rgba);
  EXPECT_EQ(picture(*smooth).rgba, smoothFrame.rgba);
  EXPECT_EQ(s.Render(*plain).rgba, frame.rgba);
}

TEST(GlRenderer, SavesAPngOfTheFrame) {
  SW_RENDERER_OR_SKIP(renderer, 640, 360, 4);
  fs::path dir = fs::temp_directory_path() / ("sw-render-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string path = (dir / "frame.png").string();
  std::string error;
  // Before any frame there is nothing to save.
  EXPECT_FALSE(renderer->SavePng(path));
  EXPECT_FALSE(fs::exists(path));

  RenderScene s;
  s.Add("Box", meshes::Box({2, 2, 2}), {0.9f, 0.1f, 0.1f, 1}, {0, 1.5f, 4});
  Image img = s.Render(*renderer);
  ASSERT_TRUE(renderer->SavePng(path)) << renderer->lastError();

  std::vector<uint8_t> bytes(33);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
  const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
  auto be32 = [&](size_t at) { return bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]; };
  EXPECT_EQ(be32(16), 640);
  EXPECT_EQ(be32(20), 360);
  EXPECT_EQ(DecodedPng(path), img.rgba);

  std::string badPath = (dir / "missing" / "frame.png").string();
  EXPECT_FALSE(renderer->SavePng(badPath));
  EXPECT_NE(renderer->lastError().find(badPath), std::string::npos) << renderer->lastError();
  EXPECT_FALSE(fs::exists(badPath + ".part"));
  fs::remove_all(dir);
}

TEST(NullRenderer, DrawsNothingAndSaysSoWhenAskedForAnImage) {
  auto renderer = CreateNullRenderer();
  RenderScene s;
  EXPECT_TRUE(renderer->RenderFrame(*s.e));
  std::vector<uint8_t> px;
  int w = -1, h = -1;
  EXPECT_FALSE(renderer->ReadPixels(px, w, h));
  EXPECT_EQ(w, 0);
  EXPECT_FALSE(renderer->SavePng("/tmp/never.png"));
  EXPECT_NE(renderer->lastError().find("headless"), std::string::npos);
  EXPECT_NE(renderer->lastError().find("/tmp/never.png"), std::string::npos);
}

}  // namespace
}  // namespace sw::test

namespace sw::test {
namespace {

// Copies of one mesh are one draw, each where its instance is; a hidden copy is gone, a copy
// whose link's object is switched off too; a set's spin turns every copy; a set further than its
// cull distance is not drawn; and a steady frame of them allocates nothing.
TEST(GlRenderer, InstanceSetsDrawTheirVisibleCopiesInOneCall) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  const Vec3 at[] = {{-2, 1.5f, 4}, {0, 1.5f, 4}, {2, 1.5f, 4}};
  auto set = std::make_shared<MeshInstances>();
  for (const Vec3& p : at) set->Add(p, Quat::Identity());
  // A flat plate facing the camera, wide along x: turned a quarter about y it shows edge-on.
  MeshRenderer* drawn = s.Add("Plates", meshes::Box({1.2f, 1, 0.05f}), {0.9f, 0.1f, 0.1f, 1}, {});
  drawn->instances = set;
  GameObject* holder = s.e->CreateObject("Holder");
  auto* link = holder->AddComponent<MeshInstanceLink>();
  link->set = set;
  link->index = 2;
  auto red = [&](const Image& img, const Vec3& p) {
    Rgb c = s.Seen(img, p);
    return c.r > c.g + 0.3f && c.r > c.b + 0.3f;
  };
  Image img = s.Render(*renderer);
  for (const Vec3& p : at) EXPECT_TRUE(red(img, p)) << p.x;
  EXPECT_EQ(renderer->stats().drawCalls, 2);  // the plates and the sky
  set->SetVisible(0, false);
  holder->SetActive(false);  // the link hides its copy
  img = s.Render(*renderer);
  EXPECT_FALSE(red(img, at[0]));
  EXPECT_TRUE(red(img, at[1]));
  EXPECT_FALSE(red(img, at[2]));
  holder->SetActive(true);
  img = s.Render(*renderer);
  EXPECT_TRUE(red(img, at[2]));
  EXPECT_TRUE(red(img, at[1] + Vec3{0.4f, 0, 0}));
  // A quarter turn of spin (90 degrees a second, one second): edge-on, the middle shows sky
  // beside the plate's thin edge.
  set->spin = 90;
  s.e.Seconds(1);
  img = s.Render(*renderer);
  EXPECT_FALSE(red(img, at[1] + Vec3{0.4f, 0, 0}));
  // Steady frames send nothing and take nothing from the heap.
  ASSERT_TRUE(renderer->RenderFrame(*s.e));
  const long news = AllocationCount();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(renderer->RenderFrame(*s.e));
  EXPECT_EQ(AllocationCount() - news, 0);
  // Beyond its cull distance the set is left out.
  drawn->cullDistance = 5;
  ASSERT_TRUE(renderer->RenderFrame(*s.e));
  EXPECT_EQ(renderer->stats().drawCalls, 1);
}

}  // namespace
}  // namespace sw::test
