// The drive-test scene: the drive-test course (content/courses/drivetest.json: open ground, a
// road with a ramp, a bank and a low wall, coins, barriers and street lamps along it), the chosen
// vehicle with its rider and the chase camera, the speed line and the day/night switch. Used to
// tune and test driving headless, and to measure drawing.
#include "level/CourseBuilder.h"
#include "level/DriveTestHud.h"
#include "level/DriveTestLighting.h"
#include "scenes/ModelMeshes.h"
#include "scenes/PlayerOnCourse.h"
#include "scenes/Scenes.h"
#include "vehicle/ChaseCameraBuilder.h"
#include "vehicle/PlayerVehicleBuilder.h"

namespace sw {

namespace {

constexpr std::string_view kCourse = "drivetest";

void BuildDriveTest(Engine& e, const GameContent& content, const SceneOptions& options) {
  const VehicleSpec* entry = content.vehicles.Find(options.vehicleCategory, options.vehicleNumber);
  if (!entry) {
    e.ReportSceneError("no vehicle " + std::to_string(options.vehicleNumber) + " in category " +
                       std::to_string(options.vehicleCategory) + " of " + VehicleCatalogue::DefaultPath());
    return;
  }
  const Course* course = content.courses.Find(kCourse);
  if (!course) {
    e.ReportSceneError("no course " + std::string(kCourse) + ".json in " + CourseCatalogue::DefaultPath());
    return;
  }

  PlayerOnCourse start = BuildPlayerOnCourse(e, *entry, *course, options.touch);
  const BuiltCourse& built = start.course;
  const VehicleParts& parts = start.vehicle;
  DriveTestLighting::Build(e, parts.headlights, built.lamps);
  DriveTestHud::Build(e, options.touch);
  AttachModelMeshes(e);
}

}  // namespace

void RegisterDriveTestScene(Engine& engine, const GameContent& content, const SceneOptions& options) {
  engine.RegisterScene(std::string(SceneNames::DriveTest),
                       [&content, options](Engine& e) { BuildDriveTest(e, content, options); });
}

}  // namespace sw
