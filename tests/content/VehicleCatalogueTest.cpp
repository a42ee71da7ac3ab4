// The shipped catalogue must match the garage's tables, and every kind of bad catalogue must stop
// with the file, the JSON path and the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "content/VehicleCatalogue.h"
#include "support/TestContent.h"

namespace sw {
namespace {

// --- a small valid catalogue, one line per vehicle so a case can edit exactly one ------------

constexpr const char* kModel =
    R"("model": {"bodyLength": 4, "bodyWidth": 1.8, "bodyHeight": 0.7, "groundClearance": 0.2, )"
    R"("cabinSize": [1.6, 0.6, 2], "cabinOffset": [0, 1.2, -0.2], "wheelWidth": 0.25, "frontAxleZ": 1.4, )"
    R"("rearAxleZ": -1.4, "track": 1.6, "bodyColor": [0.5, 0.1, 0], "trimColor": [0.1, 0.1, 0.1], )"
    R"("paintSlot": 1, "headlights": [[-0.6, 0.6, 2], [0.6, 0.6, 2]], )"
    R"("brakeLights": [[-0.6, 0.6, -2], [0.6, 0.6, -2]]})";

// Line k is $.vehicles[k]: hill cars 0-14, sports cars 15-24, sedans 25-34.
std::vector<std::string> MinimalLines() {
  // Builds the smallest catalogue that passes every check, so a case that edits one line breaks
  // one rule. Categories count from 1 and kCategorySize from 0, hence the `c - 1`. Lines are added
  // in category order, so sports car 6 is at 15 + 5 = 20.
  std::vector<std::string> lines;
  for (int c = 1; c <= 3; ++c) {
    for (int n = 1; n <= VehicleCatalogue::kCategorySize[c - 1]; ++n) {
      const std::string id = std::to_string(c) + "-" + std::to_string(n);
      // Prices start at 0 and rise by 100, as the loader wants the first vehicle of a category
      // free and each later one dearer: car 1-5 costs 400. The edits below search for these exact
      // fragments, so changing the spacing or the order of the fields breaks them.
      lines.push_back("{\"category\": " + std::to_string(c) + ", \"number\": " + std::to_string(n) +
                      ", \"name\": \"Car " + id + "\", \"price\": " + std::to_string((n - 1) * 100) +
                      ", \"displayScale\": 1, \"mass\": 400, " + kModel + "}");
    }
  }
  return lines;
}

// Two header lines come before the vehicles, so lines[k] is line k + 3 of the text; the malformed
// JSON case relies on this. The last vehicle gets no comma, and an empty list still gives a valid
// empty array.
std::string Join(const std::vector<std::string>& lines) {
  std::string text = "{\n\"vehicles\": [\n";
  for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() ? ",\n" : "\n");
  return text + "]}\n";
}

// Changes the first match in place. ASSERT leaves only this function, so after a failed search the
// caller carries on with the line unedited.
void Replace(std::string& line, const std::string& from, const std::string& to) {
  const size_t at = line.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << line;
  line.replace(at, from.size(), to);
}

// Adds fields just before the model.
void Insert(std::string& line, const std::string& fields) {
  // `fields` must not end in a comma, since one is added here. Inserting a field that the line
  // already has is how the duplicate key case is made.
  Replace(line, "\"model\"", fields + ", \"model\"");
}

TEST(VehicleCatalogueTest, MinimalCatalogueLoadsInOrderWhateverTheFileOrder) {
  std::vector<std::string> lines = MinimalLines();
  // With the file back to front, the order checked below can come only from the category and the
  // number.
  std::reverse(lines.begin(), lines.end());
  std::string error;
  auto catalogue = VehicleCatalogue::LoadFromString(Join(lines), "mini.json", error);
  ASSERT_TRUE(catalogue) << error;
  ASSERT_EQ(catalogue->all().size(), 35u);
  EXPECT_EQ(catalogue->all()[0].name, "Car 1-1");
  // Sports cars follow the 15 hill cars, so the first one is at index 15, and the last sedan is at
  // 34.
  EXPECT_EQ(catalogue->all()[15].name, "Car 2-1");
  EXPECT_EQ(catalogue->all()[34].name, "Car 3-10");
  EXPECT_EQ(catalogue->Find(2, 3)->name, "Car 2-3");
  EXPECT_EQ(catalogue->Find(1, 15)->name, "Car 1-15");
  EXPECT_EQ(catalogue->Find(3, 10)->price, 900);
  // One past the last number, number zero and an unknown category all give null, and CountIn
  // answers 0 for a category that does not exist.
  EXPECT_EQ(catalogue->Find(2, 11), nullptr);
  EXPECT_EQ(catalogue->Find(1, 0), nullptr);
  EXPECT_EQ(catalogue->Find(4, 1), nullptr);
  EXPECT_EQ(catalogue->CountIn(1), 15);
  EXPECT_EQ(catalogue->CountIn(3), 10);
  EXPECT_EQ(catalogue->CountIn(0), 0);
}

TEST(VehicleCatalogueTest, TuningKeepsTheDefaultsTheFileDoesNotWrite) {
  std::vector<std::string> lines = MinimalLines();
  // lines[1] is hill car 2. Hill car 1 keeps its line as it was and so shows the pure defaults
  // next to it. The line break inside the raw string is only white space to JSON.
  Insert(lines[1], R"("bike": {"bikePower": 140, "gears": [-8, 7, 5], "automaticGear": false},
                      "wheel": {"Radius": 0.45})");
  std::string error;
  auto catalogue = VehicleCatalogue::LoadFromString(Join(lines), "mini.json", error);
  ASSERT_TRUE(catalogue) << error;

  const VehicleSpec& plain = *catalogue->Find(1, 1);
  EXPECT_EQ(plain.bike.bikePower, 120);
  EXPECT_EQ(plain.bike.springs, 35000);
  EXPECT_EQ(plain.bike.shiftCentre, Vec3(0, -0.6f, 0));
  // The first ratio is reverse and negative; the forward ones follow from the lowest gear up, each
  // smaller than the one before.
  EXPECT_EQ(plain.bike.gears, (std::vector<float>{-10, 9, 6, 4.5f, 3, 2.5f}));
  EXPECT_TRUE(plain.bike.automaticGear);
  EXPECT_EQ(plain.bike.LimitForwardSpeed, 220);
  EXPECT_EQ(plain.wheel.Radius, 0.3f);
  EXPECT_EQ(plain.wheel.Weight, 1000);
  EXPECT_EQ(plain.model.wheelRadius, 0.3f);

  const VehicleSpec& tuned = *catalogue->Find(1, 2);
  EXPECT_EQ(tuned.bike.bikePower, 140);
  // A written list replaces the default one whole: three ratios remain, with none of the default
  // six behind them.
  EXPECT_EQ(tuned.bike.gears, (std::vector<float>{-8, 7, 5}));
  EXPECT_FALSE(tuned.bike.automaticGear);
  EXPECT_EQ(tuned.bike.springs, 35000);
  EXPECT_EQ(tuned.bike.shiftPower, 150);
  EXPECT_EQ(tuned.wheel.Radius, 0.45f);
  EXPECT_EQ(tuned.wheel.Distance, 0.2f);
  EXPECT_EQ(tuned.model.wheelRadius, 0.45f);  // the visible wheel follows the collider
  // The file gives three colour components, and the fourth is filled in as 1.
  EXPECT_EQ(tuned.model.bodyColor, (Color{0.5f, 0.1f, 0, 1}));
  EXPECT_EQ(tuned.model.headlights[1], Vec3(0.6f, 0.6f, 2));
}

// `edit` changes the lines of a fresh minimal catalogue in place, and `expected` is the full
// message after the file's name.
struct BrokenCase {
  const char* name;
  std::function<void(std::vector<std::string>&)> edit;
  std::string expected;  // after "broken.json: "
};

TEST(VehicleCatalogueTest, BrokenCataloguesNameFilePathAndReason) {
  using L = std::vector<std::string>;
  const std::string massAt = "\"mass\": 400,";
  // The offset of the fragment plus its length is the zero-based place where the extra comma
  // lands, and 1 more makes it a column. The fragment is 12 characters long, so found at offset p
  // it gives column p + 13.
  const size_t secondComma = MinimalLines()[2].find(massAt) + massAt.size() + 1;  // 1-based column
  // Some edits are shaped to get past one check and reach another. Renumbering hill car 7 as 16
  // keeps the count at 15, so the gap is reported and not the count. Turning sedan 10 into sports
  // car 11 upsets two counts, and the sports cars are named first. The RPM cases write one of the
  // two limits, which is checked against the default of the other: 1200 is below the default
  // downshift of 1500. Equal values fail too, as with a price of 300 after 300.
  const BrokenCase cases[] = {
      {"wrong type", [](L& l) { Replace(l[3], "\"price\": 300", "\"price\": \"abc\""); },
       R"($.vehicles[3].price: expected an integer from 0 to 100000, found "abc")"},
      {"out of range", [](L& l) { Replace(l[5], "\"displayScale\": 1", "\"displayScale\": 0"); },
       "$.vehicles[5].displayScale: expected a number greater than 0 and at most 10, found 0"},
      {"unknown key", [](L& l) { Insert(l[3], R"("pricee": 5)"); },
       R"($.vehicles[3]: unknown key "pricee" (did you mean "price"?))"},
      {"missing name", [](L& l) { Replace(l[2], R"("name": "Car 1-3", )", ""); },
       "$.vehicles[2].name: required field is missing"},
      {"blank name", [](L& l) { Replace(l[2], R"("Car 1-3")", R"("  ")"); },
       R"($.vehicles[2].name: expected a name, found "  ")"},
      {"duplicate name, whatever the case", [](L& l) { Replace(l[20], R"("Car 2-6")", R"("car 1-1")"); },
       R"($.vehicles[20].name: "car 1-1" is already the name of $.vehicles[0])"},
      {"duplicate number", [](L& l) { Replace(l[16], "\"number\": 2", "\"number\": 1"); },
       "$.vehicles[16].number: sports car 1 is already listed at $.vehicles[15]"},
      {"gap in the numbers", [](L& l) { Replace(l[6], "\"number\": 7", "\"number\": 16"); },
       "$.vehicles: hill cars are numbered 1 to 15, but 7 is missing"},
      {"too few", [](L& l) { l.pop_back(); }, "$.vehicles: expected 10 sedans, found 9"},
      {"too many",
       [](L& l) { Replace(l[34], "\"category\": 3, \"number\": 10", "\"category\": 2, \"number\": 11"); },
       "$.vehicles: expected 10 sports cars, found 11"},
      {"unknown category", [](L& l) { Replace(l[0], "\"category\": 1", "\"category\": 4"); },
       "$.vehicles[0].category: expected an integer from 1 to 3, found 4"},
      {"first vehicle not free", [](L& l) { Replace(l[15], "\"price\": 0", "\"price\": 50"); },
       "$.vehicles[15].price: expected 0 for the first sports car (owned from the start), found 50"},
      {"prices not rising", [](L& l) { Replace(l[4], "\"price\": 400", "\"price\": 300"); },
       "$.vehicles[4].price: expected more than the price of hill car 4 (300), found 300"},
      {"gears not decreasing", [](L& l) { Insert(l[1], R"("bike": {"gears": [-10, 9, 6, 7]})"); },
       "$.vehicles[1].bike.gears[3]: expected a ratio less than the gear below (6), found 7"},
      {"reverse ratio not negative", [](L& l) { Insert(l[1], R"("bike": {"gears": [10, 9]})"); },
       "$.vehicles[1].bike.gears[0]: expected a negative reverse ratio, found 10"},
      {"forward ratio not positive", [](L& l) { Insert(l[1], R"("bike": {"gears": [-10, 0]})"); },
       "$.vehicles[1].bike.gears[1]: expected a positive forward ratio, found 0"},
      {"a single gear", [](L& l) { Insert(l[1], R"("bike": {"gears": [-10]})"); },
       "$.vehicles[1].bike.gears: expected an array of 2 to 8 numbers, found [-10]"},
      {"upshift below the default downshift", [](L& l) { Insert(l[1], R"("bike": {"shiftUpRPM": 1200})"); },
       "$.vehicles[1].bike.shiftUpRPM: expected more than shiftDownRPM (1500), found 1200"},
      {"downshift above the default upshift", [](L& l) { Insert(l[1], R"("bike": {"shiftDownRPM": 4000})"); },
       "$.vehicles[1].bike.shiftDownRPM: expected less than shiftUpRPM (4000), found 4000"},
      {"idle RPM of zero", [](L& l) { Insert(l[1], R"("bike": {"idleRPM": 0})"); },
       "$.vehicles[1].bike.idleRPM: expected a number greater than 0 and at most 5000, found 0"},
      {"misspelt tuning key", [](L& l) { Insert(l[1], R"("bike": {"bikepower": 150})"); },
       R"($.vehicles[1].bike: unknown key "bikepower" (did you mean "bikePower"?))"},
      {"negative wheel radius", [](L& l) { Insert(l[1], R"("wheel": {"Radius": -0.3})"); },
       "$.vehicles[1].wheel.Radius: expected a number greater than 0 and at most 2, found -0.3"},
      {"missing model", [](L& l) { Replace(l[1], std::string(", ") + kModel, ""); },
       "$.vehicles[1].model: required field is missing"},
      {"headlight at the back", [](L& l) { Replace(l[1], "[[-0.6, 0.6, 2]", "[[-0.6, 0.6, -2]"); },
       "$.vehicles[1].model.headlights[0]: expected a headlight in the front half (z greater than 0), found "
       "[-0.6,0.6,-2]"},
      {"one headlight", [](L& l) { Replace(l[1], "[[-0.6, 0.6, 2], [0.6, 0.6, 2]]", "[[-0.6, 0.6, 2]]"); },
       "$.vehicles[1].model.headlights: expected an array of 2 items, found an array of 1 item"},
      {"rear axle ahead of the front one",
       [](L& l) { Replace(l[1], "\"rearAxleZ\": -1.4", "\"rearAxleZ\": 1.5"); },
       "$.vehicles[1].model.rearAxleZ: expected the rear axle behind the front one (less than 1.4), found "
       "1.5"},
      {"paint slot out of range", [](L& l) { Replace(l[1], "\"paintSlot\": 1", "\"paintSlot\": -1"); },
       "$.vehicles[1].model.paintSlot: expected an integer from 0 to 7, found -1"},
      {"duplicate key", [](L& l) { Insert(l[8], R"("mass": 500)"); }, "$.vehicles[8].mass: duplicate key"},
      {"malformed JSON", [](L& l) { Replace(l[2], "\"mass\": 400,", "\"mass\": 400,,"); },
       "line 5, column " + std::to_string(secondComma) +
           ": syntax error while parsing object key - unexpected ','; expected string literal"},
      {"no vehicles", [](L& l) { l.clear(); }, "$.vehicles: expected 15 hill cars, found 0"},
  };
  for (const auto& c : cases) {
    // Built anew for every case, because the edits change the lines in place and would otherwise
    // pile up.
    std::vector<std::string> lines = MinimalLines();
    c.edit(lines);
    std::string error;
    auto catalogue = VehicleCatalogue::LoadFromString(Join(lines), "broken.json", error);
    EXPECT_FALSE(catalogue) << c.name;
    // The whole message is compared, so the path, the wording and the value found are all fixed by
    // this table.
    EXPECT_EQ(error, "broken.json: " + c.expected) << c.name;
  }
}

TEST(VehicleCatalogueTest, TopLevelProblems) {
  // The second case has two faults, an unknown key and no vehicles at all; the unknown key has to
  // be the one reported.
  const std::pair<const char*, const char*> cases[] = {
      {"{}", "t.json: $.vehicles: required field is missing"},
      {R"({"vehicles": [], "version": 2})", R"(t.json: $: unknown key "version")"},
      {R"({"vehicles": {}})", "t.json: $.vehicles: expected an array, found an empty object"},
  };
  for (const auto& [text, expected] : cases) {
    std::string error;
    EXPECT_FALSE(VehicleCatalogue::LoadFromString(text, "t.json", error)) << text;
    EXPECT_EQ(error, expected);
  }
  std::string error;
  const std::string missing = std::string(STUNTWAY_SOURCE_DIR) + "/content/no-such-file.json";
  // This goes through Load, which opens a file, where the cases above parse text from memory. The
  // message ends with the system's reason.
  EXPECT_FALSE(VehicleCatalogue::Load(missing, error));
  EXPECT_EQ(error, missing + ": cannot open the file: No such file or directory");
}

// --- the shipped catalogue -------------------------------------------------------------------

class ShippedCatalogueTest : public ::testing::Test {
 protected:
  // Runs once before the tests of this class, so they all share one loaded catalogue. ASSERT puts
  // the load error in the output.
  static void SetUpTestSuite() {
    std::string error;
    const GameContent* content = test::LoadedContent(&error);
    ASSERT_TRUE(content) << error;
    catalogue_ = &content->vehicles;
  }
  // Dereferences what Find returns, so `c` and `n` must name a vehicle that exists; the loops keep
  // `n` between 1 and CountIn(c).
  static const VehicleSpec& Get(int c, int n) { return *catalogue_->Find(c, n); }
  // Lists a category by number, so front() is its first vehicle and back() its last. The pointers
  // go into the shared catalogue and own nothing.
  static std::vector<const VehicleSpec*> In(int c) {
    std::vector<const VehicleSpec*> list;
    for (int n = 1; n <= catalogue_->CountIn(c); ++n) list.push_back(catalogue_->Find(c, n));
    return list;
  }
  // Divides by the category's count, so it must not be used on an empty category.
  static float Mean(int c, const std::function<float(const VehicleSpec&)>& f) {
    float sum = 0;
    for (const VehicleSpec* v : In(c)) sum += f(*v);
    return sum / static_cast<float>(catalogue_->CountIn(c));
  }
  // Not owned: it points into the content held by the test support and is null until
  // SetUpTestSuite has run.
  static inline const VehicleCatalogue* catalogue_ = nullptr;
};

TEST_F(ShippedCatalogueTest, FoundInTheSourceTreeWhenNotInstalled) {
  EXPECT_EQ(VehicleCatalogue::DefaultPath(), std::string(STUNTWAY_SOURCE_DIR) + "/content/vehicles.json");
}

TEST_F(ShippedCatalogueTest, CountsFreeFirstVehiclesAndRisingPrices) {
  for (int c = 1; c <= 3; ++c) {
    // ASSERT, because the checks below look up vehicle 1 and the last vehicle of the category.
    ASSERT_EQ(catalogue_->CountIn(c), VehicleCatalogue::kCategorySize[c - 1]);
    EXPECT_EQ(Get(c, 1).price, 0) << c;
    for (int n = 2; n <= catalogue_->CountIn(c); ++n) {
      // Strictly rising, so no two vehicles of a category cost the same. The loop starts at 2
      // because the first one is free and has no price before it.
      EXPECT_GT(Get(c, n).price, Get(c, n - 1).price) << c << "/" << n;
      EXPECT_GE(Get(c, n).price, 200) << c << "/" << n;
    }
    EXPECT_GE(Get(c, catalogue_->CountIn(c)).price, 4000) << c;  // several thousand at the top
  }
}

TEST_F(ShippedCatalogueTest, DisplayScaleAndPaintSlotFollowTheGarageTables) {
  // Vehicles 1, 2, ... of each category. Hill cars 11-15 have no scale of their own: 1.
  const std::vector<std::vector<float>> scales = {
      {1.01f, 1.01f, 1.0f, 1.03f, 1.09f, 1.15f, 1.0f, 1.17f, 1.25f, 1.15f, 1, 1, 1, 1, 1},
      {1.0f, 1.15f, 1.15f, 1.15f, 1.15f, 1.15f, 1.15f, 1.15f, 1.15f, 1.15f},
      {1.02f, 1.15f, 1.15f, 1.15f, 1.15f, 1.15f, 1.15f, 1.15f, 1.25f, 1.25f}};
  // One digit per vehicle in number order, turned into a number below by subtracting '0'. The
  // fourth digit of the first string is 2, so hill car 4 uses paint slot 2. Each string and each
  // row of scales must be as long as its category.
  const std::string slots[] = {"100222110311111", "2023222233", "1121121213"};
  for (int c = 1; c <= 3; ++c) {
    for (int n = 1; n <= catalogue_->CountIn(c); ++n) {
      const VehicleSpec& v = Get(c, n);
      // Compared without a tolerance, so a scale changed in the file has to be changed in the
      // table as well.
      EXPECT_EQ(v.displayScale, scales[c - 1][n - 1]) << v.name;
      EXPECT_EQ(v.model.paintSlot, slots[c - 1][n - 1] - '0') << v.name;
      // True for sports car 4 alone and false for every other vehicle.
      EXPECT_EQ(v.model.paintOnModelRoot, c == 2 && n == 4) << v.name;
      // The drawn wheel takes its size from the collider, for the shipped vehicles as for the
      // small catalogue above.
      EXPECT_EQ(v.model.wheelRadius, v.wheel.Radius) << v.name;
    }
  }
  // Factory paint, a sample from each category.
  EXPECT_EQ(Get(1, 1).model.bodyColor, (Color{0, 0.3568f, 0.0156f, 1}));
  EXPECT_EQ(Get(2, 10).model.bodyColor, (Color{0.7058f, 0, 1, 1}));
  EXPECT_EQ(Get(3, 3).model.bodyColor, (Color{0.1254f, 0.2754f, 0.5882f, 1}));
}

// Most checks compare the mean of a category with that of the sedans, so single vehicles may cross
// over; those that loop over In() hold for each vehicle. Retuning one car in the content can move
// a mean enough to fail here.
TEST_F(ShippedCatalogueTest, CategoriesFeelDifferent) {
  const auto power = [](const VehicleSpec& v) { return v.bike.bikePower; };
  // Index 1, since index 0 holds the reverse ratio.
  const auto firstGear = [](const VehicleSpec& v) { return v.bike.gears[1]; };
  const auto stiffness = [](const VehicleSpec& v) { return v.bike.stiffness; };
  // Per kilogram of body: the springs carry bodies of very different weights.
  const auto springs = [](const VehicleSpec& v) { return v.bike.springs / v.mass; };
  const auto boost = [](const VehicleSpec& v) { return v.bike.shiftPower; };
  const auto radius = [](const VehicleSpec& v) { return v.wheel.Radius; };
  const auto height = [](const VehicleSpec& v) { return v.model.groundClearance + v.model.bodyHeight; };
  const auto length = [](const VehicleSpec& v) { return v.model.bodyLength; };
  // Taken from the struct itself, so the bounds that use it move along when a default changes.
  const BikeTuning defaults;

  // Hill cars: strong low gears and the most grip rather than engine torque, soft springs, big
  // wheels, tall; a lower top speed.
  EXPECT_LT(Mean(1, power), Mean(3, power));
  EXPECT_GT(Mean(1, firstGear), defaults.gears[1]);
  EXPECT_GT(Mean(1, stiffness), Mean(3, stiffness));
  EXPECT_LT(Mean(1, springs), Mean(3, springs));
  EXPECT_GT(Mean(1, radius), Mean(3, radius));
  EXPECT_GT(Mean(1, height), Mean(3, height));
  // Holds for each hill car and not just for their mean. With the sedans at 200 or more and each
  // sports car above the fastest sedan, the top speeds of the three categories never overlap.
  for (const VehicleSpec* v : In(1)) EXPECT_LT(v->bike.LimitForwardSpeed, 200) << v->name;
  // Sports cars: more power and boost on longer ratios, the highest top speeds (the fastest over
  // 220 km/h, a limit of 305.6 speed units), low and stiff.
  EXPECT_GT(Mean(2, power), Mean(3, power));
  EXPECT_GT(Mean(2, boost), Mean(3, boost));
  EXPECT_LT(Mean(2, firstGear), defaults.gears[1]);
  EXPECT_GT(Mean(2, springs), Mean(3, springs));
  EXPECT_LT(Mean(2, height), Mean(3, height));
  // The highest limit among the sedans, which even the slowest sports car has to beat.
  float sedanLimit = 0;
  for (const VehicleSpec* v : In(3)) sedanLimit = std::max(sedanLimit, v->bike.LimitForwardSpeed);
  for (const VehicleSpec* v : In(2)) EXPECT_GT(v->bike.LimitForwardSpeed, sedanLimit) << v->name;
  // 220 km/h divided by 3.6 is about 61.1 m/s, and a speed unit is a fifth of a metre per second.
  // Only the last sports car has to pass this.
  EXPECT_GT(In(2).back()->bike.LimitForwardSpeed, 220 / 3.6f * 5);
  // Sedans: near the defaults, and the longest bodies.
  EXPECT_NEAR(Mean(3, power), defaults.bikePower, 15);
  EXPECT_GT(Mean(3, length), Mean(2, length));
  for (const VehicleSpec* v : In(3)) EXPECT_GE(v->bike.LimitForwardSpeed, 200) << v->name;

  // Within a category later vehicles are a little stronger.
  for (int c = 1; c <= 3; ++c) {
    const auto list = In(c);
    // Neighbours may have equal power, but none may be weaker than the one before. Equality all
    // the way through would pass this loop, so the next check asks for a real gain from the first
    // vehicle to the last.
    for (size_t i = 1; i < list.size(); ++i) EXPECT_GE(list[i]->bike.bikePower, list[i - 1]->bike.bikePower);
    EXPECT_GT(list.back()->bike.bikePower, list.front()->bike.bikePower) << c;
  }
}

}  // namespace
}  // namespace sw
