// A course file built into a scene: each kind of piece gets its tag and collider, the triggers
// theirs, the vehicle's points sit where its root goes, and coins are collectable or props.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "level/CourseBuilder.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/EngineFixture.h"
#include "support/SampleCourse.h"
#include "support/TestContent.h"
#include "vehicle/ModelPart.h"
#include "vehicle/MoverRotator.h"

namespace sw {
namespace {

constexpr const char* kCourse = test::kSampleCourse;

struct BuiltScene {
  test::TestEngine e;
  std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*e);
  BuiltCourse built;

  explicit BuiltScene(const std::string& text, bool mergeColliders = true) {
    std::string error;
    auto course = CourseCatalogue::LoadCourseFromString(text, "course.json", error);
    EXPECT_TRUE(course) << error;
    if (course) Load(*course, mergeColliders);
  }
  explicit BuiltScene(const Course& course) { Load(course, true); }
  void Load(const Course& course_, bool mergeColliders) {
    const Course* course = &course_;
    e->RegisterScene("InGame", [this, c = *course, mergeColliders](Engine& en) {
      CourseBuildOptions options;
      options.rootHeight = 0.75f;
      options.mergeColliders = mergeColliders;
      built = CourseBuilder::Build(en, c, options);
    });
    EXPECT_TRUE(e->LoadSceneNow("InGame"));
  }
  ~BuiltScene() {
    physics.reset();
    e.engine.reset();
  }
  GameObject* Object(const char* name) {
    GameObject* go = e->Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go;
  }
};

struct PieceCase {
  const char* name;
  const char* tag;
  bool trigger;
  bool drawnBox;     // a model part of its own (a mover); still pieces are drawn in one model
  const char* merged;  // with merged colliders, the object of the static compound its box is part of
};

TEST(CourseBuilderTest, EachPieceAndVolumeGetsItsTagAndCollider) {
 for (bool merged : {false, true}) {
  BuiltScene s(kCourse, merged);
  ASSERT_EQ(s.built.pieces.size(), 5u);
  // Merged, the road and the ramp are still and share a tag: one static compound. The ground is
  // the only still piece of its tag and stays a plain static collider; the swinger moves on its
  // own. No piece is part of a body.
  const PieceCase cases[] = {
      {"Ground", "Ground", false, false, nullptr},
      {"Road", "street", false, false, "StaticRoad.street"},
      {"Kicker", "street", false, false, "StaticRoad.street"},
      {"Swinger", "Obstacle", false, true, nullptr},
      {"GroundVolume", "Ground", true, false, nullptr},
      {"KickerJump", "Jump", true, false, nullptr},
      {"Checkpoint", "SavePoint", true, false, nullptr},
      {"Finish", "Complete", true, false, nullptr},
  };
  for (const PieceCase& c : cases) {
    GameObject* go = s.Object(c.name);
    if (!go) continue;
    EXPECT_EQ(go->tag, c.tag) << c.name;
    auto* box = go->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr) << c.name;
    EXPECT_EQ(box->isTrigger, c.trigger) << c.name;
    auto* part = go->GetComponent<ModelPart>();
    EXPECT_EQ(part != nullptr, c.drawnBox) << c.name;
    if (part) {
      EXPECT_EQ(part->size, box->size) << c.name;
    }
    EXPECT_EQ(box->attachedRigidbody(), nullptr) << c.name;
    Transform* parent = go->transform.parent();
    StaticCompound* compound = parent ? parent->gameObject().GetComponent<StaticCompound>() : nullptr;
    EXPECT_EQ(compound != nullptr, merged && c.merged != nullptr) << c.name;
    if (compound && c.merged) {
      EXPECT_EQ(compound->gameObject().name, c.merged) << c.name;
      EXPECT_EQ(compound->gameObject().tag, c.tag) << c.name;
    }
  }
  // The still boxes (ground and ramp) are one model, twelve triangles a box, placed as the file
  // places them: the ground's top at 0, the ramp's far end raised.
  GameObject* model = s.Object("CourseModel");
  ASSERT_NE(model, nullptr);
  auto* drawn = model->GetComponent<ModelPart>();
  ASSERT_NE(drawn, nullptr);
  ASSERT_NE(drawn->mesh, nullptr);
  EXPECT_EQ(drawn->shape, ModelShape::Mesh);
  EXPECT_EQ(drawn->mesh->triangleCount(), 24u);
  EXPECT_NEAR(drawn->mesh->bounds().max.x, 200, 1e-3f);
  // The road is drawn as a strip on its top face, from its near end, a hair above it.
  GameObject* strip = s.Object("RoadSurface");
  ASSERT_NE(strip, nullptr);
  auto* surface = strip->GetComponent<MeshRenderer>();
  ASSERT_NE(surface, nullptr);
  EXPECT_NEAR(surface->mesh->bounds().min.y, 0.101f, 1e-5f);
  EXPECT_NEAR(surface->mesh->bounds().min.z, 0, 1e-4f);
  EXPECT_NEAR(surface->mesh->bounds().max.z, 100, 1e-4f);
  if (merged) continue;
  // The ramp turns as the file says.
  EXPECT_NEAR(s.Object("Kicker")->transform.localEulerAngles().x, 348, 1e-3f);

  auto* mover = s.Object("Swinger")->GetComponent<MoverRotator>();
  ASSERT_NE(mover, nullptr);
  EXPECT_TRUE(mover->isRotate);
  EXPECT_EQ(mover->RotationDir, rotDirection::Up);
  EXPECT_TRUE(mover->isMovable);
  ASSERT_NE(mover->endPos, nullptr);
  EXPECT_EQ(mover->endPos->position(), (Vec3{3, 1, 70}));
 }
}

