// Salvage: a save with bad rows, objects that are not ours or values changed behind our back
// keeps every good row in a clean store, the bad ones are named, and the original is kept aside.
// Also the migration of files written before rows had a checksum.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/store/SaveStore.h"
#include "platform/store/StoreTestSupport.h"

namespace sw {
namespace {

using testing::ChildResult;
using testing::Exec;
using testing::OpenClean;
using testing::ReadFile;
using testing::RunInChild;
using testing::TempDir;
using testing::WriteAll;
using testing::WriteFile;

// A player's save of 300 keys of all three types, with the names the game uses.
std::vector<StoreEntry> GoodEntries() {
  std::vector<StoreEntry> entries = {{"totalCoins", int32_t{1000}}};
  for (int i = 1; i < 300; ++i) {
    if (i % 3 == 0) entries.push_back({"Train" + std::to_string(i), int32_t{i * 7 - 1000}});
    if (i % 3 == 1) entries.push_back({"Star" + std::to_string(i), static_cast<float>(i) * 0.1f});
    if (i % 3 == 2) entries.push_back({std::to_string(i), "00:" + std::to_string(i) + ".5"});
  }
  std::sort(entries.begin(), entries.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
  return entries;
}

std::vector<StoreEntry> Without(std::vector<StoreEntry> entries, const std::vector<std::string>& keys) {
  std::erase_if(entries, [&](const StoreEntry& e) { return std::find(keys.begin(), keys.end(), e.key) != keys.end(); });
  return entries;
}

void Set(SaveStore& store, const StoreEntry& e) {
  if (const auto* i = std::get_if<int32_t>(&e.value)) store.SetInt(e.key, *i);
  if (const auto* f = std::get_if<float>(&e.value)) store.SetFloat(e.key, *f);
  if (const auto* s = std::get_if<std::string>(&e.value)) store.SetString(e.key, *s);
}

// A store of today's layout, written and closed by the store itself.
void WriteStore(const std::string& path, const std::vector<StoreEntry>& entries) {
  auto store = OpenClean(path);
  ASSERT_NE(store, nullptr);
  for (const StoreEntry& e : entries) Set(*store, e);
  ASSERT_TRUE(store->Commit());
}

// A store as the code before row checksums wrote it: layout 1, same pragmas.
void WriteLayout1Store(const std::string& path, const std::vector<StoreEntry>& entries) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE;"
                         "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                         "PRAGMA application_id=1398036313; PRAGMA user_version=1;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO kv VALUES(?1, ?2, ?3)", -1, &insert, nullptr), SQLITE_OK);
  for (const StoreEntry& e : entries) {
    sqlite3_bind_text64(insert, 1, e.key.data(), e.key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(insert, 2, static_cast<int>(e.type()));
    if (const auto* i = std::get_if<int32_t>(&e.value)) sqlite3_bind_int(insert, 3, *i);
    if (const auto* f = std::get_if<float>(&e.value)) sqlite3_bind_double(insert, 3, *f);
    if (const auto* s = std::get_if<std::string>(&e.value))
      sqlite3_bind_text64(insert, 3, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// The first column of the first row, as text ("" when there is none).
std::string Query(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
      if (const unsigned char* text = sqlite3_column_text(stmt, 0)) out = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return out;
}

bool SameValue(const StoreValue& a, const StoreValue& b) {
  const auto* fa = std::get_if<float>(&a);
  const auto* fb = std::get_if<float>(&b);
  if (fa && fb) return (std::isnan(*fa) && std::isnan(*fb)) || std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(*fb);
  return a == b;
}

void ExpectHolds(const SaveStore& store, const std::vector<StoreEntry>& expected) {
  const std::vector<StoreEntry> dump = store.Dump();
  ASSERT_EQ(dump.size(), expected.size());
  for (size_t i = 0; i < dump.size(); ++i) {
    SCOPED_TRACE(expected[i].key);
    EXPECT_EQ(dump[i].key, expected[i].key);
    EXPECT_TRUE(SameValue(dump[i].value, expected[i].value));
  }
}

// Checks what every salvage gives: the original kept aside byte for byte, a one-line notice
// naming both files, a clean file of our one table that reopens without a notice and commits.
void ExpectSalvaged(const std::string& path, const std::string& original, const StoreOpenReport& report,
                    std::unique_ptr<SaveStore> store, const std::vector<StoreEntry>& expected) {
  ASSERT_NE(store, nullptr);
  ASSERT_FALSE(report.movedAsideTo.empty());
  EXPECT_TRUE(ReadFile(report.movedAsideTo) == original) << "the moved file differs from the damaged one";
  EXPECT_NE(report.notice.find(path), std::string::npos) << report.notice;
  EXPECT_NE(report.notice.find(report.movedAsideTo), std::string::npos) << report.notice;
  EXPECT_EQ(report.notice.find('\n'), std::string::npos) << report.notice;
  EXPECT_EQ(report.notice.find("fresh progress"), std::string::npos) << report.notice;
  EXPECT_EQ(report.keptValues, expected.size());
  ExpectHolds(*store, expected);

  store->SetInt("totalCoins", 4321);
  std::string error;
  ASSERT_TRUE(store->Commit(&error)) << error;
  store.reset();
  EXPECT_EQ(Query(path, "SELECT group_concat(type || ' ' || name) FROM sqlite_schema"), "table kv");
  auto reopened = OpenClean(path);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("totalCoins"), 4321);
  const bool hadCoins = std::any_of(expected.begin(), expected.end(), [](const StoreEntry& e) { return e.key == "totalCoins"; });
  EXPECT_EQ(reopened->Dump().size(), expected.size() + (hadCoins ? 0 : 1));
}

// Turns the empty key of the row holding "NULLKEYMARKER" into NULL in the file. An empty text
// key has no bytes, so only its serial type changes (13 to 0) and the b-tree order holds.
void MakeKeyNull(const std::string& path) {
  std::string bytes = ReadFile(path);
  const std::string marker = "\x03NULLKEYMARKER";
  const size_t at = bytes.find(marker);
  ASSERT_NE(at, std::string::npos);
  bool patched = false;
  for (size_t headerSize : {4u, 5u}) {  // layout 1 has three columns, layout 2 four
    if (!patched && at >= headerSize && bytes[at - headerSize] == static_cast<char>(headerSize) &&
        bytes[at - headerSize + 1] == '\x0d') {
      bytes[at - headerSize + 1] = '\0';
      patched = true;
    }
  }
  ASSERT_TRUE(patched);
  WriteFile(path, bytes);
}

struct BadRowCase {
  const char* name;
  const char* sql;  // run on a file of the good rows by another program
  std::string badKey;
  bool layout1;          // also made on a file of the layout before checksums
  std::string goneKey = {};  // a good key that the SQL took away
};

const BadRowCase kBadRows[] = {
    {"IntStoredAsText", "INSERT INTO kv(key, type, value) VALUES('bad', 1, '12')", "bad", true},
    {"IntStoredAsReal", "INSERT INTO kv(key, type, value) VALUES('bad', 1, 1.5)", "bad", true},
    {"IntOutOfRange", "INSERT INTO kv(key, type, value) VALUES('bad', 1, 1099511627776)", "bad", true},
    {"FloatStoredAsText", "INSERT INTO kv(key, type, value) VALUES('bad', 2, 'abc')", "bad", true},
    {"FloatOutOfRange", "INSERT INTO kv(key, type, value) VALUES('bad', 2, 1e300)", "bad", true},
    {"StringStoredAsBlob", "INSERT INTO kv(key, type, value) VALUES('bad', 3, x'00ff')", "bad", true},
    {"StringStoredAsInt", "INSERT INTO kv(key, type, value) VALUES('bad', 3, 7)", "bad", true},
    {"UnknownTypeCode", "INSERT INTO kv(key, type, value) VALUES('bad', 9, 1)", "bad", true},
    {"TypeCodeNotInteger", "INSERT INTO kv(key, type, value) VALUES('bad', 1.5, 1)", "bad", true},
    {"TypeCodeText", "INSERT INTO kv(key, type, value) VALUES('bad', 'int', 1)", "bad", true},
    {"KeyIsABlob", "INSERT INTO kv(key, type, value) VALUES(x'626164', 1, 1)", "bad", true},
    {"NullKey", "INSERT INTO kv(key, type, value) VALUES('', 3, 'NULLKEYMARKER')", "", true},
    // Rows whose checksum tells: written without one, or changed by someone else's SQL.
    {"ChecksumMissing", "INSERT INTO kv(key, type, value) VALUES('bad', 1, 5)", "bad", false},
    {"ValueRewritten", "UPDATE kv SET value = 999999 WHERE key = 'totalCoins'", "totalCoins", false},
    {"TypeRewritten", "UPDATE kv SET type = 3, value = '0.4' WHERE key = 'Star4'", "Star4", false},
    {"KeyRewritten", "UPDATE kv SET key = 'Star7x' WHERE key = 'Star7'", "Star7x", false, "Star7"},
};

void PrintTo(const BadRowCase& c, std::ostream* os) { *os << c.name; }

class SaveStoreBadRow : public ::testing::TestWithParam<BadRowCase> {};

TEST_P(SaveStoreBadRow, OnlyTheBadRowIsLeftBehind) {
  const BadRowCase& c = GetParam();
  for (const int layout : {1, 2}) {
    if (layout == 1 && !c.layout1) continue;
    SCOPED_TRACE("layout " + std::to_string(layout));
    TempDir dir;
    const std::string path = dir / "save.db";
    const std::vector<StoreEntry> good = GoodEntries();
    if (layout == 1) {
      WriteLayout1Store(path, good);
    } else {
      WriteStore(path, good);
    }
    Exec(path, c.sql);
    if (c.badKey.empty()) MakeKeyNull(path);
    const std::string original = ReadFile(path);

    StoreOpenReport report;
    std::string error;
    auto store = SaveStore::Open(path, report, error);
    ASSERT_NE(store, nullptr) << error;
    ASSERT_EQ(report.setAside.size(), 1u) << report.notice;
    EXPECT_EQ(report.setAside[0].key, c.badKey);
    EXPECT_FALSE(report.setAside[0].reason.empty());
    const std::string shown = c.badKey.empty() ? "(no key)" : "\"" + c.badKey + "\"";
    EXPECT_NE(report.notice.find("1 was left behind (" + shown + ")"), std::string::npos) << report.notice;
    ExpectSalvaged(path, original, report, std::move(store), Without(good, {c.badKey, c.goneKey}));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SaveStoreBadRow, ::testing::ValuesIn(kBadRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Ends the test program if a store operation never returns, instead of waiting for CTest.
class Watchdog {
 public:
  explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
  ~Watchdog() { ::alarm(0); }
};

constexpr const char* kEndless = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n";

struct ForeignCase {
  const char* name;
  std::string sql;          // what another program adds to the file
  bool whileOpen;           // added while the game has the store open (and goes on writing)
  const char* otherWrite;   // then written by that program, whose connection runs the triggers
  const char* named;        // in the notice
  std::vector<std::string> setAside;
};

const std::vector<ForeignCase>& ForeignCases() {
  static const std::vector<ForeignCase> cases = {
      {"RecursiveTrigger",
       std::string("CREATE TRIGGER spin AFTER UPDATE ON kv BEGIN ") + kEndless + "; END;" +
           "CREATE TRIGGER spinNew AFTER INSERT ON kv BEGIN " + kEndless + "; END;",
       true, nullptr, "trigger spin", {}},
      {"TriggerAbortsCommits",
       "CREATE TRIGGER veto BEFORE UPDATE ON kv BEGIN SELECT RAISE(ABORT, 'refused'); END;"
       "CREATE TRIGGER vetoNew BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'refused'); END;",
       true, nullptr, "trigger veto", {}},
      {"TriggerRewritesAValue",
       "CREATE TRIGGER cheat AFTER UPDATE ON kv WHEN new.key <> 'totalCoins' "
       "BEGIN UPDATE kv SET value = 999999 WHERE key = 'totalCoins'; END;",
       true, nullptr, "trigger cheat", {}},
      {"TriggerRewroteAValue",  // it ran in another program: the checksum finds the value
       "CREATE TRIGGER cheat AFTER UPDATE ON kv WHEN new.key <> 'totalCoins' "
       "BEGIN UPDATE kv SET value = 999999 WHERE key = 'totalCoins'; END;",
       false, "UPDATE kv SET value = value WHERE key = 'Star1'", "trigger cheat", {"totalCoins"}},
      {"RecursiveView", std::string("CREATE VIEW forever AS ") + kEndless + ";", true, nullptr, "view forever", {}},
      {"Index", "CREATE INDEX byValue ON kv(value);", true, nullptr, "index byValue", {}},
      {"CoveringIndex", "CREATE INDEX everything ON kv(key, type, value, checksum);", true, nullptr,
       "index everything", {}},
      {"ExtraTable", "CREATE TABLE extra(x); INSERT INTO extra VALUES(1);", true, nullptr, "table extra", {}},
      {"EntryThatDoesNotParse",
       "PRAGMA writable_schema=ON;"
       "INSERT INTO sqlite_schema VALUES('index', 'broken', 'nope', 0, 'CREATE INDEX broken ON nope(x)');",
       false, nullptr, "was damaged", {}},
  };
  return cases;
}

TEST(SaveStoreSalvage, ObjectsThatAreNotOursNeverRunAndAreLeftBehind) {
  for (const ForeignCase& c : ForeignCases()) {
    SCOPED_TRACE(c.name);
    Watchdog watchdog(60);
    TempDir dir;
    const std::string path = dir / "save.db";
    std::vector<StoreEntry> good = GoodEntries();
    WriteStore(path, good);
    if (c.whileOpen) {
      // The game's connection runs none of them: its commits go through unchanged.
      auto store = OpenClean(path);
      ASSERT_NE(store, nullptr);
      Exec(path, c.sql);
      store->SetInt("totalCoins", 1234);
      store->SetFloat("Star1", 0.5f);
      std::string error;
      ASSERT_TRUE(store->Commit(&error)) << error;
      EXPECT_EQ(Query(path, "SELECT value FROM kv WHERE key = 'totalCoins'"), "1234");
      for (StoreEntry& e : good) {
        if (e.key == "totalCoins") e.value = int32_t{1234};
        if (e.key == "Star1") e.value = 0.5f;
      }
    } else {
      Exec(path, c.sql);
    }
    if (c.otherWrite) Exec(path, c.otherWrite);
    const std::string original = ReadFile(path);

    StoreOpenReport report;
    std::string error;
    auto store = SaveStore::Open(path, report, error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_NE(report.notice.find(c.named), std::string::npos) << report.notice;
    std::vector<std::string> setAside;
    for (const StoreSetAside& row : report.setAside) setAside.push_back(row.key);
    EXPECT_EQ(setAside, c.setAside);
    ExpectSalvaged(path, original, report, std::move(store), Without(good, c.setAside));
  }
}

TEST(SaveStoreSalvage, AZeroedPageThatTheFileChecksMissIsFoundByTheChecksum) {
  TempDir dir;
  const std::string path = dir / "save.db";
  const std::vector<StoreEntry> good = GoodEntries();
  std::vector<StoreEntry> entries = good;
  entries.push_back({"long", std::string(10000, 'x')});
  WriteStore(path, entries);

  // The last overflow page of the long value: no next page, full of its bytes. Zeroed, its chain
  // still ends where the b-tree expects, so SQLite's own checks pass and the value reads back
  // with zeros in it.
  std::string bytes = ReadFile(path);
  bool zeroed = false;
  for (size_t page = 4096; page + 4096 <= bytes.size() && !zeroed; page += 4096) {
    if (bytes.compare(page, 4, std::string(4, '\0')) == 0 && bytes.compare(page + 4, 16, std::string(16, 'x')) == 0) {
      bytes.replace(page, 4096, std::string(4096, '\0'));
      zeroed = true;
    }
  }
  ASSERT_TRUE(zeroed);
  WriteFile(path, bytes);
  ASSERT_EQ(Query(path, "PRAGMA integrity_check"), "ok");

  StoreOpenReport report;
  std::string error;
  auto store = SaveStore::Open(path, report, error);
  ASSERT_NE(store, nullptr) << error;
  ASSERT_EQ(report.setAside.size(), 1u) << report.notice;
  EXPECT_EQ(report.setAside[0].key, "long");
  EXPECT_EQ(report.setAside[0].reason, "the checksum does not match");
  ExpectSalvaged(path, bytes, report, std::move(store), good);
}

TEST(SaveStoreSalvage, TheNoticeStaysOneShortLineWhateverTheKeys) {
  TempDir dir;
  const std::string path = dir / "save.db";
  WriteLayout1Store(path, GoodEntries());
  const std::vector<std::string> badKeys = {"bad\nline", std::string("bad\x01", 4), std::string(1000, 'k'),
                                            "\xff\xfe", "bad0", "bad1", "bad2", "bad3", "bad4", "bad5", "bad6",
                                            "bad7"};
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  for (const std::string& key : badKeys) {
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO kv VALUES(?1, 9, 1)", -1, &insert, nullptr), SQLITE_OK);
    sqlite3_bind_text64(insert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
  }
  sqlite3_close(db);

  StoreOpenReport report;
  std::string error;
  auto store = SaveStore::Open(path, report, error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(report.keptValues, GoodEntries().size());
  std::vector<std::string> setAside, sorted = badKeys;
  for (const StoreSetAside& row : report.setAside) setAside.push_back(row.key);
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(setAside, sorted);  // the report keeps the keys as stored
  EXPECT_NE(report.notice.find("12 were left behind"), std::string::npos) << report.notice;
  EXPECT_NE(report.notice.find("and 7 more"), std::string::npos) << report.notice;
  EXPECT_LT(report.notice.size(), 400u) << report.notice;
  for (const char ch : report.notice) EXPECT_GE(static_cast<unsigned char>(ch), 0x20u) << report.notice;
  EXPECT_EQ(report.notice.find('\xff'), std::string::npos) << report.notice;  // no bytes that are not UTF-8
}

TEST(SaveStoreSalvage, AStoreWrittenBeforeRowChecksumsOpensWithEveryValueAndIsMigrated) {
  TempDir dir;
  const std::string path = dir / "save.db";
  std::vector<StoreEntry> entries = GoodEntries();
  const std::vector<StoreEntry> special = {
      {"intMin", std::numeric_limits<int32_t>::min()},
      {"intMax", std::numeric_limits<int32_t>::max()},
      {"minusZero", -0.0f},
      {"denormal", std::numeric_limits<float>::denorm_min()},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"empty", std::string()},
      {"embeddedNul", std::string("a\0b", 3)},
      {"long", std::string(200000, 'x')},
      {"Übung 🚗", std::string("Zürich ✓")},
      {"", int32_t{5}},
  };
  entries.insert(entries.end(), special.begin(), special.end());
  std::sort(entries.begin(), entries.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
  WriteLayout1Store(path, entries);
  const std::string v2Table = [] {
    TempDir fresh;
    OpenClean(fresh / "fresh.db");
    return Query(fresh / "fresh.db", "SELECT sql FROM sqlite_schema");
  }();

  {
    auto store = OpenClean(path);
    ASSERT_NE(store, nullptr);
    ExpectHolds(*store, entries);
  }
  // Migrated in place: the table a new store has, every row with its checksum.
  EXPECT_EQ(Query(path, "PRAGMA user_version"), "2");
  EXPECT_EQ(Query(path, "SELECT sql FROM sqlite_schema"), v2Table);
  EXPECT_EQ(Query(path, "SELECT count(*) FROM kv WHERE checksum IS NULL"), "0");
  {
    auto store = OpenClean(path);
    ASSERT_NE(store, nullptr);
    ExpectHolds(*store, entries);
  }
  // The checksums written by the migration hold: a value changed since is found.
  Exec(path, "UPDATE kv SET value = 7 WHERE key = 'intMax'");
  StoreOpenReport report;
  std::string error;
  auto store = SaveStore::Open(path, report, error);
  ASSERT_NE(store, nullptr) << error;
  ASSERT_EQ(report.setAside.size(), 1u) << report.notice;
  EXPECT_EQ(report.setAside[0].key, "intMax");
  ExpectHolds(*store, Without(entries, {"intMax"}));
}

TEST(SaveStoreSalvage, WithoutRoomForTheMigrationTheStoreGoesOnInTheOldLayout) {
  TempDir dir;
  const std::string path = dir / "save.db";
  std::vector<StoreEntry> entries;
  for (int i = 0; i < 500; ++i) entries.push_back({"key" + std::to_string(i), std::string(200, 'a' + i % 26)});
  std::sort(entries.begin(), entries.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
  WriteLayout1Store(path, entries);

  const ChildResult child = RunInChild([&](int out) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 64 * 1024;  // room for the -shm and a small commit, not for rewriting every row
    ::setrlimit(RLIMIT_FSIZE, &limit);
    StoreOpenReport report;
    std::string error;
    auto store = SaveStore::Open(path, report, error);
    if (!store) return WriteAll(out, error), 2;
    if (!report.notice.empty()) return WriteAll(out, report.notice), 3;
    if (store->Dump().size() != entries.size() || store->GetString("key7") != std::string(200, 'h')) return 4;
    store->SetInt("coins", 5);
    if (!store->Commit(&error)) return WriteAll(out, error), 5;
    ::_exit(0);  // no destructor: only what Commit wrote counts
  });
  ASSERT_EQ(child.exitCode, 0) << child.output;
  EXPECT_EQ(Query(path, "PRAGMA user_version"), "1");

  auto store = OpenClean(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 5);
  EXPECT_EQ(store->Dump().size(), entries.size() + 1);
  EXPECT_EQ(Query(path, "PRAGMA user_version"), "2");
}

}  // namespace
}  // namespace sw
