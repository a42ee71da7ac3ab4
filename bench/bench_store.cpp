// The save store's per-frame costs: a frame's commit next to a bare SQLite transaction writing
// the same rows (same pragmas, same file system), a read from the mirror, and opening a store:
// a sound one, one written before row checksums (migrated), one with a bad row (salvaged).
// The bare side writes no checksum column, so the ratio includes the checksum's whole cost.
// Files go to a fresh folder under $TMPDIR (or /tmp); both sides of a comparison share it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/SaveStore.h"

namespace {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sw-bench-store-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

constexpr int kBaselineKeys = 200;  // a store already holding a player's progress

std::unique_ptr<sw::SaveStore> OpenStore(const std::string& path, benchmark::State& state) {
  sw::StoreOpenReport report;
  std::string error;
  auto store = sw::SaveStore::Open(path, report, error);
  if (!store) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  for (int i = 0; i < kBaselineKeys; ++i) store->SetInt("Star" + std::to_string(i), i % 4);
  store->Commit();
  return store;
}

// The five writes of a frame: five keys, int/float/string, values changing every frame.
void StoreFrame(sw::SaveStore& store, int k) {
  store.SetInt("totalCoins", k);
  store.SetInt("level", k % 50);
  store.SetFloat("musicVolume", static_cast<float>(k % 100) * 0.01f);
  store.SetFloat("bestTime", 60.0f + static_cast<float>(k) * 0.125f);
  store.SetString("playerName", k % 2 ? "Ada" : "Grace");
  store.Commit();
}

// The same transaction written by hand against SQLite: what the store's commit is held to.
class BareSqlite {
 public:
  explicit BareSqlite(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db_,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    Prepare("BEGIN IMMEDIATE", &begin_);
    Prepare("INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
            &upsert_);
    Prepare("COMMIT", &commit_);
    Step(begin_);
    for (int i = 0; i < kBaselineKeys; ++i) {
      const std::string key = "Star" + std::to_string(i);
      sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(upsert_, 2, 1);
      sqlite3_bind_int(upsert_, 3, i % 4);
      Step(upsert_);
    }
    Step(commit_);
  }
  ~BareSqlite() {
    sqlite3_finalize(begin_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(commit_);
    sqlite3_close_v2(db_);
  }
  bool ok() const { return db_ != nullptr && upsert_ != nullptr; }

  void Frame(int k) {
    static const std::string names[2] = {"Grace", "Ada"};
    Step(begin_);
    Int("totalCoins", k);
    Int("level", k % 50);
    Real("musicVolume", static_cast<float>(k % 100) * 0.01f);
    Real("bestTime", 60.0f + static_cast<float>(k) * 0.125f);
    Text("playerName", names[k % 2]);
    Step(commit_);
  }

 private:
  void Prepare(const char* sql, sqlite3_stmt** out) {
    sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
  }
  static void Step(sqlite3_stmt* s) {
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  void Key(std::string_view key, int type) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, type);
  }
  void Int(std::string_view key, int v) {
    Key(key, 1);
    sqlite3_bind_int(upsert_, 3, v);
    Step(upsert_);
  }
  void Real(std::string_view key, float v) {
    Key(key, 2);
    sqlite3_bind_double(upsert_, 3, v);
    Step(upsert_);
  }
  void Text(std::string_view key, const std::string& v) {
    Key(key, 3);
    sqlite3_bind_text(upsert_, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
    Step(upsert_);
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
};

void BM_StoreFrameCommit(benchmark::State& state) {
  ScratchDir dir;
  auto store = OpenStore(dir.File("save.db"), state);
  if (!store) return;
  int k = 0;
  for (auto _ : state) StoreFrame(*store, ++k);
}
BENCHMARK(BM_StoreFrameCommit)->Unit(benchmark::kMicrosecond);

void BM_BareSqliteFrameCommit(benchmark::State& state) {
  ScratchDir dir;
  BareSqlite bare(dir.File("bare.db"));
  if (!bare.ok()) return state.SkipWithError("cannot open the bare database");
  int k = 0;
  for (auto _ : state) bare.Frame(++k);
}
BENCHMARK(BM_BareSqliteFrameCommit)->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Both kinds of frame alternate within one loop, so that drift in the machine (other load,
// checkpoints, page cache) hits both alike. Reported time: the store's frame; the counters give
// both medians and their ratio.
void BM_FrameCommitSideBySide(benchmark::State& state) {
  ScratchDir dir;
  auto store = OpenStore(dir.File("save.db"), state);
  BareSqlite bare(dir.File("bare.db"));
  if (!store || !bare.ok()) return state.SkipWithError("cannot open the databases");
  using Clock = std::chrono::steady_clock;
  std::vector<double> storeTimes, bareTimes;
  int k = 0;
  for (auto _ : state) {
    ++k;
    const bool storeFirst = k % 2 == 0;
    if (!storeFirst) {
      const auto t0 = Clock::now();
      bare.Frame(k);
      bareTimes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    const auto t0 = Clock::now();
    StoreFrame(*store, k);
    const double storeTime = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    storeTimes.push_back(storeTime);
    if (storeFirst) {
      const auto t1 = Clock::now();
      bare.Frame(k);
      bareTimes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t1).count());
    }
    state.SetIterationTime(storeTime * 1e-6);
  }
  const double storeMedian = Median(storeTimes), bareMedian = Median(bareTimes);
  state.counters["store_median_us"] = storeMedian;
  state.counters["bare_median_us"] = bareMedian;
  state.counters["ratio"] = bareMedian > 0 ? storeMedian / bareMedian : 0;
}
BENCHMARK(BM_FrameCommitSideBySide)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_GetIntExisting(benchmark::State& state) {
  auto store = sw::SaveStore::OpenInMemory();
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) {
    keys.push_back("CarColor" + std::to_string(i % 3 + 1) + "_" + std::to_string(i));
    store->SetInt(keys.back(), i);
  }
  std::vector<std::string_view> probes;
  for (int i = 0; i < 1000; i += 37) probes.push_back(keys[static_cast<size_t>(i)]);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->GetInt(probes[i]));
    if (++i == probes.size()) i = 0;
  }
}
BENCHMARK(BM_GetIntExisting)->Unit(benchmark::kNanosecond);

