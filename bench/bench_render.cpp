// A 1280x720 offscreen frame of the drive-test scene as it is built (ground, 300 m of road, the
// ramp, coins, barriers, the vehicle and its rider, 16 street lamps lit at night) on llvmpipe, by day and by night, with
// and without multisampling; counts heap allocations per frame with a replaced operator new.
//
//   bench_render [benchmark flags]      the benchmarks
//   bench_render --shots DIR            writes day and night pictures to DIR and exits
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/EngineServices.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "LargeCourse.h"
#include "core/GameSprites.h"
#include "core/ParticlePresets.h"
#include "level/CourseBuilder.h"
#include "level/DriveTestLighting.h"
#include "vehicle/ChaseCameraBuilder.h"
#include "vehicle/PlayerVehicleBuilder.h"
#include "vehicle/VehicleBuilder.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/store/SaveStore.h"
#include "scenes/ModelMeshes.h"
#include "scenes/Scenes.h"

// Every form that pairs with the plain delete below: Mesa's shader compiler uses them too.

namespace sw {
namespace {

struct DriveScene {
  std::unique_ptr<SaveStore> store = SaveStore::OpenInMemory();
  test::EngineServices services;
  std::optional<GameContent> content;  // before the engine: its scenes read it
  std::unique_ptr<Engine> engine;
  Light* sun = nullptr;
  DriveTestLighting* lighting = nullptr;
  Camera* camera = nullptr;
  int meshRenderers = 0;
  int vehicleParts = 0;

  // `framed`: the camera and the sun set for the pictures below; false leaves them as the scene
  // builds them, as the program shows it.
  bool Build(std::string& error, bool framed = true) {
    engine = services.MakeEngine(*store);
    engine->AdoptFixedStepSystem(std::make_unique<PhysicsWorld>(*engine));
    if (!content) content = LoadGameContent(error);
    if (!content) return false;
    RegisterScenes(*engine, *content);
    std::vector<std::string> errors;
    if (!engine->LoadSceneNow("DriveTest", &errors)) {
      error = "the DriveTest scene does not load";
      for (auto& m : errors) error += "; " + m;
      return false;
    }
    Engine& e = *engine;
    GameObject* player = e.FindWithTag("Player");
    if (!player) {
      error = "the DriveTest scene has no vehicle";
      return false;
    }
    AttachModelMeshes(e);
    std::vector<MeshRenderer*> parts;
    player->GetComponentsInChildren(parts, true);
    vehicleParts = static_cast<int>(parts.size());

    GameObject* cam = e.Find("Main Camera");
    if (!cam) {
      error = "the DriveTest scene has no camera object";
      return false;
    }
    camera = cam->GetComponent<Camera>();
    if (!camera) {
      error = "the DriveTest scene's camera object has no camera";
      return false;
    }
    if (framed) {
      camera->fieldOfView = 55;
      camera->farClipPlane = 800;
    }

    // The scene's own sun and day/night switch: a second of either would not be the one drawn.
    GameObject* light = e.Find("Sun");
    sun = light ? light->GetComponent<Light>() : nullptr;
    std::vector<Component*> found;
    e.FindComponentsByClass("DriveTestLighting", found);
    lighting = found.empty() ? nullptr : static_cast<DriveTestLighting*>(found[0]);
    if (!sun || !lighting) {
      error = "the DriveTest scene has no sun or no day/night switch";
      return false;
    }
    if (framed) light->transform.localRotation = Quat::Euler(42, -35, 0);

    // The vehicle settles on its wheels.
    for (int i = 0; i < 90; ++i) e.Frame(1.0 / 60.0);
    std::vector<Component*> renderers;
    e.FindComponentsByClass("MeshRenderer", renderers);
    meshRenderers = static_cast<int>(renderers.size());
    return true;
  }

