#include "scenes/SoundBank.h"

#include <array>
#include <map>
#include <string>

#include "core/ClipBank.h"
#include "platform/audio/Audio.h"

namespace sw {

namespace {

struct BankSlot {
  const char* name;
  ClipRef SoundManager2::*field;  // null: the music of BG
};

// In the order they are made over frames: the click is the first sound a player can ask for,
// then the music the loading page and the garage open with.
constexpr std::array<BankSlot, 9> kSlots{{
    {"ButtonClick", &SoundManager2::ButtonClick},
    {"Music", nullptr},
    {"Coin", &SoundManager2::Coin},
    {"Complete", &SoundManager2::Complete},
    {"Flash", &SoundManager2::Flash},
    {"Blast", &SoundManager2::Blast},
    {"Star", &SoundManager2::Star},
    {"TikCoin", &SoundManager2::TikCoin},
    {"Zup", &SoundManager2::Zup},
}};

AudioSource* MusicSource(const SoundManager2& bank) { return bank.BG ? bank.BG->GetComponent<AudioSource>() : nullptr; }

ClipRef* Slot(SoundManager2& bank, const BankSlot& slot) {
  if (slot.field) return &(bank.*slot.field);
  AudioSource* music = MusicSource(bank);
  return music ? &music->clip : nullptr;
}

// Makes the first clip the bank lacks; false when it lacks none.
bool FillOne(SoundManager2& bank) {
  for (const BankSlot& slot : kSlots) {
    ClipRef* target = Slot(bank, slot);
    if (target && !*target) {
      *target = SharedClip(slot.name);
      return true;
    }
  }
  return false;
}

}  // namespace

// Makes the bank's clips one a frame, then goes.
class SoundBankFill : public Component {
  SW_COMPONENT(SoundBankFill)
 public:
  void Update() override {
    auto* bank = GetComponent<SoundManager2>();
    if (!bank || !FillOne(*bank)) engine().Destroy(this);
  }
};

const ClipRef& SharedClip(std::string_view name) {
  static std::map<std::string, ClipRef, std::less<>> made;
  auto it = made.find(name);
  if (it == made.end()) it = made.emplace(std::string(name), SynthesiseClip(name)).first;
  return it->second;
}

SoundManager2& EnsureSoundBank(Engine& e, ClipTiming timing) {
  SoundManager2* bank = SoundManager2::instance;
  if (!bank) {
    GameObject* object = e.CreateObject("SoundManager2");
    object->AddComponent<AudioSource>();
    bank = object->AddComponent<SoundManager2>();
    // The garage's music waits switched off; the garage switches it on, the driving scene off.
    GameObject* bg = e.CreateObject("BG", &object->transform);
    auto* music = bg->AddComponent<AudioSource>();
    music->loop = true;
    music->playOnAwake = true;
    bg->SetActive(false);
    bank->BG = bg;
    if (timing == ClipTiming::OverFrames) object->AddComponent<SoundBankFill>();
  }
  if (timing == ClipTiming::Now)
    while (FillOne(*bank)) {
    }
  return *bank;
}

}  // namespace sw