void MakeStoreFile(const std::string& path, int keys) {
  sw::StoreOpenReport report;
  std::string error;
  auto store = sw::SaveStore::Open(path, report, error);
  for (int i = 0; i < keys; ++i) {
    const std::string key = "key" + std::to_string(i);
    if (i % 3 == 0) store->SetInt(key, i);
    if (i % 3 == 1) store->SetFloat(key, static_cast<float>(i) * 0.5f);
    if (i % 3 == 2) store->SetString(key, "value of " + key);
  }
  store->Commit();
}

// Opening: folder and file checks, header and schema checks, quick_check, and loading every row
// with its checksum checked.
void BM_OpenStore(benchmark::State& state) {
  ScratchDir dir;
  const std::string path = dir.File("save.db");
  MakeStoreFile(path, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    sw::StoreOpenReport report;
    std::string error;
    auto store = sw::SaveStore::Open(path, report, error);
    if (!store) return state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(store.get());
  }
}
BENCHMARK(BM_OpenStore)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A store as the code before row checksums wrote it (layout 1), of `keys` rows like MakeStoreFile's.
void MakeLayout1File(const std::string& path, int keys) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; BEGIN;"
               "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
               "PRAGMA application_id=1398036313; PRAGMA user_version=1;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO kv VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
  for (int i = 0; i < keys; ++i) {
    const std::string key = "key" + std::to_string(i), text = "value of " + key;
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, i % 3 + 1);
    if (i % 3 == 0) sqlite3_bind_int(insert, 3, i);
    if (i % 3 == 1) sqlite3_bind_double(insert, 3, static_cast<float>(i) * 0.5f);
    if (i % 3 == 2) sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
}

// The first open after the update: checks, load, and adding the checksums in place (once).
void BM_OpenMigratingLayout1(benchmark::State& state) {
  ScratchDir dir;
  const std::string folder = dir.File("saves"), path = folder + "/save.db";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    MakeLayout1File(path, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    sw::StoreOpenReport report;
    std::string error;
    auto store = sw::SaveStore::Open(path, report, error);
    if (!store || !report.notice.empty()) return state.SkipWithError("the layout-1 store did not open cleanly");
    benchmark::DoNotOptimize(store.get());
  }
}
BENCHMARK(BM_OpenMigratingLayout1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Opening a save with one bad row among the others: the fast check fails, every row is read on
// its own and checked, a clean copy is written and swapped in, the damaged file moved aside.
void BM_OpenSalvagingOneBadRow(benchmark::State& state) {
  ScratchDir dir;
  const std::string folder = dir.File("saves"), path = folder + "/save.db";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    MakeStoreFile(path, static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "INSERT INTO kv(key, type, value) VALUES('bad', 9, 1)", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    state.ResumeTiming();
    sw::StoreOpenReport report;
    std::string error;
    auto store = sw::SaveStore::Open(path, report, error);
    if (!store || report.setAside.size() != 1) return state.SkipWithError("the damaged store was not salvaged");
    benchmark::DoNotOptimize(store.get());
  }
}
BENCHMARK(BM_OpenSalvagingOneBadRow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The share of opening that quick_check takes.
void BM_QuickCheck(benchmark::State& state) {
  ScratchDir dir;
  const std::string path = dir.File("save.db");
  MakeStoreFile(path, static_cast<int>(state.range(0)));
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
}
BENCHMARK(BM_QuickCheck)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