  // Day and night as the scene switches them (the street lamps and headlights on at night).
  void SetDay() {
    lighting->Day();
    sun->intensity = 1;
  }
  // `moon`: the directional light's intensity, which the night lighting leaves as it was.
  void SetNight(float moon = 1) {
    lighting->Night();
    sun->intensity = moon;
  }
};

std::unique_ptr<Renderer> Offscreen(int samples, std::string& error) {
  EglOptions o;
  o.width = 1280;
  o.height = 720;
  o.samples = samples;
  return CreateOffscreenRenderer(o, error);
}

void BM_DriveTestFrame(benchmark::State& state) {
  const bool night = state.range(0) != 0;
  const int samples = static_cast<int>(state.range(1));
  std::string error;
  DriveScene scene;
  if (!scene.Build(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto renderer = Offscreen(samples, error);
  if (!renderer) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return;
  }
  if (night)
    scene.SetNight();
  else
    scene.SetDay();
  for (int i = 0; i < 5; ++i) {  // warm up: uploads, shader variants
    scene.engine->Frame(1.0 / 60.0);
    renderer->RenderFrame(*scene.engine);
  }
  renderer->Finish();
  long allocations = 0;
  for (auto _ : state) {
    long at = test::AllocationCount();
    if (!renderer->RenderFrame(*scene.engine)) {
      state.SkipWithError(renderer->lastError().c_str());
      break;
    }
    renderer->Finish();
    allocations += test::AllocationCount() - at;
  }
  RenderStats st = renderer->stats();
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["triangles"] = st.triangles;
  state.counters["point_lights"] = st.pointLights;
  state.counters["spot_lights"] = st.spotLights;
  state.SetLabel(std::string(night ? "night" : "day") + (samples ? ", 4x MSAA" : ", no MSAA"));
}
BENCHMARK(BM_DriveTestFrame)
    ->ArgNames({"night", "samples"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// What boost flames and tyre smoke cost: the day scene with the engine stepping every frame (so
// particles are born, move and die), both exhausts at full boost rate and smoke from both rear
// corners, against the same frames without them.
void BM_DriveTestParticles(benchmark::State& state) {
  const bool effects = state.range(0) != 0;
  std::string error;
  DriveScene scene;
  if (!scene.Build(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto renderer = Offscreen(0, error);
  if (!renderer) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return;
  }
  scene.SetDay();
  Engine& e = *scene.engine;
  GameObject* player = e.FindWithTag("Player");
  std::vector<ParticleSystem*> flames;
  if (effects && player) {
    for (const char* name : {"ShiftParticle1", "ShiftParticle2"})
      if (GameObject* go = e.FindIncludingInactive(name))
        if (auto* ps = go->GetComponent<ParticleSystem>()) flames.push_back(ps);
    for (float x : {-0.8f, 0.8f}) {
      GameObject* go = e.CreateObject("Smoke", &player->transform);
      go->transform.localPosition = {x, -0.3f, -1.2f};
      particles::Apply(*go->AddComponent<ParticleSystem>(), particles::Preset::SkidSmoke);
    }
  }
  auto frame = [&] {
    for (ParticleSystem* ps : flames) ps->rateOverTime = 50;  // the drive step fades them otherwise
    e.Frame(1.0 / 60.0);
    return renderer->RenderFrame(e);
  };
  for (int i = 0; i < 120; ++i) frame();  // warm up until births and deaths balance
  renderer->Finish();
  long allocations = 0;
  for (auto _ : state) {
    long at = test::AllocationCount();
    if (!frame()) {
      state.SkipWithError(renderer->lastError().c_str());
      break;
    }
    renderer->Finish();
    allocations += test::AllocationCount() - at;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
  state.counters["particles"] = renderer->stats().particles;
  state.SetLabel(effects ? "day, boost and smoke" : "day, no particles");
}
BENCHMARK(BM_DriveTestParticles)
    ->ArgNames({"effects"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The program's own frame: `stuntway --offscreen --scene DriveTest` with the script
// "call DriveTestLighting.Night / axis Vertical 1 / run 10". The scene as it is built, the
// renderer made as the program makes it (1280x720, no multisampling), and one iteration is a
// frame of the engine (on the throttle, by night) and its drawing, which waits for the image as
// the program's frames do. 600 iterations: the script's 10 s from a standing start, after a
// first frame that builds the shaders and sends the meshes (not timed).
void BM_ProgramNightDrive(benchmark::State& state) {
  std::string error;
  DriveScene scene;
  if (!scene.Build(error, false)) {
    state.SkipWithError(error.c_str());
    return;
  }
  EglOptions o;  // as Game.cpp sets it for --offscreen
  o.width = 1280;
  o.height = 720;
  auto renderer = CreateOffscreenRenderer(o, error);
  if (!renderer) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return;
  }
  Engine& e = *scene.engine;
  scene.lighting->Night();
  if (!renderer->RenderFrame(e)) {
    state.SkipWithError(renderer->lastError().c_str());
    return;
  }
  e.input().SetAxis("Vertical", 1);
  long stepping = 0, drawing = 0;
  for (auto _ : state) {
    long at = test::AllocationCount();
    e.Frame(1.0 / 60.0);
    long drawn = test::AllocationCount();
    if (!renderer->RenderFrame(e)) {
      state.SkipWithError(renderer->lastError().c_str());
      break;
    }
    stepping += drawn - at;
    drawing += test::AllocationCount() - drawn;
  }
  RenderStats st = renderer->stats();
  const double frames = static_cast<double>(state.iterations());
  state.counters["step_allocs_per_frame"] = benchmark::Counter(static_cast<double>(stepping) / frames);
  state.counters["draw_allocs_per_frame"] = benchmark::Counter(static_cast<double>(drawing) / frames);
  state.counters["point_lights"] = st.pointLights;
  state.counters["particles"] = st.particles;
  state.SetLabel("night, on the throttle, as the program draws it");
}
BENCHMARK(BM_ProgramNightDrive)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// ---------------------------------------------------------------- the busiest course

// The busiest course: the shipped course with the most pieces, road boxes, coins, lamps and
// barriers; with `synthetic`, the synthetic large course (bench/LargeCourse.h) while no shipped
// course is as busy.
Course BusiestCourse(const GameContent& content, bool synthetic) {
  auto weight = [](const Course& c) {
    size_t n = c.pieces.size() + c.coins.size() + c.lamps.size() + c.barriers.size();
    for (const CourseTrack& t : c.tracks) n += CourseBuilder::TrackPieces(t).size();
    return n;
  };
  Course best = synthetic ? bench::LargeCourse() : Course{};
  for (const Course& c : content.courses.all())
    if (weight(c) > weight(best)) best = c;
  return best;
}

// A course scene as a level is composed: the course, hill car 1 at its start with its rider, the
// chase camera, the day/night switch (night: every lamp and the headlights on).
struct CourseScene {
  std::unique_ptr<SaveStore> store = SaveStore::OpenInMemory();
  test::EngineServices services;
  std::optional<GameContent> content;
  std::unique_ptr<Engine> engine;
  Course course;
  DriveTestLighting* lighting = nullptr;

  bool Make(std::string& error, bool synthetic = true) {
    engine = services.MakeEngine(*store);
    engine->AdoptFixedStepSystem(std::make_unique<PhysicsWorld>(*engine));
    content = LoadGameContent(error);
    if (!content) return false;
    course = BusiestCourse(*content, synthetic);
    engine->RegisterScene("BusyCourse", [this](Engine& e) {
      const VehicleSpec* entry = content->vehicles.Find(1, 1);
      CourseBuildOptions co;
      co.rootHeight = VehicleBuilder::RootHeight(*entry);
      BuiltCourse built = CourseBuilder::Build(e, course, co);
      VehicleBuildOptions vo;
      vo.activeControl = true;
      vo.repositionPoint = built.repositionPoint;
      vo.position = course.start.position;
      vo.rotation = Quat::Euler(0, course.start.heading, 0);
      std::vector<std::string> errors;
      VehicleParts parts = BuildPlayerVehicle(e, *entry, vo, errors);
      BuildChaseCamera(e);
      lighting = DriveTestLighting::Build(e, parts.headlights, built.lamps);
      AttachModelMeshes(e);
    });
    return Load(error);
  }
  bool Load(std::string& error) {
    if (!engine->LoadSceneNow("BusyCourse")) {
      error = "the course scene does not load";
      return false;
    }
    return true;
  }
};

// A 1280x720 frame of the busiest course by night, the vehicle standing at the start with the
// chase camera behind it, no multisampling, as the program's offscreen frames are drawn.
// Second argument 1: the synthetic course while no shipped one is busier; 0: the busiest shipped.
void BM_BusiestCourseNight(benchmark::State& state) {
  std::string error;
  CourseScene scene;
  if (!scene.Make(error, state.range(1) != 0)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto renderer = Offscreen(0, error);
  if (!renderer) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return;
  }
  Engine& e = *scene.engine;
  if (state.range(0)) scene.lighting->Night(); else scene.lighting->Day();
  for (int i = 0; i < 90; ++i) e.Frame(1.0 / 60.0);  // settled, the camera behind it
  for (int i = 0; i < 5; ++i) renderer->RenderFrame(e);
  renderer->Finish();
  long allocations = 0;
  for (auto _ : state) {
    long at = test::AllocationCount();
    if (!renderer->RenderFrame(e)) {
      state.SkipWithError(renderer->lastError().c_str());
      break;
    }
    renderer->Finish();
    allocations += test::AllocationCount() - at;
  }
  RenderStats st = renderer->stats();
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["triangles"] = st.triangles;
  state.counters["point_lights"] = st.pointLights;
  state.counters["lamps"] = static_cast<double>(scene.course.lamps.size());
  state.counters["coins"] = static_cast<double>(scene.course.coins.size());
  state.SetLabel(scene.course.id + (state.range(0) ? ", night" : ", day"));
}
BENCHMARK(BM_BusiestCourseNight)
    ->ArgNames({"night", "synthetic"})
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// From loading the busiest course's scene to its first frame drawn: the old scene destroyed,
// the course, vehicle, camera and lighting built, one engine frame, and the first frame with its
// meshes sent to the GPU (the shaders are built with the renderer, as at start-up).
void BM_CourseSceneToFirstFrame(benchmark::State& state) {
  std::string error;
  CourseScene scene;
  if (!scene.Make(error, state.range(0) != 0)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto renderer = Offscreen(0, error);
  if (!renderer) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return;
  }
  Engine& e = *scene.engine;
  e.Frame(1.0 / 60.0);
  renderer->RenderFrame(e);
  renderer->Finish();
  for (auto _ : state) {
    if (!scene.Load(error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    e.Frame(1.0 / 60.0);
    renderer->RenderFrame(e);
    renderer->Finish();
  }
  state.counters["objects"] = static_cast<double>(e.objects().size());
  state.SetLabel(scene.course.id);
}
BENCHMARK(BM_CourseSceneToFirstFrame)->ArgNames({"synthetic"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// What drawing between physics steps costs a frame: the drive-test scene with the vehicle on the
// throttle and `bodies` more weightless boxes gliding and turning above the road, all moved by
// the last step. One iteration is the chase camera's query of the vehicle's drawn pose and one
// RenderPoseScope (every moved body put between its last two states, then back), which the
// renderer holds around each frame; nothing is drawn.
void BM_RenderPoses(benchmark::State& state) {
  const int bodies = static_cast<int>(state.range(0));
  std::string error;
  DriveScene scene;
  if (!scene.Build(error, false)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine& e = *scene.engine;
  for (int i = 0; i < bodies; ++i) {
    GameObject* go = e.CreateObject("Glider");
    go->transform.localPosition = {static_cast<float>(i % 10) * 3 - 15, 20, static_cast<float>(i / 10) * 3};
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
  }
  e.Frame(1.0 / 60.0);
  for (const auto& go : e.objects())
    if (go->name == "Glider") {
      auto* rb = go->GetComponent<Rigidbody>();
      rb->SetVelocity({0, 0, 10});
      rb->SetAngularVelocity({0, 1, 0});
    }
  e.input().SetAxis("Vertical", 1);
  for (int i = 0; i < 61; ++i) e.Frame(1.0 / 60.0);  // a second on the throttle
  Transform& player = e.FindWithTag("Player")->transform;
  const Vec3 physics = player.position();
  Vec3 drawn;
  {
    RenderPoseScope poses(e);
    drawn = player.position();
  }
  long allocations = 0;
  for (auto _ : state) {
    long at = test::AllocationCount();
    Vec3 p;
    Quat q;
    e.RenderPose(player, p, q);
    benchmark::DoNotOptimize(p);
    {
      RenderPoseScope poses(e);
      benchmark::DoNotOptimize(player.localPosition);
    }
    allocations += test::AllocationCount() - at;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
  state.counters["alpha"] = e.time().interpolationAlpha();
  state.counters["vehicle_drawn_behind_m"] = (physics - drawn).Length();
}
BENCHMARK(BM_RenderPoses)->ArgNames({"bodies"})->Arg(0)->Arg(100)->Unit(benchmark::kNanosecond);

int WriteShots(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string error;
  DriveScene scene;
  if (!scene.Build(error)) {
    std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    return 1;
  }
  // Drawn as the program's screenshots are: frames without multisampling, pictures with.
  auto renderer = Offscreen(0, error);
  if (!renderer) {
    std::fprintf(stderr, "bench_render: no offscreen GL: %s\n", error.c_str());
    return 1;
  }
  std::printf("%d mesh renderers, %d on the vehicle and its rider\n", scene.meshRenderers, scene.vehicleParts);
  auto shot = [&](const char* name) {
    std::string path = dir + "/" + name;
    scene.engine->Frame(1.0 / 60.0);
    if (!renderer->RenderPicture(*scene.engine) || !renderer->SavePng(path)) {
      std::fprintf(stderr, "bench_render: %s: %s\n", path.c_str(), renderer->lastError().c_str());
      return false;
    }
    RenderStats st = renderer->stats();
    std::printf("%s: %d draw calls, %d triangles, %d point and %d spot lights, %d particles\n", path.c_str(),
                st.drawCalls, st.triangles, st.pointLights, st.spotLights, st.particles);
    return true;
  };
  scene.SetDay();
  if (!shot("day.png")) return 1;
  scene.SetNight();
  if (!shot("night.png")) return 1;
  scene.SetNight(0.35f);
  if (!shot("night-dim-moon.png")) return 1;
  // Close to the vehicle, from the front quarter.
  GameObject* player = scene.engine->FindWithTag("Player");
  if (!player) return 1;
  if (Component* follow = scene.camera->gameObject().GetComponent("SmoothFollow")) follow->SetEnabled(false);
  Transform& cam = scene.camera->transform();
  Vec3 target = player->transform.position();
  cam.SetPosition(target + Vec3{3.5f, 1.6f, 4.5f});
  cam.LookAt(target);
  scene.SetDay();
  if (!shot("car.png")) return 1;
  cam.SetPosition(target + Vec3{-2.5f, 2.2f, -5.5f});
  cam.LookAt(target + Vec3{0, 0, 8});
  scene.SetNight(0.35f);
  if (!shot("car-night.png")) return 1;
  // The busiest course by night, as BM_BusiestCourseNight draws it.
  CourseScene busy;
  if (!busy.Make(error)) {
    std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    return 1;
  }
  busy.lighting->Night();
  for (int i = 0; i < 90; ++i) busy.engine->Frame(1.0 / 60.0);
  const std::string path = dir + "/busiest-night.png";
  if (!renderer->RenderPicture(*busy.engine) || !renderer->SavePng(path)) {
    std::fprintf(stderr, "bench_render: %s: %s\n", path.c_str(), renderer->lastError().c_str());
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace sw

int main(int argc, char** argv) {
  sw::RegisterGameSprites();  // as the program does at start-up
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--shots") == 0) return sw::WriteShots(argv[i + 1]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
