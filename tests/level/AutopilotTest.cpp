// The autopilot drives the thirty level courses with each category's first vehicle through the
// input alone: it reaches the finish within three times the target time without touching the
// ground or an obstacle, through the checkpoint, off every jump ramp and past the sweepers it has
// to wait for; and what it writes, replayed as a player's input with it switched off, drives the
// very same run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "level/Autopilot.h"
#include "level/AutopilotInputs.h"
#include "level/CourseBuilder.h"
#include "platform/physics/Physics.h"
#include "platform/scene/EngineFixture.h"
#include "support/TestContent.h"
#include "vehicle/PlayerVehicleBuilder.h"

namespace sw {
namespace {

// Hill car 1 (category 1, number 1) is the vehicle every player starts with; the first and the
// last vehicle of every category must finish as well: the last is the strongest of its kind (the
// fastest into a sweeper after a jump) and, of the sports cars, the lowest and widest body on a
// bank.
constexpr float kFallLimit = 2.0f;  // metres below the road under it before it counts as off

struct CourseRun {
  test::TestEngine e;
  std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*e);
  const Course* course = nullptr;
  VehicleParts car;

  explicit CourseRun(const char* id, int category = 1, int number = 1) {
    const GameContent& content = test::Content();
    course = content.courses.Find(id);
    const VehicleSpec* entry = content.vehicles.Find(category, number);
    EXPECT_TRUE(course && entry) << id;
    if (!course || !entry) return;
    // Composed as the driving scenes compose them.
    e->RegisterScene("InGame", [this, entry](Engine& en) {
      CourseBuildOptions co;
      co.rootHeight = VehicleBuilder::RootHeight(*entry);
      BuiltCourse built = CourseBuilder::Build(en, *course, co);
      VehicleBuildOptions vo;
      vo.repositionPoint = built.repositionPoint;
      vo.position = course->start.position;
      vo.rotation = Quat::Euler(0, course->start.heading, 0);
      std::vector<std::string> errors;
      car = BuildPlayerVehicle(en, *entry, vo, errors);
      for (auto& m : errors) ADD_FAILURE() << m;
    });
    EXPECT_TRUE(e->LoadSceneNow("InGame"));
  }
  ~CourseRun() {
    physics.reset();
    e.engine.reset();
  }
  Vec3 Position() const { return car.root->transform.position(); }
};

// Everything the vehicle meets, trigger or solid, by tag: a run on the line meets only the road,
// coins, the checkpoint, jump ramps and the finish. Each of the vehicle's colliders hears a
// trigger, so things are counted once each.
class TagProbe : public Component {
  SW_COMPONENT(TagProbe)
 public:
  std::set<std::pair<std::string, const GameObject*>> met;
  void OnTriggerEnter(Collider& other) override { met.insert({other.gameObject().tag, &other.gameObject()}); }
  void OnCollisionEnter(const Collision& c) override { met.insert({c.tag(), c.gameObject}); }
  bool Met(const std::string& tag) const { return Count(tag) > 0; }
  int Count(const std::string& tag) const {
    return static_cast<int>(std::count_if(met.begin(), met.end(), [&](const auto& m) { return m.first == tag; }));
  }
};

struct CourseCase {
  int level;  // from 0
  int category;
  int number = 1;
};

class AutopilotCourseTest : public testing::TestWithParam<CourseCase> {};

TEST_P(AutopilotCourseTest, ReachesTheFinishWithinThreeTimesTheTargetOnTheRoad) {
  char id[24];
  std::snprintf(id, sizeof id, "level-%02d", GetParam().level + 1);
  CourseRun run(id, GetParam().category, GetParam().number);
  ASSERT_TRUE(run.course && run.course->finish && run.course->level);
  ASSERT_EQ(run.course->level->LevelNoValue, GetParam().level);
  std::string error;
  ASSERT_TRUE(Autopilot::Switch(*run.e, true, error)) << error;
  Autopilot* pilot = Autopilot::Find(*run.e);
  ASSERT_NE(pilot, nullptr);
  auto* probe = run.car.root->AddComponent<TagProbe>();

  // The finish is crossed when the root goes from its near side to its far side within its face.
  const CourseBox& finish = *run.course->finish;
  const Quat toFinish = Quat::Euler(finish.rotation).Inverse();
  auto local = [&](const Vec3& p) { return toFinish * (p - finish.position); };
  const float limit = 3 * run.course->level->BestTimeValue;
  const int frames = static_cast<int>(limit * 60);
  float lowest = 1e9f;  // the root's least height over the road under it
  Vec3 before = local(run.Position());
  int finishedAt = -1;
  for (int f = 0; f < frames && finishedAt < 0; ++f) {
    run.e.Frames(1);
    const Vec3 p = run.Position();
    lowest = std::min(lowest, p.y - pilot->PointAt(pilot->Progress()).y);
    ASSERT_GT(p.y - pilot->PointAt(pilot->Progress()).y, -kFallLimit)
        << "off the road at " << p.x << " " << p.y << " " << p.z << " after " << f / 60.0f << " s";
    ASSERT_FALSE(probe->Met("Ground")) << "on the ground at " << p.x << " " << p.y << " " << p.z;
    ASSERT_FALSE(probe->Met("Obstacle")) << "hit an obstacle at " << p.x << " " << p.y << " " << p.z << " after "
                                         << f / 60.0f << " s";
    const Vec3 now = local(p);
    if (before.z < 0 && now.z >= 0 && std::fabs(now.x) <= finish.size.x / 2 && std::fabs(now.y) <= finish.size.y)
      finishedAt = f + 1;
    before = now;
  }
  ASSERT_GE(finishedAt, 0) << "not at the finish after " << limit << " s; reached "
                           << pilot->Progress() << " m of the line";
  // The referee's finish: the trigger tagged "Complete" was entered.
  run.e.Frames(2);
  EXPECT_TRUE(probe->Met("Complete"));
  EXPECT_FALSE(run.car.control->crash) << "the rider came off on the way";
  // On the way it passed the checkpoint, took off from every jump ramp and, on the line the
  // coins lie along, picked up at least the level's target.
  int ramps = 0;
  for (const CoursePiece& p : run.course->pieces) ramps += p.jump ? 1 : 0;
  EXPECT_TRUE(probe->Met("SavePoint"));
  EXPECT_EQ(probe->Count("Jump"), ramps);
  EXPECT_GE(probe->Count("Coins"), run.course->level->CoinsValue);
  std::printf("[ autopilot ] %s, vehicle %d:%d: finish after %.2f s (target %.0f s), coins %d of %zu, "
              "lowest root %.2f m over the road\n",
              id, GetParam().category, GetParam().number, finishedAt / 60.0, static_cast<double>(run.course->level->BestTimeValue),
              probe->Count("Coins"), run.course->coins.size(), static_cast<double>(lowest));
}

std::vector<CourseCase> AllLevels() {
  std::vector<CourseCase> cases;
  const VehicleCatalogue& vehicles = test::Content().vehicles;
  for (int category = 1; category <= 3; ++category)
    for (int number : {1, vehicles.CountIn(category)})
      for (int level = 0; level < 30; ++level) cases.push_back({level, category, number});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(ShippedCourses, AutopilotCourseTest, testing::ValuesIn(AllLevels()),
                         [](const testing::TestParamInfo<CourseCase>& info) {
                           char name[32];
                           std::snprintf(name, sizeof name, "level_%02d_c%dn%d", info.param.level + 1,
                                         info.param.category, info.param.number);
                           return std::string(name);
                         });

// The line runs on the road's top from the start to the finish's middle, a point every 5 m or
// less, and marks where it stops for a jump.
TEST(AutopilotTest, RacingLineFollowsTheRoadToTheFinishAndMarksItsGaps) {
  struct LineCase {
    const char* id;
    int gaps;
    float gapLength;  // metres over the ground plan, 0 for none
    float gapDrop;
  };
  const LineCase cases[] = {{"level-01", 0, 0, 0}, {"level-02", 0, 0, 0}, {"level-03", 1, 8, 3}};
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.id);
    const Course* course = test::Content().courses.Find(c.id);
    ASSERT_TRUE(course && course->finish && !course->tracks.empty());
    const std::vector<RacePoint> line = CourseBuilder::RacingLineOf(*course);
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line.front().position.x, course->tracks[0].start.position.x);
    EXPECT_EQ(line.front().position.z, course->tracks[0].start.position.z);
    EXPECT_NEAR(line.back().position.x, course->finish->position.x, 1e-3f);
    EXPECT_NEAR(line.back().position.z, course->finish->position.z, 1e-3f);
    int gaps = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const Vec3 d = line[i + 1].position - line[i].position;
      const float flat = std::sqrt(d.x * d.x + d.z * d.z);
      if (line[i].gapAhead) {
        ++gaps;
        EXPECT_NEAR(flat, c.gapLength, 1e-3f);
        EXPECT_NEAR(-d.y, c.gapDrop, 1e-3f);
      } else {
        EXPECT_LE(flat, 5.01f) << "point " << i;
        EXPECT_GT(line[i].width, 0);
      }
    }
    EXPECT_EQ(gaps, c.gaps);
  }
  // The built course keeps the same line on its start point.
  CourseRun run("level-03");
  GameObject* start = run.e->Find("StartPoint");
  ASSERT_NE(start, nullptr);
  ASSERT_NE(start->GetComponent<RacingLine>(), nullptr);
  EXPECT_EQ(start->GetComponent<RacingLine>()->points.size(),
            CourseBuilder::RacingLineOf(*run.course).size());
}

