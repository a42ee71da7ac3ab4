/*
 * Builds the course, then the vehicle, then the chase camera; the vehicle's options take their
 * reposition point from the finished course.
 */
#include "scenes/PlayerOnCourse.h"

#include <string>
#include <vector>

#include "vehicle/ChaseCameraBuilder.h"

namespace sw {

PlayerOnCourse BuildPlayerOnCourse(Engine& e, const VehicleSpec& entry, const Course& course, bool touch) {
  PlayerOnCourse out;
  CourseBuildOptions co;
  // The course is built for this vehicle's root height, so another vehicle needs its own build.
  co.rootHeight = VehicleBuilder::RootHeight(entry);
  out.course = CourseBuilder::Build(e, course, co);

  VehicleBuildOptions vo;
  vo.controlMode = touch ? ControlMode::touch : ControlMode::simple;
  vo.activeControl = true;
  vo.repositionPoint = out.course.repositionPoint;
  vo.position = course.start.position;
  vo.rotation = Quat::Euler(0, course.start.heading, 0);
  std::vector<std::string> errors;
  out.vehicle = BuildPlayerVehicle(e, entry, vo, errors);
  for (auto& m : errors) e.ReportSceneError(m);
  // Without a vehicle no camera is made, yet the course is still returned.
  if (out.vehicle.root) BuildChaseCamera(e);
  return out;
}

}  // namespace sw