// A track of the given segments from (0, 10, 0), heading `heading`, 10 m wide and 1 m thick; the
// box checked is the track's `index`-th: its collider's centre, turn and width.
struct TrackCase {
  const char* name;
  float heading;
  const char* segments;
  size_t boxes;
  size_t index;
  Vec3 centre;
  Vec3 euler;  // as the transform reads it back, in [0, 360)
  float width;
};

TEST(CourseBuilderTest, TrackSegmentsPlaceTheirBoxesWhereTheDataSays) {
  const TrackCase cases[] = {
      {"a straight", 0, R"({"type": "straight", "length": 40})", 1, 0, {0, 9.5f, 20}, {0, 0, 0}, 10},
      {"a straight heading right", 90, R"({"type": "straight", "length": 40})", 1, 0, {20, 9.5f, 0},
       {0, 90, 0}, 10},
      // 5 up over 30 ahead, then level again 5 higher
      {"a slope", 0, R"({"type": "slope", "length": 30, "rise": 5}, {"type": "straight", "length": 10})", 2, 1,
       {0, 14.5f, 35}, {0, 0, 0}, 10},
      // a quarter circle of radius 20 to the right ends 20 right and 20 ahead, heading right
      {"a curve", 0, R"({"type": "curve", "length": 31.415927, "turn": 90}, {"type": "straight", "length": 10})",
       7, 6, {25, 9.5f, 20}, {0, 90, 0}, 10},
      // the middle of three chords of a quarter circle to the left, radius 20, leaning 15 degrees
      // in: its top's middle 20 cos 15 from the turn's centre, its own centre half the thickness
      // below that, across the lean
      {"a banked turn", 0, R"({"type": "bank", "length": 31.415927, "turn": -90, "bank": 15, "steps": 3})", 3, 1,
       {-20 + (20 * 0.96592583f + 0.5f * 0.25881905f) * 0.70710678f, 10 - 0.5f * 0.96592583f,
        (20 * 0.96592583f + 0.5f * 0.25881905f) * 0.70710678f},
       {0, 315, 15}, 10},
      {"a narrow bridge", 0, R"({"type": "bridge", "length": 30, "width": 3})", 1, 0, {0, 9.5f, 15}, {0, 0, 0}, 3},
      // nothing for 12 m, landing 2 m higher
      {"a gap", 0, R"({"type": "straight", "length": 10}, {"type": "gap", "length": 12, "rise": 2}, {"type": "straight", "length": 10})",
       2, 1, {0, 11.5f, 27}, {0, 0, 0}, 10},
  };
  for (const TrackCase& c : cases) {
    std::string text = R"({"pieces": [{"kind": "groundVolume", "position": [0, -20, 0], "size": [400, 1, 400]}],
"tracks": [{"start": {"position": [0, 10, 0], "heading": )" +
                       std::to_string(c.heading) + R"(}, "segments": [)" + c.segments + R"(]}],
"start": {"position": [0, 10.1, 2]}})";
    BuiltScene s(text);
    ASSERT_EQ(s.built.pieces.size(), 1 + c.boxes) << c.name;
    GameObject* box = s.built.pieces[1 + c.index];
    EXPECT_EQ(box->tag, "street") << c.name;
    auto* collider = box->GetComponent<BoxCollider>();
    ASSERT_NE(collider, nullptr) << c.name;
    EXPECT_FALSE(collider->isTrigger) << c.name;
    const Vec3 at = box->transform.position();
    EXPECT_NEAR(at.x, c.centre.x, 1e-3f) << c.name;
    EXPECT_NEAR(at.y, c.centre.y, 1e-3f) << c.name;
    EXPECT_NEAR(at.z, c.centre.z, 1e-3f) << c.name;
    const Vec3 euler = box->transform.localEulerAngles();
    for (float d : {euler.x - c.euler.x, euler.y - c.euler.y, euler.z - c.euler.z})
      EXPECT_NEAR(std::remainder(d, 360.0f), 0, 1e-2f) << c.name;
    EXPECT_NEAR(collider->size.x, c.width, 1e-5f) << c.name;
    EXPECT_NEAR(collider->size.y, 1, 1e-5f) << c.name;
  }
}