// Put back on the start by the reset button halfway through, it finds its place on the line
// again and drives on to the finish.
TEST(AutopilotTest, PutBackOnTheStartItDrivesOnFromThere) {
  CourseRun run("level-02");
  std::string error;
  ASSERT_TRUE(Autopilot::Switch(*run.e, true, error)) << error;
  Autopilot* pilot = Autopilot::Find(*run.e);
  ASSERT_NE(pilot, nullptr);
  run.e.Frames(15 * 60);
  const float reached = pilot->Progress();
  ASSERT_GT(reached, 200);  // past the first curve
  run.car.control->resetCarPosition();
  run.e.Frames(2);
  EXPECT_LT(pilot->Progress(), 10);
  float lineEnd = 0;
  for (size_t i = 1; i < pilot->line.size(); ++i) {
    const Vec3 d = pilot->line[i].position - pilot->line[i - 1].position;
    lineEnd += std::sqrt(d.x * d.x + d.z * d.z);
  }
  const int frames = static_cast<int>(3 * run.course->level->BestTimeValue * 60);
  int f = 0;
  for (; f < frames && pilot->Progress() < lineEnd - 0.5f; ++f) {
    run.e.Frames(1);
    ASSERT_GT(run.Position().y - pilot->PointAt(pilot->Progress()).y, -kFallLimit) << "off the road after " << f / 60.0f;
  }
  EXPECT_LT(f, frames) << "reached " << pilot->Progress() << " of " << lineEnd << " m";
}

