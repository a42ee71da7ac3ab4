// The chosen vehicle in a level and its wheels in the level and the garage: the model and its
// category's container switched on, the stored paint on the built vehicle's paint slot, the
// display scale, and the four wheels of the car on display.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "level/CarTiersOn.h"
#include "level/OnOffCar.h"
#include "level/UIData.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/EngineFixture.h"
#include "support/TestContent.h"
#include "vehicle/ModelPart.h"
#include "vehicle/VehicleBuilder.h"

namespace sw {
namespace {

// Index 0 stands for category 1, so indices here run one below the category numbers used in keys
// and cases. The sum is 35 models, and at four wheels each the scene holds 140 wheel renderers,
// the total one case expects when nothing is switched off.
constexpr std::array<int, 3> kSizes{15, 10, 10};

// A scene of every model (inactive) in its container, and four wheels per model, each a mesh
// renderer, enabled or not as `wheelsOn` says.
struct Showroom {
  test::TestEngine e;
  std::array<std::vector<GameObject*>, 3> models;
  std::array<GameObject*, 3> containers{};
  // The positions follow the order front left, front right, rear left, rear right used for the
  // slots below, and the element index matches the model index. Wheels are created as separate
  // objects rather than children of their model, so switching a model on says nothing about its
  // wheels.
  std::array<std::array<std::vector<GameObject*>, 4>, 3> wheels;  // [category][position][element]
  GameObject* showcase = nullptr;
  OnOffCar* cars = nullptr;
  CarTiersOn* tiers = nullptr;

