// A body moving at constant speed, drawn at 60 frames a second from 50 physics steps: the frames
// show it between its last two physics states, advancing evenly across the picture, and leave
// its transform at the physics pose; a steady frame like that allocates nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "RenderFixture.h"
#include "platform/physics/Physics.h"
#include "support/AllocationCounter.h"

namespace sw::test {
namespace {

// The middle of the bright run of pixels along the row where the box's centre is seen.
float BoxColumn(const Image& img, int row) {
  int first = -1, last = -1;
  for (int x = 0; x < img.width; ++x)
    if (img.At(x, row).Luma() > 0.6f) {
      if (first < 0) first = x;
      last = x;
    }
  return first < 0 ? -1 : 0.5f * static_cast<float>(first + last + 1);
}

TEST(InterpolatedDraw, ABodyAtConstantSpeedCrossesThePictureEvenly) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  s.SetNight();
  PhysicsWorld world(*s.e);
  MeshRenderer* box = s.Add("Glider", meshes::Box({1, 1, 1}), {1, 1, 1, 1}, {-3, 1.5f, 4});
  box->material->shader = MaterialShader::Unlit;
  box->gameObject().AddComponent<BoxCollider>();
  auto* body = box->gameObject().AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  s.e.Frames(1);
  const float speed = 12;
  body->SetVelocity({speed, 0, 0});

  Transform& t = box->transform();
  ASSERT_TRUE(renderer->RenderFrame(*s.e)) << renderer->lastError();  // the camera learns the picture's size
  const int row = renderer->height() - 1 - static_cast<int>(s.camera->WorldToScreenPoint(t.position()).y);
  std::vector<uint8_t> rgba;
  float lastColumn = -1;
  int stills = 0;
  long allocations = 0;
  for (int frame = 0; frame < 30; ++frame) {
    const Vec3 before = t.position();
    s.e.Frames(1);
    const Vec3 physics = t.position();
    if (physics == before) ++stills;
    Vec3 drawn;
    Quat turned;
    s.e->RenderPose(t, drawn, turned);
    const Vec3 heldPosition = t.localPosition;
    const long at = AllocationCount();
    ASSERT_TRUE(renderer->RenderFrame(*s.e)) << renderer->lastError();
    if (frame >= 10) allocations += AllocationCount() - at;
    EXPECT_EQ(std::memcmp(&heldPosition, &t.localPosition, sizeof heldPosition), 0) << "frame " << frame;

    Image img;
    ASSERT_TRUE(renderer->ReadPixels(img.rgba, img.width, img.height)) << renderer->lastError();
    const float column = BoxColumn(img, row);
    ASSERT_GE(column, 0) << "frame " << frame;
    EXPECT_NEAR(column, s.camera->WorldToScreenPoint(drawn).x, 1.0f) << "frame " << frame;
    if (lastColumn >= 0) {
      // 0.2 m a frame is about 3 pixels here; the physics pose moves 0.24 m or not at all.
      const float expected = s.camera->WorldToScreenPoint(drawn).x -
                             s.camera->WorldToScreenPoint(drawn - Vec3{speed / 60.0f, 0, 0}).x;
      EXPECT_NEAR(column - lastColumn, expected, 1.0f) << "frame " << frame;
      EXPECT_GT(column - lastColumn, 1.5f) << "frame " << frame;
    }
    lastColumn = column;
  }
  EXPECT_GE(stills, 4) << "frames in which the physics pose did not move";
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace sw::test