TEST(AutopilotTest, WritesOnlyInputTheSameInputReplayedDrivesTheSameRun) {
  constexpr int kFrames = 600;
  std::vector<test::Written> inputs;
  std::vector<Vec3> driven;
  {
    CourseRun run("level-03");
    std::string error;
    ASSERT_TRUE(Autopilot::Switch(*run.e, true, error)) << error;
    Autopilot* pilot = Autopilot::Find(*run.e);
    ASSERT_NE(pilot, nullptr);
    for (int f = 0; f < kFrames; ++f) {
      run.e.Frames(1);
      inputs.push_back(test::Written::Of(*pilot));
      driven.push_back(run.Position());
    }
    // Switched off, it lets go of everything it held.
    ASSERT_TRUE(Autopilot::Switch(*run.e, false, error));
    const Input& in = run.e->input();
    EXPECT_EQ(in.GetAxis("Vertical"), 0);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0);
    EXPECT_FALSE(in.GetButton("Jump"));
    EXPECT_FALSE(in.GetKey("right shift"));
    // The axes are the keys' again, past the frame's end when it goes: the player takes over
    // with the arrows in the same frame.
    Input& keys = run.e->input();
    keys.SetKey("up", true);
    keys.SetKey("left", true);
    run.e.Frames(1);
    EXPECT_EQ(keys.GetAxis("Vertical"), 1);
    EXPECT_EQ(keys.GetAxis("Horizontal"), -1);
  }
  // It went somewhere: the run covers most of the first straight and the bank.
  ASSERT_GT((driven.back() - driven.front()).Length(), 100.0f);

  CourseRun replay("level-03");
  EXPECT_EQ(Autopilot::Find(*replay.e), nullptr);
  Input& in = replay.e->input();
  for (int f = 0; f < kFrames; ++f) {
    // What it wrote during frame f-1 is what the vehicle read in frame f.
    if (f > 0) {
      inputs[static_cast<size_t>(f - 1)].ApplyTo(in);
    }
    replay.e.Frames(1);
    const Vec3 p = replay.Position();
    const Vec3& q = driven[static_cast<size_t>(f)];
    ASSERT_EQ(p.x, q.x) << "frame " << f;
    ASSERT_EQ(p.y, q.y) << "frame " << f;
    ASSERT_EQ(p.z, q.z) << "frame " << f;
  }
}

}  // namespace
}  // namespace sw