// The road under a point: the tag of the first solid a ray straight down meets within `depth`.
std::string TagBelow(PhysicsWorld& world, const Vec3& at, float depth) {
  RaycastHit hit;
  if (!world.Raycast(at, {0, -1, 0}, depth, hit, false)) return "nothing";
  return hit.collider->tag();
}

// Every shipped course builds, and the places a run goes through are over its road: the start,
// the checkpoint's marker and every coin. A level has at least its coin target to collect.
TEST(CourseBuilderTest, EveryShippedCourseBuildsWithItsRunOverTheRoad) {
  const GameContent& content = test::Content();
  ASSERT_GE(content.courses.LevelCount(), 3);
  for (const Course& course : content.courses.all()) {
    BuiltScene s(course);
    ASSERT_FALSE(s.built.pieces.empty()) << course.id;
    PhysicsWorld& world = *s.physics;
    EXPECT_EQ(TagBelow(world, s.built.start->position(), 3), "street") << course.id << " start";
    if (!course.level) continue;
    ASSERT_NE(s.built.checkpointMarker, nullptr) << course.id;
    EXPECT_EQ(TagBelow(world, s.built.checkpointMarker->position(), 3), "street") << course.id << " checkpoint";
    EXPECT_NE(s.e->Find("Finish"), nullptr) << course.id;
    EXPECT_GE(s.built.coins.size(), static_cast<size_t>(course.level->CoinsValue)) << course.id;
    for (GameObject* coin : s.built.coins)
      EXPECT_EQ(TagBelow(world, coin->transform.position(), 3), "street") << course.id << " coin";
  }
}

TEST(CourseBuilderTest, TheVehiclesPointsSitWhereItsRootGoes) {
  BuiltScene s(kCourse);
  ASSERT_NE(s.built.start, nullptr);
  EXPECT_EQ(s.built.start->gameObject().name, "StartPoint");
  EXPECT_EQ(s.built.start->position(), (Vec3{0, 0.85f, 2}));
  ASSERT_NE(s.built.repositionPoint, nullptr);
  EXPECT_EQ(s.built.repositionPoint->gameObject().name, "RepositionPoint");
  EXPECT_EQ(s.built.repositionPoint->position(), (Vec3{0, 0.85f, 5}));
  EXPECT_NEAR(s.built.repositionPoint->localEulerAngles().y, 90, 1e-3f);
  ASSERT_NE(s.built.checkpointMarker, nullptr);
  EXPECT_EQ(s.built.checkpointMarker->position(), (Vec3{0, 0.85f, 52}));

  // Without a reposition point of its own, the course puts the vehicle back on its start.
  std::string text = kCourse;
  const std::string reposition = R"("reposition": {"position": [0, 0.1, 5], "heading": 90},)";
  text.erase(text.find(reposition), reposition.size());
  BuiltScene plain(text);
  EXPECT_EQ(plain.built.repositionPoint, plain.built.start);
  EXPECT_EQ(plain.e->Find("RepositionPoint"), nullptr);
}

