/*
 * Builds two console test scenes with the same contents, whose NextButton leads from one to the
 * other. A button carries its target, the component's name, an operation's name and an argument as
 * data, and those operation names are the ones ConsoleProbe declares. The operations leave their
 * results in the engine's store, its time scale, its scene or the label, where they can be checked
 * without a picture.
 */
#include "core/SaveKeys.h"
#include "core/SoundManager2.h"
#include "platform/store/SaveStore.h"
#include "scenes/ConsoleProbe.h"
#include "scenes/Scenes.h"

namespace sw {

// The names are plain text that buttons and Invoke repeat, so the compiler won't notice if a
// rename here misses one of them.
void ConsoleProbe::DeclareOperations(OperationTable<ConsoleProbe>& t) {
  t.Add("Count", &ConsoleProbe::Count);
  t.Add("SetLabel", &ConsoleProbe::SetLabel);
  t.Add("Load", &ConsoleProbe::Load);
  t.Add("Pause", &ConsoleProbe::Pause);
  t.Add("Scale", &ConsoleProbe::Scale);
  t.Add("CountLater", &ConsoleProbe::CountLater);
  t.Add("Roll", &ConsoleProbe::Roll);
  t.Add("Stamp", &ConsoleProbe::Stamp);
}

void ConsoleProbe::Count() {
  AddToStoredInt(engine().store(), "ProbeCount", 1);
}
void ConsoleProbe::SetLabel(std::string text) {
  if (label) label->text = std::move(text);
}
void ConsoleProbe::Load(std::string scene) { engine().LoadScene(scene); }
// Resuming sets 1 and not the earlier scale: after Scale(0.5), a pause and a resume leave 1.
void ConsoleProbe::Pause(bool paused) { engine().time().SetTimeScale(paused ? 0.0f : 1.0f); }
void ConsoleProbe::Scale(float scale) { engine().time().SetTimeScale(scale); }
void ConsoleProbe::CountLater(float seconds) { Invoke("Count", seconds); }
// Range leaves out its upper end, so faces + 1 lets the highest face come up: Roll(6) asks for 1
// to 7 and gets 1 to 6.
void ConsoleProbe::Roll(int faces) { engine().store().SetInt("ProbeRoll", engine().random().Range(1, faces + 1)); }
void ConsoleProbe::Stamp() { engine().store().SetString("ProbeTime", engine().clock().Now().ToIso8601(7)); }

namespace {

Button* MakeButton(Engine& e, const char* name, GameObject* target, const char* op, OpArg arg = {}) {
  auto* b = e.CreateObject(name)->AddComponent<Button>();
  b->onClick.emplace_back(target, "ConsoleProbe", op, std::move(arg));
  return b;
}

// The console's own scene: a sound bank with background music, a label, buttons in each state.
void BuildConsoleTest(Engine& e, std::string_view next) {
  // A sound manager that is already there is kept, so entering the other scene adds no second bank
  // or music.
  if (!SoundManager2::instance) {
    GameObject* bank = e.CreateObject("SoundBank");
    bank->AddComponent<AudioSource>();
    auto* sm = bank->AddComponent<SoundManager2>();
    sm->ButtonClick = MakeClip("ButtonClick", 0.1f);
    sm->Coin = MakeClip("Coin", 0.3f);
    GameObject* bg = e.CreateObject("BG", &bank->transform);
    auto* music = bg->AddComponent<AudioSource>();
    music->clip = MakeClip("Music", 30.0f);
    music->loop = true;
    music->playOnAwake = true;
    sm->BG = bg;
  }
  GameObject* probeObject = e.CreateObject("Probe");
  auto* probe = probeObject->AddComponent<ConsoleProbe>();
  auto* label = e.CreateObject("Label")->AddComponent<Text>();
  label->text = "Stuntway";
  probe->label = label;
  MakeButton(e, "CountButton", probeObject, "Count");
  MakeButton(e, "NextButton", probeObject, "Load", std::string(next));
  // This button and the hidden one both carry Count, so a press that got through would show as a
  // raised "ProbeCount".
  MakeButton(e, "LockedButton", probeObject, "Count")->interactable = false;
  MakeButton(e, "HiddenButton", probeObject, "Count")->gameObject().SetActive(false);
}

}  // namespace

void RegisterConsoleTestScenes(Engine& engine) {
  engine.RegisterScene(std::string(SceneNames::ConsoleTest),
                       [](Engine& e) { BuildConsoleTest(e, SceneNames::ConsoleTest2); });
  engine.RegisterScene(std::string(SceneNames::ConsoleTest2),
                       [](Engine& e) { BuildConsoleTest(e, SceneNames::ConsoleTest); });
}

}  // namespace sw
