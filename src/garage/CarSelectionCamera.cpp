// The camera view: the player takes the garage camera (CameraMove orbits it), and on leaving it
// glides back to the fixed pose for 1.5 s. First visits show a hand on the camera button, then
// one that shows the drag.
#include "core/Mathf.h"
#include "core/SaveKeys.h"
#include "garage/CameraMove.h"
#include "garage/CarSelection.h"
#include "platform/render/Camera.h"
#include "platform/store/SaveStore.h"

namespace sw {

namespace {

constexpr Vec3 kFixedAngles{13.1f, -3, -0.172f};
constexpr Vec3 kFixedPosition{2.61f, 2.08f, -6.84f};

}  // namespace

CameraMove* CarSelection::Orbit() const { return MainCam ? MainCam->GetComponent<CameraMove>() : nullptr; }

// The player's camera (orbit, a narrower view, the way back) or the garage's (the interface).
void CarSelection::HandCamera(bool toPlayer) {
  Click();
  if (Camera* camera = MainCam ? MainCam->GetComponent<Camera>() : nullptr) camera->fieldOfView = toPlayer ? 50 : 60;
  if (CameraMove* orbit = Orbit()) orbit->TouchArea = toPlayer;
  InCamBack = !toPlayer;
  SetShown(AllUi, !toPlayer);
  SetShown(BackFromCam, toPlayer);
}

void CarSelection::CameraView() {
  HandCamera(true);
  SaveStore& store = engine().store();
  if (!store.HasKey(keys::CamHelp)) {
    store.SetInt(keys::CamHelp, 1);
    SetShown(HandBg, false);
    SetShown(HandTouch, false);
    SetShown(HandMove, true);
  }
}

void CarSelection::BackCameraView() {
  HandCamera(false);
  Invoke("StopCamReset", 1.5f);
}

// Each step a share of the way that grows with the frame time: the camera eases in.
void CarSelection::GlideBack() {
  if (!MainCam) return;
  Transform& t = MainCam->transform;
  const float share = engine().time().smoothDeltaTime() * 7;
  const Vec3 angles = t.localEulerAngles();
  camAngleX_ = Mathf::LerpAngle(angles.x, kFixedAngles.x, share);
  camAngleY_ = Mathf::LerpAngle(angles.y, kFixedAngles.y, share);
  camAngleZ_ = Mathf::LerpAngle(angles.z, kFixedAngles.z, share);
  t.SetLocalEulerAngles({camAngleX_, camAngleY_, camAngleZ_});
  const Vec3 p = t.position();
  camPosX_ = Mathf::Lerp(p.x, kFixedPosition.x, share);
  camPosY_ = Mathf::Lerp(p.y, kFixedPosition.y, share);
  camPosZ_ = Mathf::Lerp(p.z, kFixedPosition.z, share);
  t.SetPosition({camPosX_, camPosY_, camPosZ_});
}

void CarSelection::OffTouch() {
  if (CameraMove* orbit = Orbit()) orbit->TouchArea = false;
}

void CarSelection::StopCamReset() { InCamBack = false; }

}  // namespace sw
