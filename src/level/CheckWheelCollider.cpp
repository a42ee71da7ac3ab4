#include "level/CheckWheelCollider.h"

#include "core/SaveKeys.h"
#include "level/CheckCollider.h"
#include "level/UIData.h"
#include "platform/audio/Audio.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitCarController.h"
#include "platform/store/SaveStore.h"
#include "vehicle/BikeControl.h"

namespace sw {

namespace {

void SetSideView(bool on) {
  if (KitCamera* camera = KitCamera::instance) camera->sideView = on;
}

void HideJumpEffect() {
  if (UIData* hud = UIData::instance)
    if (hud->ParticleOfJump) hud->ParticleOfJump->SetActive(false);
}

}  // namespace

void CheckWheelCollider::DeclareOperations(OperationTable<CheckWheelCollider>& t) {
  t.Add("StopJump", &CheckWheelCollider::StopJump);
  t.Add("LevelFail", &CheckWheelCollider::LevelFail);
  t.Add("DelayFail", &CheckWheelCollider::DelayFail);
}

WheelCollider* CheckWheelCollider::RearWheelOf(const GameObject& vehicle) {
  auto* bike = vehicle.GetComponent<BikeControl>();
  return bike ? bike->wheels[1].collider : nullptr;
}

void CheckWheelCollider::Start() {
  instance = this;
  if (!wheelCollider) wheelCollider = GetComponent<WheelCollider>();
  if (!wheelCollider) wheelCollider = RearWheelOf(gameObject());
  if (!wheelCollider)
    engine().log().WarnOnce("CheckWheelCollider:" + gameObject().Path(),
                            "no wheel to watch on " + gameObject().Path() + ": jumps and air time are not seen");
}

void CheckWheelCollider::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void CheckWheelCollider::FixedUpdate() {
  if (!wheelCollider) return;
  Hit = wheelCollider->GetGroundHit(wheelHit);
  CheckCollider* referee = CheckCollider::instance;
  Time& time = engine().time();
  if (Hit) {
    if (Run) {  // landed
      OnPartical = true;
      engine().store().SetFloat(keys::Pitch, kPitchLanded);
      CancelInvoke("LevelFail");
      Run = false;
      if (referee) referee->Jump = false;
    }
    if (referee && referee->Jump) return;  // a ramp entered on the ground waits for the take-off
    SetSideView(false);
    if (time.timeScale() == kJumpTimeScale) {
      time.SetTimeScale(1);
      HideJumpEffect();
      engine().log().Debug("time");
    }
    return;
  }
  if (!Run) {  // took off
    OnPartical = false;
    engine().store().SetFloat(keys::Pitch, kPitchAirborne);
    Invoke("LevelFail", kAirborneSeconds);
    Run = true;
  }
  if (referee && referee->Jump) {
    SetSideView(true);
    time.SetTimeScale(kJumpTimeScale);
    Invoke("StopJump", kJumpSeconds);
    referee->Jump = false;
  }
}

void CheckWheelCollider::StopJump() {
  SetSideView(false);
  engine().time().SetTimeScale(1);
  HideJumpEffect();
  engine().log().Debug("StopJump");
}

void CheckWheelCollider::LevelFail() {
  // The driving is released even when the run is already decided: after the finish a vehicle
  // lost in the air must not drive on either.
  KitCarController* kit = KitCarController::instance;
  if (kit) kit->ReleaseControls();
  // BikeControl is released too, at once and in every control mode: the kit's bridge would only
  // pass the release on at the next step, and a vehicle driven by the keys has no bridge at all.
  if (BikeControl* bike = BikeControl::instance) {
    bike->activeControl = false;
    bike->accelFwd = 0;
    bike->accelBack = 0;
    bike->steerAmount = 0;
    bike->shift = false;
  }
  engine().log().Debug("innnnnfail");
  CheckCollider* referee = CheckCollider::instance;
  if (referee && referee->Yes) return;
  if (UIAll) UIAll->SetActive(false);
  if (kit && kit->audioSource()) kit->audioSource()->mute = true;
  Invoke("DelayFail", kFailPanelSeconds);
  if (referee) referee->Yes = true;
}

void CheckWheelCollider::DelayFail() {
  SaveStore& store = engine().store();
  if (store.GetInt(keys::SavePoint) == 1) {
    if (UIData* hud = UIData::instance)
      if (hud->CheckPoint) hud->CheckPoint->SetActive(true);
    return;
  }
  store.SetInt(keys::CoinsCollected, 0);
  if (LevelFailUi) LevelFailUi->SetActive(true);
}

}  // namespace sw
