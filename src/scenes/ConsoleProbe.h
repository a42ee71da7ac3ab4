// A stand-in component for the console's own scene: a counter, a label and a scene switch,
// enough to exercise buttons, named calls, delayed calls, the store and time scale headless.
#pragma once

#include "platform/ui/Widgets.h"

namespace sw {

class ConsoleProbe : public Component {
  SW_COMPONENT(ConsoleProbe)
 public:
  static inline ConsoleProbe* instance = nullptr;
  Text* label = nullptr;

  static void DeclareOperations(OperationTable<ConsoleProbe>& t);

  void Count();                      // "ProbeCount" + 1
  void SetLabel(std::string text);   // shows a text
  void Load(std::string scene);      // loads a scene at the end of the frame
  void Pause(bool paused);           // time scale 0 or 1
  void Scale(float scale);
  void CountLater(float seconds);    // Count after game time
  void Roll(int faces);              // "ProbeRoll" = random 1..faces
  void Stamp();                      // "ProbeTime" = local date and time

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace sw
