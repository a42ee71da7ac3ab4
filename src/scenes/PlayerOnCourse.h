// The course and the player's vehicle on its start point, with its rider, kit and the chase
// camera: what every driving scene begins with.
#pragma once

#include "content/CourseCatalogue.h"
#include "content/VehicleCatalogue.h"
#include "level/CourseBuilder.h"
#include "platform/scene/Engine.h"
#include "vehicle/PlayerVehicleBuilder.h"

namespace sw {

struct PlayerOnCourse {
  BuiltCourse course;
  VehicleParts vehicle;  // root null when the vehicle could not be built (reported)
};

// Build errors go to the scene's error report.
PlayerOnCourse BuildPlayerOnCourse(Engine& e, const VehicleSpec& entry, const Course& course, bool touch);

}  // namespace sw
