// The level panel of the map: the selected level's number, target time, last finishing time,
// coin target, bonus, success figure and star bar (written by the level buttons), the tip line,
// and the play button, which shows the loading cover and loads the driving scene four seconds
// later ("Loading", a delayed call by name). Starting, it clears the attempt's coins and shows
// the next tip of its rotation ("TipsCount": 5 on the first visit, then 6, 7, ... 15, 1).
#pragma once

#include <cstdint>

#include "platform/ui/Widgets.h"

namespace sw {

class InfoBgAllData : public Component {
  SW_COMPONENT(InfoBgAllData)
 public:
  static inline InfoBgAllData* instance = nullptr;

  Text* LevelNoTxt = nullptr;
  Text* BestTimeTxt = nullptr;
  Text* YourTimeTxt = nullptr;
  Text* CoinsTxt = nullptr;
  Text* BonusTxt = nullptr;
  Text* SuccessTxt = nullptr;
  Text* TipsTxt = nullptr;
  GameObject* Image = nullptr;     // the selection frame, moved onto the selected button
  GameObject* StarFill = nullptr;  // with the Image whose fill is the level's star value
  GameObject* BG = nullptr;        // the loading cover

  static constexpr float kLoadingSeconds = 4;

  static void DeclareOperations(OperationTable<InfoBgAllData>& t) {
    t.Add("PlayBtn", &InfoBgAllData::PlayBtn);
    t.Add("Loading", &InfoBgAllData::Loading);
    t.Add("Tips", &InfoBgAllData::Tips);
  }

  void PlayBtn();
  void Loading();  // loads "InGame"
  // Shows tip `Num` (1 to 15) in the stored language; any other number leaves the line as it is.
  void Tips(int32_t Num);

  void Start() override;
  void OnDestroy() override;
};

}  // namespace sw
