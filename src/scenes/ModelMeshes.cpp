#include "scenes/ModelMeshes.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/ModelPart.h"

namespace sw {

namespace {

// Parts of the same shape and size share one mesh; the cache holds them weakly, so meshes go
// when no renderer uses them any more.
MeshPtr PartMesh(ModelShape shape, const Vec3& size) {
  using Key = std::tuple<int, long, long, long>;
  static std::map<Key, std::weak_ptr<const Mesh>> cache;
  auto mm = [](float v) { return std::lround(v * 1000.0f); };
  Key key{static_cast<int>(shape), mm(size.x), mm(size.y), mm(size.z)};
  if (auto hit = cache[key].lock()) return hit;
  MeshPtr mesh = shape == ModelShape::Cylinder ? MeshPtr(meshes::CylinderX(size.x, size.y, 20))
                                               : MeshPtr(meshes::Box(size));
  cache[key] = mesh;
  return mesh;
}

}  // namespace

MaterialPtr AttachModelMeshes(GameObject& root, std::optional<Color> paint) {
  std::vector<ModelPart*> parts;
  root.GetComponentsInChildren(parts, true);
  MaterialPtr paintMaterial;
  for (ModelPart* part : parts) {
    GameObject& go = part->gameObject();
    if (go.GetComponent<MeshRenderer>()) continue;
    MeshPtr mesh = part->shape == ModelShape::Mesh ? part->mesh : PartMesh(part->shape, part->size);
    if (!mesh) continue;
    auto* r = go.AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    if (part->paintSlot) {
      if (!paintMaterial) {
        paintMaterial = MakeMaterial(paint.value_or(part->color), "Paint");
        paintMaterial->glossiness = 0.6f;
      }
      r->material = paintMaterial;
    } else {
      r->material = MakeMaterial(part->color, go.name);
      r->material->glossiness = part->glossiness;
    }
    // Lamps glow with their light: brake lights as they brighten, headlights while on.
    r->emissionFromLight = go.GetComponent<Light>() != nullptr;
  }
  return paintMaterial;
}

void AttachModelMeshes(Engine& engine) {
  std::vector<GameObject*> roots;
  for (const auto& go : engine.objects())
    if (!go->destroyed() && !go->transform.parent()) roots.push_back(go.get());
  for (GameObject* go : roots) AttachModelMeshes(*go);
}

}  // namespace sw
