// Every interface text of the four scenes in each of the fifteen languages, as the game builds the
// scenes (headless, the stored "Langauge" set first) and lays them out on the 1280x720 canvas with
// the real fonts: each text the localiser, the language screen or the tips write is the table's
// entry byte for byte, has a glyph for every character, lies within its rect once shrunk to fit,
// and in Arabic and Urdu runs from right to left. Hidden panels are shown for the layout, so every
// text has its rect.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "levelselect/InfoBgAllData.h"
#include "platform/physics/Physics.h"
#include "platform/scene/EngineFixture.h"
#include "platform/text/TextShaper.h"
#include "platform/text/Utf8.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "scenes/Scenes.h"
#include "startup/Langauge.h"
#include "startup/LoadingPage.h"
#include "startup/SelectLangauge.h"
#include "startup/Tips.h"

namespace sw {
namespace {

const GameContent& Content() {
  static const std::optional<GameContent> content = [] {
    std::string error;
    auto c = LoadGameContent(error);
    EXPECT_TRUE(c) << error;
    return c;
  }();
  return *content;
}

// One set of fonts for the whole run: the fonts, the atlas and the shaper the renderer makes.
struct Shaping {
  FontLibrary fonts;
  GlyphAtlas atlas{fonts};
  TextShaper shaper{fonts, atlas};
};
Shaping& Shared() {
  static Shaping shaping;
  return shaping;
}

constexpr int kArabic = 2, kUrdu = 14;
constexpr int kGiftPriceLongest = 1999;  // the longest gift sentence's figure
constexpr float kTolerance = 1;          // pixels over the rect that no one sees

// A text to check: what it must show now, and every text it can show in this language (its
// rect is the same for all), each laid out there.
struct Checked {
  std::string what;
  const Text* text = nullptr;
  std::optional<std::string> now;
  std::vector<std::string> shown;
};

bool IsArabicScript(uint32_t c) {
  return (c >= 0x600 && c <= 0x6FF) || (c >= 0x750 && c <= 0x77F) || (c >= 0xFB50 && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF);
}

using Collector = std::function<std::vector<Checked>(Engine&, int language)>;

void AddSlots(std::vector<Checked>& out, Engine& e, int language, std::initializer_list<SlotScope> scopes) {
  Langauge* lang = Langauge::instance;
  EXPECT_TRUE(lang);
  if (!lang) return;
  const int quality = e.store().GetInt(keys::Quality);
  const int giftPrice = e.store().GetInt(keys::GiftPrice);
  for (int i = 0; i < kSlotCount; ++i) {
    const auto slot = static_cast<Slot>(i);
    const SlotInfo& info = GetSlotInfo(slot);
    if (std::find(scopes.begin(), scopes.end(), info.scope) == scopes.end()) continue;
    const Text* text = lang->Field(slot);
    if (!text) continue;  // a slot the scene does not show
    Checked c{std::string(info.name), text, SlotText(language, slot, quality, giftPrice), {}};
    if (slot == Slot::High) {
      for (int q = 1; q <= 3; ++q) c.shown.push_back(SlotText(language, slot, q, giftPrice));
    } else if (slot == Slot::YouHaveEarnedGift) {
      c.shown = {*c.now, GiftSentence(language, kGiftPriceLongest)};
    } else {
      c.shown = {*c.now};
    }
    out.push_back(std::move(c));
  }
}

const Text* TextNamed(Engine& e, const std::string& name) {
  GameObject* go = e.FindIncludingInactive(name);
  EXPECT_TRUE(go) << name;
  const Text* text = go ? go->GetComponent<Text>() : nullptr;
  EXPECT_TRUE(text) << name;
  return text;
}

// A label that copies a slot's word.
void AddCopy(std::vector<Checked>& out, Engine& e, const char* name, int language, Slot slot) {
  const std::string word(FixedText(language, slot));
  out.push_back({name, TextNamed(e, name), word, {word}});
}

// The steering chooser's line under the picture names the stored layout (none stored: A).
void AddChooserLine(std::vector<Checked>& out, Engine& e, int language) {
  Checked c{"StearingTextABCD", TextNamed(e, "StearingTextABCD"), std::string(FixedText(language, Slot::InStreaingTypeA)), {}};
  for (Slot s : {Slot::InStreaingTypeA, Slot::InStreaingTypeB, Slot::InStreaingTypeC, Slot::InStreaingTypeD})
    c.shown.emplace_back(FixedText(language, s));
  out.push_back(std::move(c));
}

std::vector<std::string> EveryTip(int language) {
  std::vector<std::string> tips;
  for (int tip = 1; tip <= 15; ++tip) tips.emplace_back(TipText(tip, language));
  return tips;
}

struct SceneCase {
  std::string_view scene;
  Collector collect;
  // The component whose Tips(Num) writes the scene's tip, if it has one.
  std::function<Component*(Engine&)> tips;
};

std::vector<SceneCase> Scenes() {
  return {
      {SceneNames::Loading,
       [](Engine& e, int language) {
         std::vector<Checked> out;
         const SelectLangaugeTexts& texts = SelectLangaugeTextsOf(language);
         out.push_back({"SelLangauge", TextNamed(e, "SelLangauge"), std::string(texts.heading), {std::string(texts.heading)}});
         out.push_back({"NextLC", TextNamed(e, "NextLC"), std::string(texts.nextLabel), {std::string(texts.nextLabel)}});
         for (int k = 1; k <= kLanguageCount; ++k) {
           const std::string name = "SelectBtn" + std::to_string(k) + "Label";
           const std::string own(LanguageName(k));
           out.push_back({name, TextNamed(e, name), own, {own}});
         }
         // Written when the page opens: every tip can come.
         out.push_back({"TipsTxt", TextNamed(e, "TipsTxt"), std::nullopt, EveryTip(language)});
         return out;
       },
       [](Engine& e) -> Component* {
         std::vector<Component*> pages;
         e.FindComponentsByClass("LoadingPage", pages);
         return pages.empty() ? nullptr : pages.front();
       }},
      {SceneNames::Upgrade,
       [](Engine& e, int language) {
         std::vector<Checked> out;
         AddSlots(out, e, language, {SlotScope::Garage, SlotScope::SettingsPanel});
         AddCopy(out, e, "TryBuyBtnLabel", language, Slot::Buy);
         AddCopy(out, e, "AcceptbtnLabel", language, Slot::OK);
         AddChooserLine(out, e, language);
         return out;
       },
       nullptr},
      {SceneNames::LevelSelection,
       [](Engine& e, int language) {
         std::vector<Checked> out;
         AddSlots(out, e, language, {SlotScope::LevelMap});
         const std::string tip(TipText(e.store().GetInt(keys::TipsCount), language));
         out.push_back({"TipsTxt", TextNamed(e, "TipsTxt"), tip, EveryTip(language)});
         return out;
       },
       [](Engine&) -> Component* { return InfoBgAllData::instance; }},
      {SceneNames::InGame,
       [](Engine& e, int language) {
         std::vector<Checked> out;
         AddSlots(out, e, language, {SlotScope::SettingsPanel, SlotScope::InLevel});
         AddChooserLine(out, e, language);
         return out;
       },
       nullptr},
  };
}

// Shows `text` and its ancestors at full size, as its panel shows it when open.
void ShowWithAncestors(const Text& text) {
  for (Transform* t = &const_cast<Text&>(text).transform(); t; t = t->parent()) {
    GameObject& go = t->gameObject();
    if (!go.activeSelf()) go.SetActive(true);
  }
}
void AtFullSize(const Text& text) {
  for (Transform* t = &const_cast<Text&>(text).transform(); t; t = t->parent()) {
    Tween::Stop(t->gameObject());
    t->localScale = Vec3::One();
  }
  const_cast<Text&>(text).SetEnabled(true);
}

// Everything wrong with `words` laid out as `text` in `rect`; empty when nothing is.
std::string Problems(const Text& text, const CanvasItem& item, std::string_view words, int language) {
  TextShaper& shaper = Shared().shaper;
  const auto layout = shaper.Layout(words, TextStyleFor(text, item.rect.w, item.rect.h, item.scale));
  std::string problems;
  auto add = [&](const std::string& p) { problems += (problems.empty() ? "" : "; ") + p; };
  if (layout->missingGlyphs > 0) add(std::to_string(layout->missingGlyphs) + " characters without a glyph");
  if (layout->invalidUtf8) add("bytes that are not UTF-8");
  if (layout->width > item.rect.w + kTolerance)
    add("width " + std::to_string(layout->width) + " in " + std::to_string(item.rect.w));
  // What is drawn stays in the rect: the outlines, and the glyph bitmaps to a pixel more.
  if (layout->inkTop < -kTolerance || layout->inkBottom > item.rect.h + kTolerance)
    add("drawn from " + std::to_string(layout->inkTop) + " to " + std::to_string(layout->inkBottom) + " in " +
        std::to_string(item.rect.h) + " high");
  for (const PositionedGlyph& g : layout->glyphs)
    if (g.page >= 0 && (g.x < -2 * kTolerance || g.x + g.w > item.rect.w + 2 * kTolerance ||
                        g.y < -2 * kTolerance || g.y + g.h > item.rect.h + 2 * kTolerance)) {
      add("a glyph drawn outside the rect");
      break;
    }
  if (language == kArabic || language == kUrdu) {
    std::vector<uint32_t> cps, offsets;
    DecodeUtf8(words, cps, offsets);
    std::map<uint32_t, uint32_t> byOffset;
    for (size_t i = 0; i < cps.size(); ++i) byOffset[offsets[i]] = cps[i];
    for (const TextLine& line : layout->lines) {
      const PositionedGlyph *first = nullptr, *last = nullptr;
      bool arabic = false;
      for (uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
        const PositionedGlyph& glyph = layout->glyphs[g];
        const bool letter = IsArabicScript(byOffset[glyph.cluster]);
        arabic = arabic || letter;
        if (letter && !glyph.rightToLeft) add("an Arabic-script letter shaped left to right");
        if (!first || glyph.cluster < first->cluster) first = &glyph;
        if (!last || glyph.cluster > last->cluster) last = &glyph;
      }
      if (!arabic) continue;
      if (!line.rightToLeft) add("a line of Arabic script set left to right");
      // The line reads from its right end: its first character lies right of its last.
      if (first && last && first != last && first->penX < last->penX) add("the first character is left of the last");
    }
  }
  return problems;
}

TEST(LanguagesLayout, EveryTextOfEverySceneInEveryLanguageIsTheTablesAndFitsItsRect) {
  ASSERT_TRUE(Shared().fonts.error().empty()) << Shared().fonts.error();
  for (const SceneCase& scene : Scenes()) {
    SCOPED_TRACE(scene.scene);
    // One engine a scene, the scene built again for each language.
    test::TestEngine e;
    e->AdoptFixedStepSystem(std::make_unique<PhysicsWorld>(*e));
    RegisterScenes(*e, Content());
    for (int language = 1; language <= kLanguageCount; ++language) {
      SCOPED_TRACE("language " + std::to_string(language));
      e->store().SetInt(keys::Langauge, language);
      std::vector<std::string> errors;
      ASSERT_TRUE(e->LoadSceneNow(scene.scene, &errors)) << (errors.empty() ? "" : errors[0]);
      e.Frames(2);
      std::vector<Checked> checked = scene.collect(*e, language);
      ASSERT_FALSE(checked.empty());
      for (const Checked& c : checked) {
        ASSERT_TRUE(c.text) << c.what;
        if (c.now) EXPECT_EQ(c.text->text, *c.now) << c.what;
      }

      // Every checked text shown at full size, and the canvas laid out once.
      for (const Checked& c : checked) ShowWithAncestors(*c.text);
      for (const Checked& c : checked) AtFullSize(*c.text);
      Canvas canvas;
      canvas.Layout(*e, static_cast<int>(Canvas::kReferenceWidth), static_cast<int>(Canvas::kReferenceHeight));
      std::map<const Component*, const CanvasItem*> items;
      for (const CanvasItem& item : canvas.items()) items[item.widget] = &item;
      for (const Checked& c : checked) {
        const auto it = items.find(c.text);
        ASSERT_NE(it, items.end()) << c.what << " is not laid out";
        for (const std::string& words : c.shown) {
          const std::string problems = Problems(*c.text, *it->second, words, language);
          EXPECT_TRUE(problems.empty()) << c.what << " \"" << words << "\": " << problems;
        }
      }

      // The tips as the scene's own component writes them.
      if (scene.tips) {
        Component* tips = scene.tips(*e);
        ASSERT_TRUE(tips);
        const Checked& box = checked.back();
        for (int tip = 1; tip <= 15; ++tip) {
          ASSERT_TRUE(tips->CallOperation("Tips", OpArg(tip)));
          EXPECT_EQ(box.text->text, TipText(tip, language)) << "tip " << tip;
        }
      }
    }
  }
}

}  // namespace
}  // namespace sw
