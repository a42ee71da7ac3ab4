#include "startup/SelectLangauge.h"

#include "core/SaveKeys.h"
#include "platform/store/SaveStore.h"

namespace sw {

void SelectLangauge::Select(int Num) {
  if (Num < 1 || Num > kLanguageCount) return;
  SaveStore& store = engine().store();
  store.SetInt(keys::Langauge, Num);
  // The pointer follows what the store now holds; it was just written, so it is in range, and an
  // empty button slot leaves the pointer where it is.
  const int stored = store.GetInt(keys::Langauge);
  if (stored >= 1 && stored <= kLanguageCount) {
    GameObject* button = SelectBtn[static_cast<size_t>(stored - 1)];
    if (Point && button) Point->transform.SetPosition(button->transform.position());
  }
  const SelectLangaugeTexts& texts = selectLangaugeTexts[static_cast<size_t>(Num - 1)];
  if (SelLangauge) SelLangauge->text = std::string(texts.heading);
  if (NextLC) NextLC->text = std::string(texts.nextLabel);
}

void SelectLangauge::OnCloned(const CloneMap& map) {
  for (GameObject*& button : SelectBtn)
    if (button) button = map.Map(button);
  if (Point) Point = map.Map(Point);
  if (SelLangauge) SelLangauge = map.Map(SelLangauge);
  if (NextLC) NextLC = map.Map(NextLC);
}

}  // namespace sw