  Showroom(std::string_view scene, bool wheelsOn, bool showcaseUp) {
    // The builder captures this and fills the pointers above when Load loads the scene. Until then
    // they are null, and the Showroom must stay at the same address between construction and Load.
    e->RegisterScene(std::string(scene), [this, wheelsOn, showcaseUp](Engine& en) {
      auto* hud = en.CreateObject("UIData")->AddComponent<UIData>();
      showcase = en.CreateObject("LCcars");
      showcase->SetActive(showcaseUp);
      hud->LCcars = showcase;
      cars = en.CreateObject("OnOffCar")->AddComponent<OnOffCar>();
      tiers = en.CreateObject("CarTiersOn")->AddComponent<CarTiersOn>();
      for (int c = 0; c < 3; ++c) {
        containers[c] = en.CreateObject("CARSOBJ" + std::to_string(c + 1));
        for (int n = 0; n < kSizes[c]; ++n) {
          GameObject* model = en.CreateObject("Car" + std::to_string(c + 1) + "_" + std::to_string(n + 1),
                                              &containers[c]->transform);
          model->SetActive(false);
          models[c].push_back(model);
          for (int w = 0; w < 4; ++w) {
            GameObject* wheel = en.CreateObject("Wheel" + std::to_string(w));
            wheel->AddComponent<MeshRenderer>()->SetEnabled(wheelsOn);
            wheels[c][w].push_back(wheel);
          }
        }
      }
      cars->Cars = models[0];
      cars->Cars2 = models[1];
      cars->Cars3 = models[2];
      cars->CARSOBJ1 = containers[0];
      cars->CARSOBJ2 = containers[1];
      cars->CARSOBJ3 = containers[2];
      CarTiersOn& t = *tiers;
      // Addresses of the twelve wheel lists, one row per category in number order (1 Jeep, 2
      // Sports, 3 Sedan) and one column per position. The loop below pairs them with the wheels by
      // index alone, so swapping a row or column would quietly give a car another car's wheels.
      std::array<std::array<std::vector<GameObject*>*, 4>, 3> slots{{
          {&t.JeepFL, &t.JeepFR, &t.JeepRL, &t.JeepRR},
          {&t.SportsFL, &t.SportsFR, &t.SportsRL, &t.SportsRR},
          {&t.SedanFL, &t.SedanFR, &t.SedanRL, &t.SedanRR},
      }};
      for (int c = 0; c < 3; ++c)
        for (int w = 0; w < 4; ++w) *slots[c][w] = wheels[c][w];
    });
  }
  bool Load() {
    const bool ok = e->LoadSceneNow(e->RegisteredScenes()[0]);
    e.Frames(2);  // Start, then CarTiersOn's Run 0.01 s later
    return ok;
  }
  // "category:element" of every model whose four wheels are all enabled, and the count of
  // enabled wheels.
  std::vector<std::string> ShownWheels(int& enabled) const {
    std::vector<std::string> shown;
    enabled = 0;
    for (int c = 0; c < 3; ++c)
      for (int n = 0; n < kSizes[c]; ++n) {
        int on = 0;
        // Counting wheel by wheel exposes a half-shown car: with three wheels on, it adds 3 to the
        // enabled total but is left out of the returned list. The label keeps the zero-based
        // element, so sports car 4 reads "2:3".
        for (int w = 0; w < 4; ++w) on += wheels[c][w][n]->GetComponent<MeshRenderer>()->enabled() ? 1 : 0;
        enabled += on;
        if (on == 4) shown.push_back(std::to_string(c + 1) + ":" + std::to_string(n));
      }
    return shown;
  }
  int Warnings() const {
    int n = 0;
    // The word is searched together with its quotation marks, so an event line that merely
    // mentions a warning in its text does not count.
    for (const std::string& line : e.events) n += line.find("\"warning\"") != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST(CarPresentationTest, TheChosenModelAndItsWheelsAreShown) {
  const struct {
    const char* name;
    std::string_view scene;
    bool wheelsOn, showcaseUp;
    // The selected and current numbers start at 1, while carSel starts at 0, so 4 there means car
    // 5. A carTy of 0 leaves the showcase keys unwritten. In the showcase case the level's model
    // still follows carType 1 and selection 2 (index 1), and only the wheels follow the showcase,
    // to "3:4".
    int32_t carType, selected, carTy, carSel, current;
    int modelCategory, model;  // the one model switched on (category 0: none checked)
    // An empty string skips the check for a single car. The level case that starts with every
    // wheel enabled needs that, because all 35 cars then count as shown.
    const char* wheels;        // "category:element" whose four wheels are on
    // The garage case starts with all 140 on and must end with 4, which proves the others are
    // switched off. The level cases that end with 4 start from none.
    int enabled;               // wheels enabled in all
    // Selection 40 in a category of 15 falls back to vehicle 1 and is reported twice in the event
    // log; an unknown category is accepted without a warning.
    int warnings;
  } cases[] = {
      {"sports car 4", SceneNames::InGame, false, false, 2, 4, 0, 0, 1, 2, 3, "2:3", 4, 0},
      {"the showcase up: sedan 5 from CarSel3 4", SceneNames::InGame, false, true, 1, 2, 3, 4, 1, 1, 1, "3:4", 4, 0},
      {"an unknown category counts as sedans", SceneNames::InGame, false, false, 5, 2, 0, 0, 1, 3, 1, "3:1", 4, 0},
      {"a selection past the category: vehicle 1", SceneNames::InGame, false, false, 1, 40, 0, 0, 1, 1, 0, "1:0", 4,
       2},
      {"the level never switches wheels off", SceneNames::InGame, true, false, 2, 4, 0, 0, 1, 2, 3, "", 140, 0},
      {"garage: exactly the current car's four, hill car 12 too", SceneNames::Upgrade, true, false, 1, 1, 0, 0, 12, 0,
       0, "1:11", 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The current vehicle is held in static state that outlives the engine of a case, so each case
    // starts from a reset and the test ends with one.
    GameEnums::ResetForLaunch();
    GameEnums::SetCurrentVehicle(c.carType >= 1 && c.carType <= 3 ? c.carType : 3, c.current);
    Showroom room(c.scene, c.wheelsOn, c.showcaseUp);
    SaveStore& st = room.e->store();
    st.SetInt(keys::CarType, c.carType);
    // A category outside 1 to 3 is read as sedans, so the selection has to be stored under
    // category 3 for the fallback to find it: carType 5 with selection 2 gives model index 1 of
    // category 3.
    st.SetInt(keys::CarSelected(c.carType >= 1 && c.carType <= 3 ? c.carType : 3), c.selected);
    if (c.carTy) {
      st.SetInt(keys::CarTy, c.carTy);
      st.SetInt(keys::CarSel(c.carTy), c.carSel);
    }
    ASSERT_TRUE(room.Load());
    if (c.modelCategory) {
      for (int cat = 1; cat <= 3; ++cat) {
        // The builder leaves all three containers on, so this also proves that the two not chosen
        // are switched off.
        EXPECT_EQ(room.containers[cat - 1]->activeSelf(), cat == c.modelCategory);
        for (int n = 0; n < kSizes[cat - 1]; ++n)
          EXPECT_EQ(room.models[cat - 1][n]->activeSelf(), cat == c.modelCategory && n == c.model)
              << cat << ":" << n;
      }
    }
    int enabled = 0;
    const std::vector<std::string> shown = room.ShownWheels(enabled);
    EXPECT_EQ(enabled, c.enabled);
    if (*c.wheels) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], c.wheels);
    }
    EXPECT_EQ(room.Warnings(), c.warnings);
  }
  GameEnums::ResetForLaunch();
}

TEST(CarPresentationTest, TheStoredPaintReachesTheBuiltVehiclesPaintSlot) {
  const struct {
    const char* name;
    std::vector<int> bought;
    bool drawn;  // the meshes were attached before the paint
    bool painted;
    bool paintStored = true;  // the vehicle's own R, G, B records exist
  } cases[] = {
      {"colours 2 and 7 bought", {2, 7}, true, true},
      {"colour 12 bought, meshes attached later", {12}, false, true},
      {"none bought: the model keeps its colour", {}, true, false},
      // A record another vehicle's key shares reads bought though this one never stored a paint.
      {"bought without a paint of its own: the model keeps its colour", {1}, true, false, false},
  };
  // Each channel has its own value, so a mix-up of the R, G and B records would show up in the
  // comparisons.
  const Color stored{0.1f, 0.6f, 0.9f, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameEnums::ResetForLaunch();
    GameEnums::SetCurrentVehicle(2, 4);
    test::TestEngine e;
    VehicleParts car;
    std::vector<std::string> errors;
    OnOffCar* cars = nullptr;
    e->RegisterScene("InGame", [&](Engine& en) {
      const VehicleSpec* entry = test::Content().vehicles.Find(2, 4);
      // A failed assertion here leaves only the builder function, not the test. The check on the
      // paint part after loading is what stops the case if no vehicle was built.
      ASSERT_NE(entry, nullptr);
      car = VehicleBuilder::Build(en, *entry, {}, errors);
      cars = en.CreateObject("OnOffCar")->AddComponent<OnOffCar>();
      // Element 3 is sports car 4, the vehicle that the stored selection names. The write goes
      // into an existing element, so the list must already hold at least four.
      cars->Cars2[3] = car.root;  // the one built vehicle, at its place
      cars->MainCarObj = car.mainBody ? &car.mainBody->gameObject() : nullptr;
    });
    SaveStore& st = e->store();
    st.SetInt(keys::CarType, 2);
    st.SetInt(keys::CarSelected(2), 4);
    for (int colour : c.bought) st.SetInt(keys::CarColorBought(2, 4, colour), 1);
    if (c.paintStored) {
      st.SetFloat(keys::CarColorComponent(2, 4, 'R'), stored.r);
      st.SetFloat(keys::CarColorComponent(2, 4, 'G'), stored.g);
      st.SetFloat(keys::CarColorComponent(2, 4, 'B'), stored.b);
    }
    ASSERT_TRUE(e->LoadSceneNow("InGame"));
    ASSERT_NE(car.paintPart, nullptr);
    auto* part = car.paintPart->GetComponent<ModelPart>();
    ASSERT_TRUE(part && part->paintSlot);
    // Taken after loading but before the first frame, when OnOffCar has not yet started, so it is
    // still the colour the vehicle was built with.
    const Color factory = part->color;
    MaterialPtr paint;
    // With no renderer attached, only the part's own colour can carry the paint, and it must still
    // be set for meshes that come later. With one attached, the material has to change as well.
    if (c.drawn) {
      paint = MakeMaterial(factory, "Paint");  // as the scene's meshes are attached when it is built
      car.paintPart->AddComponent<MeshRenderer>()->material = paint;
    }
    e.Frames(1);  // OnOffCar starts: the model on, painted and sized
    const Color want = c.painted ? stored : factory;
    EXPECT_FLOAT_EQ(part->color.r, want.r);
    EXPECT_FLOAT_EQ(part->color.g, want.g);
    EXPECT_FLOAT_EQ(part->color.b, want.b);
    EXPECT_FLOAT_EQ(part->color.a, 1);
    if (paint) {
      EXPECT_FLOAT_EQ(paint->color.b, want.b) << "the drawn material too";
    }
    EXPECT_FLOAT_EQ(car.mainBody->localScale.x, 1.15f) << "sports car 4's display scale";
  }
  GameEnums::ResetForLaunch();
}

TEST(CarPresentationTest, TheDisplayScaleTableIsTheCatalogues) {
  for (const VehicleSpec& v : test::Content().vehicles.all()) {
    SCOPED_TRACE(v.name);
    const std::optional<float> scale = OnOffCar::DisplayScale(v.category, v.number);
    // Hill cars from number 11 on have no table entry, and an empty result tells the caller to
    // leave the model's scale alone.
    if (v.category == 1 && v.number >= 11) {
      EXPECT_FALSE(scale.has_value()) << "left as it is";
      continue;
    }
    // The value is dereferenced next, which is undefined for an empty optional, so a missing entry
    // has to end the test here.
    ASSERT_TRUE(scale.has_value());
    EXPECT_FLOAT_EQ(*scale, v.displayScale);
  }
  EXPECT_FALSE(OnOffCar::DisplayScale(4, 1).has_value());
}

}  // namespace
}  // namespace sw
