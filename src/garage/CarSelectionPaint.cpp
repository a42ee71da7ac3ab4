// The paint shop: a tapped swatch previews its palette colour on the shown vehicle; a bought
// colour stores its swatch's colour as the vehicle's paint, which the level paints too.
#include <algorithm>
#include <array>
#include <charconv>

#include "core/SaveKeys.h"
#include "core/SoundManager2.h"
#include "garage/CarSelection.h"
#include "level/OnOffCar.h"
#include "platform/store/SaveStore.h"

namespace sw {

namespace {

// Indexed by colour number minus one, so "1" is the first entry. Reordering entries changes what
// each swatch previews. A row left out would still compile and leave the last colours all zero.
constexpr std::array<Color, CarSelection::kColours> kHillPalette{{
    {0.047f, 0.4745f, 0.6941f, 1}, {0.3843f, 0.3568f, 0.298f, 1}, {0.3176f, 0.5254f, 0.5882f, 1},
    {0.4431f, 0.0156f, 0.0156f, 1}, {0.3372f, 0.4549f, 0.3647f, 1}, {0.4549f, 0.3607f, 0.5058f, 1},
    {1, 1, 1, 1}, {0.0901f, 0.0901f, 0.0901f, 1}, {0.6745f, 0.6823f, 0.1176f, 1},
    {0, 0.9921f, 0.9568f, 1}, {0.9254f, 0.596f, 0.1333f, 1}, {0.4823f, 0.4823f, 0.4823f, 1},
}};

// Sports cars and sedans.
constexpr std::array<Color, CarSelection::kColours> kRoadPalette{{
    {1, 0.6588f, 0, 1}, {0.9921f, 0, 0, 1}, {0.9921f, 0.4666f, 0, 1},
    {0, 0.9921f, 0.0705f, 1}, {0, 0.1647f, 0.9921f, 1}, {0.9921f, 0, 0.9803f, 1},
    {1, 1, 1, 1}, {0.0901f, 0.0901f, 0.0901f, 1}, {0.5058f, 0, 0.9803f, 1},
    {0, 0.9921f, 0.9568f, 1}, {0.2313f, 0.3098f, 0.4549f, 1}, {0.2901f, 0.1098f, 0.1137f, 1},
}};

// "1" to "12"; 0 for any other name.
int ColourNumber(const std::string& name) {
  // The whole name has to be digits. "12" gives 12, while "" fails to parse, "3a" stops before the
  // end and "13" is out of range, so those three give 0.
  int k = 0;
  const char* end = name.data() + name.size();
  auto [at, ec] = std::from_chars(name.data(), end, k);
  if (ec != std::errc() || at != end || k < 1 || k > CarSelection::kColours) return 0;
  return k;
}

}  // namespace

// Clamping keeps the index inside the array whatever the caller passes: colour 0 gives entry 0 and
// colour 40 gives entry 11. Categories 2 and 3 share the road palette.
Color CarSelection::PaletteColour(int category, int colour) {
  const auto& palette = category == 1 ? kHillPalette : kRoadPalette;
  return palette[static_cast<size_t>(std::clamp(colour, 1, kColours) - 1)];
}

const std::vector<GameObject*>& CarSelection::LocksOf(int category) const {
  return category == 1 ? Cars1Locks : category == 2 ? Cars2Locks : Cars3Locks;
}

GameObject* CarSelection::PriceButtonOf(int category) const {
  return category == 1 ? PriceBtn : category == 2 ? PriceBtn2 : PriceBtn3;
}

// The lock is a child of its swatch, so the swatch's Image is found through the lock's parent.
// Colour k uses lock k - 1. Alpha is forced to 1, because only red, green and blue are stored.
Color CarSelection::SwatchColour(int category, int colour) const {
  const std::vector<GameObject*>& locks = LocksOf(category);
  const size_t i = static_cast<size_t>(colour - 1);
  if (colour >= 1 && i < locks.size() && locks[i])
    if (Transform* parent = locks[i]->transform.parent())
      if (const Image* swatch = parent->gameObject().GetComponent<Image>()) return Color{swatch->color.r, swatch->color.g, swatch->color.b, 1};
  // A panel without that swatch still stores a colour the player has seen.
  return PaletteColour(category, colour);
}

namespace {

// The three components are written together. CheckColorFuncMain takes the presence of the 'R' key
// as proof that the other two exist.
void StorePaint(SaveStore& store, int category, int32_t number, const Color& paint) {
  store.SetFloat(keys::CarColorComponent(category, number, 'R'), paint.r);
  store.SetFloat(keys::CarColorComponent(category, number, 'G'), paint.g);
  store.SetFloat(keys::CarColorComponent(category, number, 'B'), paint.b);
}

}  // namespace

// Previews the colour in either case, but stores it as the paint only when it is already bought.
// An unbought one just brings up the price button, and the saved paint stays as it was, so
// CheckColorFuncMain can undo the preview.
void CarSelection::ColorBtn(const std::string& Btn) {
  Click();
  const int k = ColourNumber(Btn);
  if (k == 0) return;
  SaveStore& store = engine().store();
  // ColorBuy takes no argument. It reads the tapped colour back from here.
  store.SetInt(keys::ColorCount, k);
  const int category = ShownCategory();
  const int32_t n = ShownNumber();
  if (GameObject* model = ModelOf(category, n)) OnOffCar::Paint(*model, PaletteColour(category, k));
  if (store.GetInt(keys::CarColorBought(category, n, k)) == 1) {
    SetShown(PriceButtonOf(category), false);
    StorePaint(store, category, n, SwatchColour(category, k));
  } else {
    SetShown(PriceButtonOf(category), true);
  }
}

void CarSelection::ColorBuy() {
  SaveStore& store = engine().store();
  // "ColorCount" picks the colour bought: one outside 1..12 (never tapped, or edited) buys nothing.
  const int32_t k = store.GetInt(keys::ColorCount);
  if (k < 1 || k > kColours) return;
  if (store.GetInt(keys::totalCoins) <= kColourPrice) return;
  const int category = ShownCategory();
  const int32_t n = ShownNumber();
  store.SetInt(keys::CarColorBought(category, n, k), 1);
  AddCoins(-kColourPrice);
  PlayOnBank(&SoundManager2::Coin);
  SetShown(PriceButtonOf(category), false);
  StorePaint(store, category, n, SwatchColour(category, k));
  // Marks this hill car as no longer in factory paint. CheckColorFuncMain asks this flag rather
  // than the bought records, since hill cars can share those records.
  if (category == 1) store.SetInt(keys::DefaultValue(n), 1);
}

// Lock k - 1 belongs to colour k, and the loop stops at the shorter of the two counts. A lock goes
// away only when the bought record is exactly 1.
void CarSelection::CheckColorFunction() {
  const SaveStore& store = engine().store();
  const int category = ShownCategory();
  const int32_t n = ShownNumber();
  const std::vector<GameObject*>& locks = LocksOf(category);
  for (int k = 1; k <= kColours && static_cast<size_t>(k) <= locks.size(); ++k)
    SetShown(locks[static_cast<size_t>(k - 1)], store.GetInt(keys::CarColorBought(category, n, k)) != 1);
}

// Works in two steps: factory paint first, then the stored paint over it. A hill car can pass
// through both when a shared record reads bought while its own DefaultValue is still 0.
void CarSelection::CheckColorFuncMain() {
  const SaveStore& store = engine().store();
  const int category = ShownCategory();
  const int32_t n = ShownNumber();
  GameObject* model = ModelOf(category, n);
  bool bought = false;
  for (int k = 1; k <= kColours; ++k) bought = bought || store.GetInt(keys::CarColorBought(category, n, k)) == 1;
  const bool factory = category == 1 ? store.GetInt(keys::DefaultValue(n)) == 0 : !bought;
  if (factory && model) {
    // The factory colours are optional per vehicle. A missing entry leaves the model's colour
    // alone.
    const std::vector<std::optional<Color>>& paints =
        category == 1 ? FactoryColor : category == 2 ? FactoryColor2 : FactoryColor3;
    if (static_cast<size_t>(n) <= paints.size() && paints[static_cast<size_t>(n - 1)])
      OnOffCar::Paint(*model, *paints[static_cast<size_t>(n - 1)]);
  }
  if (!bought) return;
  SetShown(PriceButtonOf(category), false);
  // A colour record shared with another hill car (CarColor1111 is colour 11 of car 2 and colour 1
  // of car 12) can read bought before this car ever stored a paint: it keeps its colour then,
  // rather than turning black.
  if (model && store.HasKey(keys::CarColorComponent(category, n, 'R')))
    OnOffCar::Paint(*model, Color{store.GetFloat(keys::CarColorComponent(category, n, 'R')),
                                  store.GetFloat(keys::CarColorComponent(category, n, 'G')),
                                  store.GetFloat(keys::CarColorComponent(category, n, 'B')), 1});
}

}  // namespace sw
