#include "garage/CarSelection.h"

namespace sw {

void CarSelection::OffTouch() {}
void CarSelection::StopCamReset() {}
void CarSelection::CameraView() {}
void CarSelection::BackCameraView() {}
void CarSelection::GlideBack() {}

}  // namespace sw
