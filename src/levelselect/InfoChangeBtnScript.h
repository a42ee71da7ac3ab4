// One level's record: on each level button of the map, and on the driving scene's level-info
// object. On the map the highest open level's button preselects itself 0.1 s after the map
// starts ("Run"), and a press of any button selects its level (OnButtonClick): the button grows
// from 0.6 to 0.8 with its highlight (child 0), the panel shows the level's values, and the store
// gets the level to build with its coin target, bonus and target time. In the driving scene the
// object writes those three values when it wakes, so a reload straight into the scene (next
// level, retry) has them without passing the map.
//
// The button's children are used by position: 0 the highlight, 2 the marker that only the
// preselection shows. "Run" is a delayed call by name.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Widgets.h"

namespace sw {

class InfoChangeBtnScript : public Component {
  SW_COMPONENT(InfoChangeBtnScript)
 public:
  static inline InfoChangeBtnScript* instance = nullptr;  // the last button that started

  int32_t LevelNoValue = 0;   // from 0, shown as this plus 1
  float BestTimeValue = 0;    // target time, shown as is
  float YourTimeValue = 0;    // not used
  int32_t CoinsValue = 0;     // coins to collect
  int32_t BonusValue = 0;     // completion bonus in coins
  int32_t SuccessValue = 0;   // success figure

  static constexpr float kSelectedScale = 0.8f;
  static constexpr float kUnselectedScale = 0.6f;

  static void DeclareOperations(OperationTable<InfoChangeBtnScript>& t) {
    t.Add("OnButtonClick", &InfoChangeBtnScript::OnButtonClick);
    t.Add("Run", &InfoChangeBtnScript::Run);
  }

  void OnButtonClick();
  void Run();  // the preselection

  // A float as texts show it: the shortest decimal that reads back as the same float
  // (45 -> "45", 37.5 -> "37.5", 0.1 -> "0.1").
  static std::string FloatText(float value);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Steps shared by both selections: the frame, the store and the panel.
  void ShowOnPanel(bool lastTime);
};

}  // namespace sw
