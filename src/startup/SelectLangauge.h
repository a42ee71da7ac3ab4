// The first-launch language screen: one button per interface language. Pressing one stores the
// language at once, puts the pointer on that button and rewrites the screen's heading and its
// continue label in the chosen language, so the player sees the choice take effect before going
// on. Continuing is the loading flow's ("Run"); the choice itself lives in the store.
#pragma once

#include <array>
#include <string_view>

#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"
#include "startup/LocalisationTable.h"

namespace sw {

struct SelectLangaugeTexts {
  std::string_view heading;   // SelLangauge
  std::string_view nextLabel;  // NextLC
};

// The heading and continue label of languages 1 to 15 at 0 to 14, kept as the players know them
// (spellings included).
inline constexpr std::array<SelectLangaugeTexts, kLanguageCount> selectLangaugeTexts{{
    {"SELECT YOUR LANGAUGE", "NEXT"},  // 1 English
    {"ختر لغتك", "التالى"},  // 2 Arabic
    {"আপনার ভাষা নির্বাচন করুন", "পরবর্তী"},  // 3 Bengali
    {"选择你的语言", "下一个"},  // 4 Chinese
    {"choisissez votre langue", "SUIVANTE"},  // 5 French
    {"Wähle deine Sprache", "NÄCHSTER"},  // 6 German
    {"अपनी भाषा का चयन करें", "आगे"},  // 7 Hindi
    {"Pilih bahasamu", "LANJUT"},  // 8 Indonesian
    {"seleziona la tua lingua", "IL PROSSIMO"},  // 9 Italian
    {"言語を選択", "次"},  // 10 Japanese
    {"selecione sua lingua", "PRÓXIMA"},  // 11 Portuguese
    {"Выберите свой язык", "СЛЕДУЮЩИЙ"},  // 12 Russian
    {"Dilinizi seçiniz", "SONRAKİ"},  // 13 Turkish
    {"اپنی زبان منتخب کریں", "اگلے"},  // 14 Urdu
    {"chọn ngôn ngữ của bạn", "KẾ TIẾP"},  // 15 Vietnamese
}};

// The texts the screen shows for a stored "Langauge" value. Only 1 to 15 are languages here; any
// other value (nothing stored yet, a damaged save) shows English, the language a first launch
// stores, rather than indexing past the table.
constexpr const SelectLangaugeTexts& SelectLangaugeTextsOf(int stored) {
  return selectLangaugeTexts[stored >= 1 && stored <= kLanguageCount ? static_cast<size_t>(stored - 1) : 0];
}

class SelectLangauge : public Component {
  SW_COMPONENT(SelectLangauge)
 public:
  std::array<GameObject*, kLanguageCount> SelectBtn{};  // element k - 1: the button of language k
  GameObject* Point = nullptr;                          // put on the chosen button
  Text* SelLangauge = nullptr;                          // the heading
  Text* NextLC = nullptr;                               // the continue button's label

  static void DeclareOperations(OperationTable<SelectLangauge>& t) { t.Add("Select", &SelectLangauge::Select); }

  // Language Num (1 to 15): stored, pointed at and shown. Any other number changes nothing.
  void Select(int Num);

  void OnCloned(const CloneMap& map) override;
};

}  // namespace sw
