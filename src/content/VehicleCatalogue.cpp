/*
 * Reads the vehicle list from JSON, checks it and answers lookups by category and number. Load and
 * LoadFromString share ReadCatalogue, which works in stages: the fields and duplicates of the
 * entries, the numbering of the categories, the order of prices, and last the sorting. The helpers
 * report problems through the values they read, and ReadCatalogue asks the reader between stages
 * whether it is still Ok. Later stages rely on what earlier ones proved, and Find relies on the
 * sorted result without gaps.
 */
#include "content/VehicleCatalogue.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "core/ContentPath.h"
#include "platform/content/JsonReader.h"
#include "platform/system/Json.h"

namespace sw {

namespace {

// Both tables are indexed by category - 1, so their order must match the category numbers in the
// file and kCategorySize.
constexpr const char* kSingular[] = {"hill car", "sports car", "sedan"};
constexpr const char* kPlural[] = {"hill cars", "sports cars", "sedans"};

// Bounds that keep the controller's arithmetic sound (several of these are divisors) and catch
// slips of a digit; they are not design limits.
constexpr FloatRange kRpm = FloatRange::Positive(5000);  // the engine is capped at 5500
constexpr FloatRange kOffset = FloatRange::Between(-20, 20);

std::string Num(float v) {
  std::string s;
  json_detail::AppendFloat(s, v);
  return s;
}

// Index 0 is the reverse ratio and the forward gears follow from 1, each less than the one before.
// `gears` must not be empty, since gears[0] is read unchecked; ReadBike calls this only after the
// list was read successfully.
void CheckGears(const JsonValue& value, const std::vector<float>& gears) {
  JsonArrayReader items = value.AsArray();
  if (gears[0] >= 0) {
    items.At(0).Fail("expected a negative reverse ratio, found " + items.At(0).Describe());
    return;
  }
  for (size_t i = 1; i < gears.size(); ++i) {
    if (gears[i] <= 0) {
      items.At(i).Fail("expected a positive forward ratio, found " + items.At(i).Describe());
      return;
    }
    // First gear has only reverse below it, so comparing starts at index 2. With -4, 3, 2, 2 the
    // last entry fails, because 2 is not less than 2.
    if (i >= 2 && gears[i] >= gears[i - 1]) {
      items.At(i).Fail("expected a ratio less than the gear below (" + Num(gears[i - 1]) + "), found " +
                       items.At(i).Describe());
      return;
    }
  }
}

void ReadBike(JsonObjectReader o, BikeTuning& t) {
  o.Optional("maxWheelie", t.maxWheelie, FloatRange::Between(0, 90));
  o.Optional("speedWheelie", t.speedWheelie, FloatRange::Positive(1000));
  o.Optional("slipBrake", t.slipBrake, FloatRange::Positive(100));
  o.Optional("springs", t.springs, FloatRange::Positive(1e6));
  o.Optional("dampers", t.dampers, FloatRange::Between(0, 1e6));
  o.Optional("bikePower", t.bikePower, FloatRange::Positive(10000));
  o.Optional("shiftPower", t.shiftPower, FloatRange::Positive(10000));
  o.Optional("brakePower", t.brakePower, FloatRange::Between(0, 1e6));
  o.Optional("shiftCentre", t.shiftCentre, FloatRange::Between(-5, 5));
  // Also the divisor of the steering limit, which clamps to [1, maxSteerAngle].
  o.Optional("maxSteerAngle", t.maxSteerAngle, FloatRange::Between(1, 80));
  o.Optional("maxTurn", t.maxTurn, FloatRange::Between(0, 10));
  JsonValue down = o.Optional("shiftDownRPM");
  down.Read(t.shiftDownRPM, kRpm);
  JsonValue up = o.Optional("shiftUpRPM");
  up.Read(t.shiftUpRPM, kRpm);
  o.Optional("idleRPM", t.idleRPM, kRpm);
  o.Optional("stiffness", t.stiffness, FloatRange::Positive(10));
  o.Optional("automaticGear", t.automaticGear);
  JsonValue gears = o.Optional("gears");
  if (gears.Read(t.gears, FloatRange::Between(-100, 100), 2, 8)) CheckGears(gears, t.gears);
  o.Optional("LimitBackwardSpeed", t.LimitBackwardSpeed, FloatRange::Positive(1000));
  o.Optional("LimitForwardSpeed", t.LimitForwardSpeed, FloatRange::Positive(1000));
  o.RejectUnknownKeys();

  // Compares the final values, so a file that sets just one of the two can still clash with the
  // other's default. Equal values fail too: with both written as 3000, shiftUpRPM takes the blame.
  if (t.shiftDownRPM >= t.shiftUpRPM) {
    // Blame the value the file wrote; the other one is the default.
    if (up.Present()) {
      up.Fail("expected more than shiftDownRPM (" + Num(t.shiftDownRPM) + "), found " + up.Describe());
    } else {
      down.Fail("expected less than shiftUpRPM (" + Num(t.shiftUpRPM) + "), found " + down.Describe());
    }
  }
}

void ReadWheel(JsonObjectReader o, WheelSetting& w) {
  o.Optional("Radius", w.Radius, FloatRange::Positive(2));
  o.Optional("Weight", w.Weight, FloatRange::Positive(100000));
  o.Optional("Distance", w.Distance, FloatRange::Positive(2));
  o.RejectUnknownKeys();
}

// `i` indexes both the file's list and the two slots of `lights`, so the 2, 2 given to AsArray
// must match the array's size. A z of exactly 0 is refused for either kind.
void ReadLights(JsonValue value, std::array<Vec3, 2>& lights, bool front) {
  JsonArrayReader items = value.AsArray(2, 2);
  for (size_t i = 0; i < items.Size(); ++i) {
    JsonValue item = items.At(i);
    if (!item.Read(lights[i], kOffset)) continue;
    if (front ? lights[i].z <= 0 : lights[i].z >= 0) {
      item.Fail(std::string(front ? "expected a headlight in the front half (z greater than 0)"
                                  : "expected a brake light in the rear half (z less than 0)") +
                ", found " + item.Describe());
    }
  }
}

void ReadModel(JsonObjectReader o, VehicleModel& m) {
  o.Required("bodyLength", m.bodyLength, FloatRange::Positive(20));
  o.Required("bodyWidth", m.bodyWidth, FloatRange::Positive(10));
  o.Required("bodyHeight", m.bodyHeight, FloatRange::Positive(10));
  o.Required("groundClearance", m.groundClearance, FloatRange::Between(0, 5));
  o.Required("cabinSize", m.cabinSize, FloatRange::Positive(20));
  o.Required("cabinOffset", m.cabinOffset, kOffset);
  o.Required("wheelWidth", m.wheelWidth, FloatRange::Positive(3));
  JsonValue front = o.Required("frontAxleZ");
  const bool frontOk = front.Read(m.frontAxleZ, kOffset);
  JsonValue rear = o.Required("rearAxleZ");
  const bool rearOk = rear.Read(m.rearAxleZ, kOffset);
  o.Required("track", m.track, FloatRange::Positive(10));
  o.Required("bodyColor", m.bodyColor);
  o.Required("trimColor", m.trimColor);
  o.Required("paintSlot", m.paintSlot, IntRange{0, 7});
  o.Optional("paintOnModelRoot", m.paintOnModelRoot);
  ReadLights(o.Required("headlights"), m.headlights, true);
  ReadLights(o.Required("brakeLights"), m.brakeLights, false);
  o.Optional("spoiler", m.spoiler);
  o.Optional("roofBars", m.roofBars);
  o.RejectUnknownKeys();

  // Together the three checks keep both axles within the body. For a length of 4, half is 2: axles
  // at 1.5 and -1.5 pass, and so does a rear axle at -2, but a front axle at 2.5 fails. The front
  // one needs no lower check of its own, as it must lie ahead of a rear axle that has one. The
  // flags keep an axle that could not be read out of the comparisons.
  const float half = m.bodyLength / 2;
  if (frontOk && m.frontAxleZ > half) {
    front.Fail("expected at most half the body length (" + Num(half) + "), found " + front.Describe());
  }
  if (frontOk && rearOk && m.rearAxleZ >= m.frontAxleZ) {
    rear.Fail("expected the rear axle behind the front one (less than " + Num(m.frontAxleZ) + "), found " +
              rear.Describe());
  }
  if (rearOk && m.rearAxleZ < -half) {
    rear.Fail("expected at least minus half the body length (" + Num(-half) + "), found " + rear.Describe());
  }
}

// True for an empty string as well, since all_of holds over nothing. The cast matters because
// isspace is undefined for negative char values.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Makes the key for spotting duplicate names, so "Comet" and "COMET" clash; the vehicle keeps its
// own spelling.
std::string Folded(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Keeps the JSON value of the price beside the vehicle, because prices are compared only after the
// whole list is read and a failure must still point at its place in the file.
struct Entry {
  VehicleSpec entry;
  JsonValue price;
};

// The vehicles ordered by category and number, or nullopt with the reader's first problem.
std::optional<std::vector<VehicleSpec>> ReadCatalogue(const JsonReader& reader, std::string& error) {
  JsonObjectReader root = reader.RootObject();
  JsonValue list = root.Required("vehicles");
  JsonArrayReader items = list.AsArray();
  root.RejectUnknownKeys();

  std::vector<Entry> entries;
  // Maps rather than lists: walking one gives its vehicles in rising number, whatever their order
  // in the file.
  std::map<int, size_t> byNumber[VehicleCatalogue::kCategories];  // number -> entry
  std::map<std::string, size_t> byName;                           // folded name -> entry
  for (size_t i = 0; i < items.Size(); ++i) {
    JsonObjectReader v = items.At(i).AsObject();
    Entry e;
    VehicleSpec& s = e.entry;
    const bool categoryOk = v.Required("category", s.category, IntRange{1, VehicleCatalogue::kCategories});
    JsonValue number = v.Required("number");
    const bool numberOk = number.Read(s.number, IntRange{1, 1000});
    JsonValue name = v.Required("name");
    const bool nameOk = name.Read(s.name);
    if (nameOk && Blank(s.name)) name.Fail("expected a name, found " + name.Describe());
    e.price = v.Required("price");
    e.price.Read(s.price, IntRange{0, 100000});
    v.Required("displayScale", s.displayScale, FloatRange::Positive(10));
    v.Required("mass", s.mass, FloatRange::Positive(100000));
    ReadBike(v.Optional("bike").AsObject(), s.bike);
    ReadWheel(v.Optional("wheel").AsObject(), s.wheel);
    ReadModel(v.Required("model").AsObject(), s.model);
    // Must follow ReadWheel, which may replace the default radius.
    s.model.wheelRadius = s.wheel.Radius;  // the visible wheel is the collider's size
    v.RejectUnknownKeys();

    // Without categoryOk a category out of range would index past byNumber.
    if (categoryOk && numberOk) {
      // emplace leaves an existing key alone and returns it, so `it` leads to the earlier vehicle.
      // entries.size() is the index this vehicle gets at the push_back below; as no pass skips
      // that, indices in `entries` and `items` agree, which the message's path depends on.
      auto [it, fresh] = byNumber[s.category - 1].emplace(s.number, entries.size());
      if (!fresh) {
        number.Fail(std::string(kSingular[s.category - 1]) + " " + std::to_string(s.number) +
                    " is already listed at " + items.At(it->second).Path());
      }
    }
    if (nameOk && !Blank(s.name)) {
      auto [it, fresh] = byName.emplace(Folded(s.name), entries.size());
      if (!fresh) name.Fail(JsonEscape(s.name) + " is already the name of " + items.At(it->second).Path());
    }
    entries.push_back(std::move(e));
  }
  // Stops before the checks on whole categories: a vehicle whose number could not be read is not
  // in byNumber and would be reported as missing.
  if (!reader.Ok()) {
    error = reader.Error();
    return std::nullopt;
  }

  for (int c = 0; c < VehicleCatalogue::kCategories; ++c) {
    const auto& numbers = byNumber[c];
    const int size = VehicleCatalogue::kCategorySize[c];
    // The right count alone is not enough: 1, 2, 4 has three numbers but lacks 3, which the loop
    // below finds. Count and loop together also rule out numbers above `size`.
    if (static_cast<int>(numbers.size()) != size) {
      list.Fail("expected " + std::to_string(size) + " " + kPlural[c] + ", found " +
                std::to_string(numbers.size()));
      break;
    }
    for (int n = 1; n <= size; ++n) {
      if (numbers.count(n)) continue;
      list.Fail(std::string(kPlural[c]) + " are numbered 1 to " + std::to_string(size) + ", but " +
                std::to_string(n) + " is missing");
      break;
    }
  }
  // Runs only on complete numbering, so `previous` really is vehicle n - 1, as the message says.
  // Prices must rise strictly: 0, 500, 500 fails at the third.
  for (int c = 0; c < VehicleCatalogue::kCategories && reader.Ok(); ++c) {
    const Entry* previous = nullptr;
    for (const auto& [n, index] : byNumber[c]) {
      const Entry& e = entries[index];
      if (!previous && e.entry.price != 0) {
        e.price.Fail(std::string("expected 0 for the first ") + kSingular[c] +
                     " (owned from the start), found " + e.price.Describe());
      } else if (previous && e.entry.price <= previous->entry.price) {
        e.price.Fail(std::string("expected more than the price of ") + kSingular[c] + " " +
                     std::to_string(n - 1) + " (" + std::to_string(previous->entry.price) + "), found " +
                     e.price.Describe());
      }
      previous = &e;
    }
  }
  if (!reader.Ok()) {
    error = reader.Error();
    return std::nullopt;
  }

  // Category by category, then by number, the order Find computes its index from. Each entry sits
  // in one map under one number, so none is moved from twice.
  std::vector<VehicleSpec> vehicles;
  vehicles.reserve(entries.size());
  for (const auto& numbers : byNumber) {
    for (const auto& [n, index] : numbers) vehicles.push_back(std::move(entries[index].entry));
  }
  return vehicles;
}

}  // namespace

// The temporary reader lives until ReadCatalogue returns, which is long enough because the result
// holds plain specs and no JSON values.
std::optional<VehicleCatalogue> VehicleCatalogue::Load(const std::string& path, std::string& error) {
  auto vehicles = ReadCatalogue(JsonReader::FromFile(path), error);
  if (!vehicles) return std::nullopt;
  VehicleCatalogue catalogue;
  catalogue.vehicles_ = std::move(*vehicles);
  return catalogue;
}

std::optional<VehicleCatalogue> VehicleCatalogue::LoadFromString(std::string_view text,
                                                                 const std::string& name,
                                                                 std::string& error) {
  auto vehicles = ReadCatalogue(JsonReader::FromString(text, name), error);
  if (!vehicles) return std::nullopt;
  VehicleCatalogue catalogue;
  catalogue.vehicles_ = std::move(*vehicles);
  return catalogue;
}

std::string VehicleCatalogue::DefaultPath() { return ContentPath("vehicles.json"); }

// Computes the place instead of searching: the sizes of the earlier categories plus number - 1. If
// category 1 held 8 vehicles, number 3 of category 2 would be at 8 + 2 = 10. The pointer leads
// into vehicles_, so it must not outlive the catalogue.
const VehicleSpec* VehicleCatalogue::Find(int category, int number) const {
  if (category < 1 || category > kCategories) return nullptr;
  if (number < 1 || number > kCategorySize[category - 1]) return nullptr;
  size_t index = 0;
  for (int c = 1; c < category; ++c) index += kCategorySize[c - 1];
  index += number - 1;
  // Loading guarantees every category complete, in order.
  return index < vehicles_.size() ? &vehicles_[index] : nullptr;
}

// Counts the vehicles held rather than reading kCategorySize, so an unknown category gives 0.
int VehicleCatalogue::CountIn(int category) const {
  return static_cast<int>(std::count_if(vehicles_.begin(), vehicles_.end(),
                                        [&](const VehicleSpec& v) { return v.category == category; }));
}

}  // namespace sw
