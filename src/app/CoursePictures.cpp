/*
 * Builds a scene for each course in turn inside one engine, looks down on it with an orthographic
 * camera and saves what the renderer draws. The content, the output directory and the renderer
 * come first, so a failure there ends the run before an engine exists. PlanBounds measures a
 * course, and the scene callback turns that measure into the camera's place, size and clip range.
 * The first course that fails ends the run, leaving the pictures already written on disk.
 */
#include "app/CoursePictures.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "content/GameContent.h"
#include "level/CourseBuilder.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/audio/Audio.h"
#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/store/SaveStore.h"
#include "scenes/ModelMeshes.h"

namespace sw {

namespace {

// The ground plan the course's road and obstacles cover (the open ground and the volumes below
// it left out: they would make every picture a field).
bool PlanBounds(const Course& course, Vec3& lo, Vec3& hi) {
  // The bounds start inside out: the first corner sets both ends, and a course with nothing to
  // measure keeps lo above hi.
  lo = {1e30f, 1e30f, 1e30f};
  hi = {-1e30f, -1e30f, -1e30f};
  // A box may be rotated, so its eight corners are turned and measured one by one. The three low
  // bits of i pick the sides: i = 5 is +x, -y, +z.
  auto add = [&](const CourseBox& b) {
    const Quat q = Quat::Euler(b.rotation);
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner{(i & 1 ? 0.5f : -0.5f) * b.size.x, (i & 2 ? 0.5f : -0.5f) * b.size.y,
                        (i & 4 ? 0.5f : -0.5f) * b.size.z};
      const Vec3 p = b.position + q * corner;
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  };
  for (const CoursePiece& p : course.pieces)
    if (p.kind != PieceKind::Ground && p.kind != PieceKind::GroundVolume) add(p.box);
  // Tracks are stored apart from the pieces, so the builder expands them into the pieces they
  // stand for.
  for (const CourseTrack& t : course.tracks)
    for (const CoursePiece& p : CourseBuilder::TrackPieces(t)) add(p.box);
  // Testing x is enough, because add moves the three axes together.
  return lo.x <= hi.x;
}

}  // namespace

int WriteCoursePictures(const std::string& dir, int width, int height, std::FILE* out, std::FILE* err) {
  std::string error;
  const auto content = LoadGameContent(error);
  if (!content) {
    std::fprintf(err, "stuntway: %s\n", error.c_str());
    return 1;
  }
  std::error_code ec;
  // With an error code the call does not throw, and a directory that already exists is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(err, "stuntway: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  EglOptions eo;
  eo.width = width;
  eo.height = height;
  auto renderer = CreateOffscreenRenderer(eo, error);
  if (!renderer) {
    std::fprintf(err, "stuntway: cannot render offscreen: %s\n", error.c_str());
    return 1;
  }
  // The save lives in memory and the audio is silent, so drawing touches no player's progress. The
  // engine gets plain pointers to these services, which are declared before it and so are
  // destroyed after it.
  auto store = SaveStore::OpenInMemory();
  auto audio = MakeSilentAudioDevice();
  LocalRewardedVideo ads;
  EngineOptions options;
  options.store = store.get();
  options.audio = audio.get();
  options.ads = &ads;
  options.seeded = true;
  Engine engine(options);
  for (const Course& course : content->courses.all()) {
    // The course is captured by reference; it belongs to the content, which outlives the engine.
    // The name is the same for each course, so the load below relies on finding the latest
    // registration.
    engine.RegisterScene("CoursePicture", [&course, width, height](Engine& e) {
      CourseBuilder::Build(e, course);
      AttachModelMeshes(e);
      // Straight down from high above, all of it in the frame: north at the top, or, for a course
      // that runs further north than across, north to the right, so that its length lies along
      // the picture's.
      Vec3 lo, hi;
      // With nothing to measure the frame centres on the start, and the minimum of 10 below keeps
      // its size above zero.
      if (!PlanBounds(course, lo, hi)) lo = hi = course.start.position;
      const Vec3 middle = (lo + hi) * 0.5f;
      const float aspect = static_cast<float>(width) / static_cast<float>(height);
      const bool turned = hi.z - lo.z > hi.x - lo.x;
      const float across = turned ? hi.z - lo.z : hi.x - lo.x, up = turned ? hi.x - lo.x : hi.z - lo.z;
      GameObject* eye = e.CreateObject("Camera");
      eye->tag = "MainCamera";
      // The eye is 200 above the highest point and the far plane reaches 200 below the lowest:
      // heights from -10 to 30 put it at 230 with a range of 440.
      eye->transform.localPosition = {middle.x, hi.y + 200, middle.z};
      // The right-hand rotation applies first: pitch down, then turn about the vertical.
      eye->transform.localRotation = Quat::Euler(0, turned ? -90.0f : 0.0f, 0) * Quat::Euler(90, 0, 0);
      auto* camera = eye->AddComponent<Camera>();
      camera->orthographic = true;
      // The size is half the frame's height, so the width is divided by the aspect. At 1600 x 800,
      // a course 300 across and 100 up takes max(50, 75, 10) = 75, and the 8% margin makes it 81.
      camera->orthographicSize = std::max({up * 0.5f, across * 0.5f / aspect, 10.0f}) * 1.08f;
      camera->farClipPlane = hi.y - lo.y + 400;
      camera->clearFlags = CameraClear::SolidColor;
      camera->backgroundColor = {0.3f, 0.5f, 0.3f, 1};
      GameObject* sun = e.CreateObject("Sun");
      sun->transform.localRotation = Quat::Euler(55, -30, 0);
      auto* light = sun->AddComponent<Light>();
      light->type = LightType::Directional;
      RenderSettings& look = RenderSettings::Ensure(e);
      look.ambientLight = {0.55f, 0.55f, 0.6f, 1};
      look.fog = false;  // seen from 200 m up, the course would be lost in it
    });
    if (!engine.LoadSceneNow("CoursePicture")) {
      std::fprintf(err, "stuntway: the course %s does not build\n", course.id.c_str());
      return 1;
    }
    const std::string path = (std::filesystem::path(dir) / (course.id + ".png")).string();
    if (!renderer->RenderPicture(engine) || !renderer->SavePng(path)) {
      std::fprintf(err, "stuntway: %s: %s\n", path.c_str(), renderer->lastError().c_str());
      return 1;
    }
    // Printed after the save, so the output lists finished pictures.
    std::fprintf(out, "%s\n", path.c_str());
  }
  return 0;
}

}  // namespace sw