TEST(CourseBuilderTest, CoinsAreCollectableTriggersUnlessTheyAreProps) {
  for (bool props : {false, true}) {
    std::string text = kCourse;
    if (props) {
      text.replace(text.find("\"coins\""), 7, R"("coinsAreProps": true, "coins")");
      text.replace(text.find("\"CoinsValue\": 2"), 15, "\"CoinsValue\": 0");  // none to collect
    }
    BuiltScene s(text);
    ASSERT_EQ(s.built.coins.size(), 2u);
    for (GameObject* coin : s.built.coins) {
      EXPECT_EQ(coin->name, "Coin");
      EXPECT_EQ(coin->tag, props ? "Untagged" : "Coins");
      auto* trigger = coin->GetComponent<SphereCollider>();
      EXPECT_EQ(trigger != nullptr, !props);
      if (trigger) {
        EXPECT_TRUE(trigger->isTrigger);
      }
      // Drawn as one of the course's spinning coin copies while its object is on.
      auto* link = coin->GetComponent<MeshInstanceLink>();
      ASSERT_NE(link, nullptr);
      ASSERT_NE(link->set, nullptr);
      EXPECT_GT(link->set->spin, 0);
      ASSERT_LT(link->index, link->set->items().size());
      EXPECT_TRUE(link->set->items()[link->index].visible);
      EXPECT_EQ(link->set->items()[link->index].position, coin->transform.position());
      coin->SetActive(false);
      EXPECT_FALSE(link->set->items()[link->index].visible);
      coin->SetActive(true);
      EXPECT_TRUE(link->set->items()[link->index].visible);
    }
    EXPECT_NEAR(s.built.coins[1]->transform.localEulerAngles().y, 30, 1e-3f);
    // All of them one draw.
    GameObject* drawn = s.Object("CoinModels");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->GetComponent<MeshRenderer>()->instances, s.built.coins[0]->GetComponent<MeshInstanceLink>()->set);
  }
}

TEST(CourseBuilderTest, LampsAreOffAndReachOverTheRoad) {
  BuiltScene s(kCourse);
  ASSERT_EQ(s.built.lamps.size(), 2u);
  const float poles[] = {-6.5f, 6.5f};
  for (size_t i = 0; i < 2; ++i) {
    Light* light = s.built.lamps[i];
    EXPECT_FALSE(light->enabled());  // by day
    EXPECT_EQ(light->gameObject().name, "Lamp");
    const Vec3 head = light->transform().position();
    EXPECT_LT(std::abs(head.x), std::abs(poles[i])) << i;  // nearer the middle than its pole
    EXPECT_NEAR(head.y, 4.9f, 1e-5f);
  }
}

// Counts the collisions its object hears and keeps the last one's tag and object.
class PieceHitTally : public Component {
  SW_COMPONENT(PieceHitTally)
 public:
  int collisions = 0;
  std::string lastTag;
  GameObject* lastObject = nullptr;
  void OnCollisionEnter(const Collision& c) override {
    ++collisions;
    lastTag = c.tag();
    lastObject = c.gameObject;
  }
};

// Merged into static compounds, every still piece is still what a ray cast, a wheel and a
// collision meet: its own collider, object and tag.
TEST(CourseBuilderTest, MergedPiecesAreWhatCastsAndCollisionsMeet) {
  BuiltScene s(kCourse, true);
  s.e->Frame(0.02);
  PhysicsWorld& world = *s.physics;
  ASSERT_EQ(s.Object("StaticRoad.street")->GetComponent<StaticCompound>()->partCount(), 2u);
  // Straight down onto the road, the ramp lying on it, and the ground beside them.
  const std::pair<const char*, Vec3> casts[] = {{"Road", {0, 30, 20}}, {"Kicker", {0, 30, 40}}, {"Ground", {100, 30, 0}}};
  for (const auto& [name, from] : casts) {
    GameObject* piece = s.Object(name);
    ASSERT_NE(piece, nullptr);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(from, {0, -1, 0}, 60, hit)) << name;
    EXPECT_EQ(&hit.collider->gameObject(), piece) << name;
    EXPECT_EQ(hit.collider->tag(), piece->tag) << name;
  }
  // A box dropped on the road hears the road, and the road hears the box.
  GameObject* road = s.Object("Road");
  auto* onRoad = road->AddComponent<PieceHitTally>();
  GameObject* crate = s.e->CreateObject("Crate");
  crate->transform.localPosition = road->transform.position() + Vec3{0, 2, 0};
  crate->AddComponent<BoxCollider>();
  crate->AddComponent<Rigidbody>();
  auto* heard = crate->AddComponent<PieceHitTally>();
  for (int i = 0; i < 100 && heard->collisions == 0; ++i) s.e->Frame(0.02);
  ASSERT_EQ(heard->collisions, 1);
  EXPECT_EQ(heard->lastTag, "street");
  EXPECT_EQ(heard->lastObject, road);
  EXPECT_EQ(onRoad->collisions, 1);
  EXPECT_EQ(onRoad->lastObject, crate);
}

}  // namespace
}  // namespace sw
