#include "garage/CameraMove.h"

namespace sw {

void CameraMove::DeclareOperations(OperationTable<CameraMove>& t) {
  t.Add("checkBowTouchArea", &CameraMove::checkBowTouchArea);
  t.Add("CheckForDrag", &CameraMove::CheckForDrag);
}

void CameraMove::checkBowTouchArea(bool isbowtoucharea) { TouchArea = isbowtoucharea; }

void CameraMove::CheckForDrag(bool flag) { isOnDownStrip = flag; }

void CameraMove::Start() {}

void CameraMove::Update() {}

}  // namespace sw
