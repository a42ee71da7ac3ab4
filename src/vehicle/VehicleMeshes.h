// The procedural model of a vehicle as a handful of meshes, built from its catalogue entry: the
// model parameters give the sizes, the category gives the look (hill cars high and square with an
// open bed, sports cars low and wide with a long falling bonnet and a fastback, sedans three
// boxes with four doors). Everything stays inside the body and cabin boxes the colliders are
// made of, give or take bumpers, mirrors and trim, so the look never changes how it drives.
//
// One mesh per material, so a vehicle costs a few draws: the paint shell (lower body, cabin
// pillars and roof, bed walls, mirrors), the trim (vertex colours: bumpers, grille, interior,
// seats, seams, plates, pipes), the glass and the headlight lenses. Wheels are one mesh each side
// (tyre and rim), drawn four times. Positions are in the frame of the visual body (MainBody),
// whose origin `origin` sits on the rear axle at the resting wheels' height, in the root's frame
// (x right, y up, z forward; the root sits VehicleBuilder::RootHeight above the ground under the
// middle); the body leans and pitches about it.
#pragma once

#include <memory>

#include "content/VehicleCatalogue.h"
#include "platform/render/Mesh.h"

namespace sw {

// Where the model has room for what the builder places in it, in the body's frame.
struct VehicleModelLayout {
  Vec3 seat;            // the driver's hips, on the left of the cabin
  Vec3 steeringWheel;   // its centre, in front of the driver's chest
  float roofY = 0;      // the top of the cabin roof
  float beltY = 0;      // where the cabin's glass starts, the top of the lower body
  float exhaustY = 0;   // the exhaust pipes' height under the rear bumper, in the root's frame
  Vec3 headlightSize;   // extents of one headlight (also the size of its night glow)
  Vec3 brakeLightSize;  // extents of one brake light
};

struct VehicleModelMeshes {
  std::shared_ptr<Mesh> paint;      // white vertex colours (darker under the cabin): times the paint
  std::shared_ptr<Mesh> trim;       // coloured vertices, drawn with a white material
  std::shared_ptr<Mesh> glass;      // windows, facing out and in, drawn see-through
  std::shared_ptr<Mesh> lenses;     // both headlights' glass
  std::shared_ptr<Mesh> headlight;  // one headlight about its centre, facing +z
  std::shared_ptr<Mesh> wheelLeft, wheelRight;  // tyre and rim about the x axis, rim outwards
  Vec3 origin;                                  // of the body's frame, in the root's
  VehicleModelLayout layout;
};

VehicleModelMeshes BuildVehicleModelMeshes(const VehicleSpec& entry);

}  // namespace sw
