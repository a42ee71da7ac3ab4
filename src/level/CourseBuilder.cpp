#include "level/CourseBuilder.h"

#include <map>
#include <utility>

#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/ModelPart.h"
#include "vehicle/MoverRotator.h"

namespace sw {

namespace {

constexpr const char* kTags[] = {"Ground", "street", "street", "Obstacle", "Ground"};  // by PieceKind

GameObject* Placed(Engine& e, const std::string& name, const char* tag, const CourseBox& box) {
  GameObject* go = e.CreateObject(name);
  go->tag = tag;
  go->transform.localPosition = box.position;
  go->transform.localRotation = Quat::Euler(box.rotation);
  return go;
}

GameObject* Trigger(Engine& e, const std::string& name, const char* tag, const CourseBox& box) {
  GameObject* go = Placed(e, name, tag, box);
  auto* collider = go->AddComponent<BoxCollider>();
  collider->size = box.size;
  collider->isTrigger = true;
  return go;
}

Transform* Point(Engine& e, const char* name, const CoursePoint& p, float rootHeight) {
  GameObject* go = e.CreateObject(name);
  go->transform.localPosition = p.position + Vec3{0, rootHeight, 0};
  go->transform.localRotation = Quat::Euler(0, p.heading, 0);
  return &go->transform;
}

MeshRenderer* Prop(Engine& e, const std::string& name, MeshPtr mesh, const Color& color, const Vec3& at,
                   Transform* parent = nullptr) {
  GameObject* go = e.CreateObject(name, parent);
  go->transform.localPosition = at;
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = MakeMaterial(color, name);
  return r;
}

rotDirection Direction(MoverAxis axis) {
  switch (axis) {
    case MoverAxis::BackWard:
      return rotDirection::BackWard;
    case MoverAxis::Forward:
      return rotDirection::Forward;
    case MoverAxis::Left:
      return rotDirection::Left;
    case MoverAxis::Right:
      return rotDirection::Right;
    case MoverAxis::Up:
      return rotDirection::Up;
  }
  return rotDirection::Forward;
}

GameObject* BuildPiece(Engine& e, const CoursePiece& p) {
  if (p.kind == PieceKind::GroundVolume) return Trigger(e, p.name, kTags[static_cast<int>(p.kind)], p.box);
  GameObject* go = Placed(e, p.name, kTags[static_cast<int>(p.kind)], p.box);
  go->AddComponent<BoxCollider>()->size = p.box.size;
  if (p.color) {
    auto* part = go->AddComponent<ModelPart>();
    part->size = p.box.size;
    part->color = *p.color;
  }
  if (p.strip) {
    // From the near end of the top face, a hair above it.
    GameObject* strip = e.CreateObject("RoadSurface", &go->transform);
    strip->transform.localPosition = {0, p.box.size.y / 2 + 0.001f, -p.box.size.z / 2};
    auto* mesh = strip->AddComponent<MeshRenderer>();
    mesh->mesh = meshes::RoadStrip(p.box.size.z, p.box.size.x);
    mesh->material = MakeMaterial({1, 1, 1, 1}, "Road");
  }
  if (p.jump) Trigger(e, p.name + "Jump", "Jump", *p.jump);
  if (p.mover) {
    auto* mover = go->AddComponent<MoverRotator>();
    mover->isRotate = p.mover->rotate;
    mover->RotationDir = Direction(p.mover->axis);
    mover->rotateSpeed = p.mover->rotateSpeed;
    if (p.mover->move) {
      GameObject* end = e.CreateObject(p.name + "End");
      end->transform.localPosition = p.mover->moveTo;
      mover->isMovable = true;
      mover->moveSpeed = p.mover->moveSpeed;
      mover->endPos = &end->transform;
    }
  }
  return go;
}

// Coins spin half a turn a second about their upright axis, each as the file turns it.
void BuildCoins(Engine& e, const Course& course, BuiltCourse& built) {
  if (course.coins.empty()) return;
  auto coin = meshes::CoinDisc(0.8f, 0.1f);
  for (const CourseCoin& c : course.coins) {
    MeshRenderer* r = Prop(e, "Coin", coin, {1, 1, 1, 1}, c.position);
    r->transform().localRotation = Quat::Euler(0, c.heading, 0);
    r->material->glossiness = 0.8f;
    r->material->emission = {0.15f, 0.1f, 0.0f, 1};
    auto* spin = r->gameObject().AddComponent<MoverRotator>();
    spin->isRotate = true;
    spin->RotationDir = rotDirection::Up;
    spin->rotateSpeed = 18;
    if (!course.coinsAreProps) {
      r->gameObject().tag = "Coins";
      auto* trigger = r->gameObject().AddComponent<SphereCollider>();
      trigger->radius = 0.75f;  // a little wider than the coin, whichever way it faces
      trigger->isTrigger = true;
    }
    built.coins.push_back(&r->gameObject());
  }
}

void BuildLamps(Engine& e, const Course& course, BuiltCourse& built) {
  if (course.lamps.empty()) return;
  auto pole = meshes::Box({0.15f, 5, 0.15f});
  auto arm = meshes::Box({1.4f, 0.1f, 0.1f});
  auto head = meshes::Box({0.5f, 0.12f, 0.3f});
  for (const CourseLamp& l : course.lamps) {
    const float side = l.leftSide ? -1.0f : 1.0f;  // the arm reaches the other way
    MeshRenderer* p = Prop(e, "LampPost", pole, {0.4f, 0.4f, 0.42f, 1}, l.position + Vec3{0, 2.5f, 0});
    Prop(e, "Arm", arm, {0.4f, 0.4f, 0.42f, 1}, {-side * 0.7f, 2.45f, 0}, &p->transform());
    MeshRenderer* lamp = Prop(e, "Lamp", head, {1, 0.95f, 0.8f, 1}, {-side * 1.3f, 2.4f, 0}, &p->transform());
    lamp->emissionFromLight = true;
    auto* light = lamp->gameObject().AddComponent<Light>();
    light->color = {1, 0.82f, 0.55f, 1};
    light->intensity = 1.6f;
    light->range = 16;
    light->SetEnabled(false);
    built.lamps.push_back(light);
  }
}

}  // namespace

BuiltCourse CourseBuilder::Build(Engine& e, const Course& course, const CourseBuildOptions& options) {
  BuiltCourse built;
  for (const CoursePiece& p : course.pieces) built.pieces.push_back(BuildPiece(e, p));
  built.start = Point(e, "StartPoint", course.start, options.rootHeight);
  built.repositionPoint =
      course.reposition ? Point(e, "RepositionPoint", *course.reposition, options.rootHeight) : built.start;
  if (course.checkpoint) {
    Trigger(e, "Checkpoint", "SavePoint", course.checkpoint->box);
    built.checkpointMarker = Point(e, "CheckpointMarker", course.checkpoint->marker, options.rootHeight);
  }
  if (course.finish) Trigger(e, "Finish", "Complete", *course.finish);
  BuildCoins(e, course, built);
  std::map<std::pair<float, float>, MeshPtr> barriers;  // barriers of one size share a mesh
  for (const CourseBarrier& b : course.barriers) {
    MeshPtr& mesh = barriers[{b.length, b.height}];
    if (!mesh) mesh = meshes::Barrier(b.length, b.height);
    Prop(e, b.name, mesh, {1, 1, 1, 1}, b.position);
  }
  BuildLamps(e, course, built);
  return built;
}

}  // namespace sw
