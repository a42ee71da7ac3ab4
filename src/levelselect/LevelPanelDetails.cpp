/*
 * Each frame, copies the selected level's name, picture and number to the panel and loading cover
 * when the selection changes, and refreshes the dash, stars and spinner from the widgets' current
 * state.
 */
#include "levelselect/LevelPanelDetails.h"

#include "levelselect/LevelSelection.h"

namespace sw {

void LevelPanelDetails::Update() {
  if (map && map->LevelNumber != shown_) {
    shown_ = map->LevelNumber;
    // A level past the last button uses the last button's entry; a missing name shows blank, while
    // a missing picture leaves the previous one.
    const auto at = static_cast<size_t>(map->InRange(shown_));
    const std::string name = at < names.size() ? names[at] : std::string();
    if (courseName) courseName->text = name;
    if (loadingName) loadingName->text = name;
    if (loadingNumber) loadingNumber->text = std::to_string(static_cast<int64_t>(at) + 1);
    if (loadingPicture && at < pictures.size()) loadingPicture->picture = pictures[at];
  }
  if (noTime && yourTime && noTime->activeSelf() != yourTime->text.empty()) noTime->SetActive(yourTime->text.empty());
  const float fill = starFill ? starFill->fillAmount : 0;
  const float marks[3] = {0.3f, 0.7f, 1.0f};
  // The small tolerance absorbs float rounding: a fill of 0.7 lights two stars.
  for (size_t k = 0; k < stars.size(); ++k)
    if (stars[k]) stars[k]->color = fill >= marks[k] - 1e-3f ? lit : unlit;
  if (spinner && spinner->activeInHierarchy()) {
    Transform& t = spinner->transform;
    // Clockwise as seen is a negative turn about z.
    t.SetLocalEulerAngles({0, 0, t.localEulerAngles().z - spinnerSpeed * engine().time().unscaledDeltaTime()});
  }
}

}  // namespace sw
