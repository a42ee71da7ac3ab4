// The file around the data: where it lives, its modes, damaged files moved aside, and places
// that cannot be written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/store/SaveStore.h"
#include "platform/store/StoreTestSupport.h"

namespace sw {
namespace {

using testing::ChildResult;
using testing::Exec;
using testing::Exists;
using testing::Mode;
using testing::OpenClean;
using testing::RandomBytes;
using testing::ReadFile;
using testing::RunInChild;
using testing::TempDir;
using testing::WriteAll;
using testing::WriteFile;

// A real store of ours, closed (checkpointed) so that everything is in the main file.
void MakeStore(const std::string& path, int keys) {
  auto store = OpenClean(path);
  ASSERT_NE(store, nullptr);
  // Keys carry no zero padding, so they sort as text: key1, key10, key100, key2. With 3000 keys
  // the values alone take 300000 bytes, which spreads the rows over dozens of 4096-byte pages.
  for (int i = 0; i < keys; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
  ASSERT_TRUE(store->Commit());
}

// How much of a damaged file the fresh store holds: nothing, some of the rows, or all of them.
enum class Kept { None, Some, All };

// One way to produce a damaged file. make is a plain function pointer, so the lambdas in the table
// cannot capture and must do all their work through path; kept picks the branch of the switch in
// the test.
struct DamageCase {
  const char* name;
  void (*make)(const std::string& path);
  Kept kept;
};

// Bytes of the file's first page, patched in place.
void PatchHeader(const std::string& path, size_t offset, const std::string& bytes) {
  std::string file = ReadFile(path);
  // The replacement has the same length, so later bytes keep their offsets. A literal argument
  // converts only up to its first NUL: "\x03\x00" replaces one byte, and a page size of 10 00
  // (4096) becomes 03 00 (768).
  file.replace(offset, bytes.size(), bytes);
  WriteFile(path, file);
}

// Rows that are bad one by one are in SaveStoreSalvageTest.cpp.
const DamageCase kDamageCases[] = {
    {"Garbage", [](const std::string& p) { WriteFile(p, RandomBytes(8192, 1)); }, Kept::None},
    {"ShortText", [](const std::string& p) { WriteFile(p, "not a database\n"); }, Kept::None},
    {"SqliteHeaderThenGarbage",
     [](const std::string& p) { WriteFile(p, std::string("SQLite format 3\0", 16) + RandomBytes(4080, 2)); }, Kept::None},
    // A damaged header: SQLite answers "file is not a database" or "unsupported file format".
    {"ZeroedFirstPage", [](const std::string& p) { MakeStore(p, 300); PatchHeader(p, 0, std::string(4096, '\0')); },
     Kept::None},
    {"TruncatedInTheHeader", [](const std::string& p) { MakeStore(p, 300); std::filesystem::resize_file(p, 60); },
     Kept::None},
    {"PageSizeNotAPowerOfTwo", [](const std::string& p) { MakeStore(p, 300); PatchHeader(p, 16, "\x03\x00"); },
     Kept::None},
    {"UnknownFormatVersion", [](const std::string& p) { MakeStore(p, 300); PatchHeader(p, 18, "\x03\x03"); },
     Kept::None},
    {"UnsupportedSchemaFormat",
     [](const std::string& p) { MakeStore(p, 300); PatchHeader(p, 44, std::string("\0\0\0\x09", 4)); }, Kept::None},
    {"TruncatedStore",
     [](const std::string& p) {
       MakeStore(p, 3000);
       // Multiplying before dividing keeps the integer arithmetic exact to the byte. The pages
       // past the cut are gone with their rows while the earlier ones stay readable, hence
       // Kept::Some.
       std::filesystem::resize_file(p, std::filesystem::file_size(p) * 2 / 5);
     },
     Kept::Some},
    {"PageOverwritten",
     [](const std::string& p) {
       MakeStore(p, 3000);
       std::string bytes = ReadFile(p);
       const std::string junk = RandomBytes(4096, 3);
       // Rounds the middle of the file down to a page start so that exactly one page is lost. For
       // 101 pages, 413696 / 2 = 206848, which rounds down to 204800, the start of page 51.
       bytes.replace(bytes.size() / 2 / 4096 * 4096, 4096, junk);
       WriteFile(p, bytes);
     },
     Kept::Some},
    {"FreeListBroken",  // found by quick_check only: reading the rows never touches free pages
     [](const std::string& p) {
       MakeStore(p, 3000);
       // Text comparison leaves only key0 and key1, since even key10 sorts after key1. The pages
       // emptied by the delete go to SQLite's free list, and the two remaining rows are what
       // Kept::All expects.
       Exec(p, "DELETE FROM kv WHERE key > 'key1';");
       std::string bytes = ReadFile(p);
       // char may be signed, so a byte of 0x80 or more must pass through unsigned char, or its
       // sign bits would spoil the number assembled below.
       const auto byteAt = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
       // Offset 32 of the SQLite header holds the page number of the first free-list trunk page,
       // high byte first: 00 00 00 2A is page 42.
       const uint32_t trunk = byteAt(32) << 24 | byteAt(33) << 16 | byteAt(34) << 8 | byteAt(35);
       // Zero would mean that there is no free list, and page 1 is the header page itself. Either
       // would make the overwrite below hit the wrong place.
       ASSERT_GT(trunk, 1u);
       // SQLite counts pages from 1, so page 42 starts at 41 * 4096 = 167936. Filled with 0xff,
       // the trunk page names a next page and an entry count that cannot exist.
       bytes.replace((trunk - 1) * 4096, 4096, std::string(4096, '\xff'));
       WriteFile(p, bytes);
     },
     Kept::All},
    {"ForeignDatabase",
     [](const std::string& p) { Exec(p, "CREATE TABLE players(name TEXT, score INTEGER); INSERT INTO players VALUES('x', 1);"); },
     Kept::None},
    {"ForeignApplicationId",
     [](const std::string& p) {
       Exec(p, "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value); PRAGMA application_id=1234;");
     },
     Kept::None},
    {"NewerVersion", [](const std::string& p) { MakeStore(p, 1); Exec(p, "PRAGMA user_version=3;"); }, Kept::None},
    {"TableMissing", [](const std::string& p) { MakeStore(p, 1); Exec(p, "DROP TABLE kv; CREATE TABLE other(x);"); },
     Kept::None},
    {"KeyNotUnique",
     [](const std::string& p) {
       MakeStore(p, 1);
       // The new table has the right name but no primary key, so nothing in it would stop two rows
       // from sharing a key. The row MakeStore wrote goes with the dropped table.
       Exec(p, "DROP TABLE kv; CREATE TABLE kv(key TEXT, type INTEGER, value);");
     },
     Kept::None},
};

// GoogleTest finds this by argument-dependent lookup; without it, a parameter would be printed as
// raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class SaveStoreDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SaveStoreDamage, FileIsMovedAsideAndAFreshStoreWorks) {
  TempDir dir;
  const std::string path = dir / "save.db";
  GetParam().make(path);
  // Must be read before Open, which moves this file away and puts a fresh one at the same path.
  const std::string original = ReadFile(path);

  StoreOpenReport report;
  std::string error;
  auto store = SaveStore::Open(path, report, error);
  ASSERT_NE(store, nullptr) << error;
  // regex_match has to cover the whole string, so nothing may follow the time. The digits have the
  // layout that Stamp produces.
  EXPECT_TRUE(std::regex_match(report.movedAsideTo, std::regex(".*/save\\.db\\.damaged-\\d{8}-\\d{6}")))
      << report.movedAsideTo;
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files on a failure.
  EXPECT_TRUE(ReadFile(report.movedAsideTo) == original) << "the moved file differs from the damaged one";
  EXPECT_NE(report.notice.find(path), std::string::npos) << report.notice;
  EXPECT_NE(report.notice.find(report.movedAsideTo), std::string::npos) << report.notice;
  EXPECT_EQ(report.notice.find('\n'), std::string::npos);

  // What was kept is exactly what MakeStore wrote under those keys.
  const std::vector<StoreEntry> kept = store->Dump();
  for (const StoreEntry& e : kept) {
    SCOPED_TRACE(e.key);
    EXPECT_TRUE(std::regex_match(e.key, std::regex("key\\d+")));
    EXPECT_EQ(e.value, StoreValue(std::string(100, 'v')));
  }
  EXPECT_EQ(report.keptValues, kept.size());
  // The notice must promise fresh progress exactly when nothing was kept. For Some, the lower
  // bound shows that salvage did real work and the upper one that the damage did cost rows.
  switch (GetParam().kept) {
    case Kept::None:
      EXPECT_TRUE(kept.empty());
      EXPECT_NE(report.notice.find("fresh progress"), std::string::npos) << report.notice;
      break;
    case Kept::Some:
      EXPECT_GT(kept.size(), 100u);
      EXPECT_LT(kept.size(), 3000u);
      EXPECT_EQ(report.notice.find("fresh progress"), std::string::npos) << report.notice;
      break;
    case Kept::All:
      EXPECT_EQ(kept.size(), 2u);
      EXPECT_TRUE(report.setAside.empty());
      EXPECT_NE(report.notice.find("all 2 saved values were kept"), std::string::npos) << report.notice;
      break;
  }

  store->SetInt("coins", 12);
  ASSERT_TRUE(store->Commit());
  // The store has to be closed before the reopen, so that the second one reads what reached the
  // file and not what the first held in memory.
  store.reset();
  store = OpenClean(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 12);
  // MakeStore never writes "coins", so the commit adds exactly one entry to what was kept.
  EXPECT_EQ(store->Dump().size(), kept.size() + 1);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Files, SaveStoreDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveStoreFile, StaleJournalFilesOfADamagedFileGoWithIt) {
  TempDir dir;
  const std::string path = dir / "save.db";
  WriteFile(path, RandomBytes(4096, 4));
  const std::vector<std::string> suffixes = {"-wal", "-shm", "-journal"};
  // The suffix is added to the contents so that the three files differ, and a mix-up between them
  // while moving would show.
  for (const auto& s : suffixes) WriteFile(path + s, RandomBytes(8192, 5) + s);

  StoreOpenReport report;
  std::string error;
  auto store = SaveStore::Open(path, report, error);
  ASSERT_NE(store, nullptr) << error;
  ASSERT_FALSE(report.movedAsideTo.empty());
  for (const auto& s : suffixes) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(ReadFile(report.movedAsideTo + s) == RandomBytes(8192, 5) + s);  // kept byte for byte
  }
  // Only -journal can be checked for absence: the open store works in WAL mode and has its own
  // -wal and -shm at these names.
  EXPECT_FALSE(Exists(path + "-journal"));
  EXPECT_TRUE(store->Dump().empty());
  store->SetInt("coins", 1);
  ASSERT_TRUE(store->Commit());
  store.reset();
  auto reopened = OpenClean(path);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->Dump().size(), 1u);
  EXPECT_EQ(reopened->GetInt("coins"), 1);
}

// Local time in the form used in the names of damaged files; its 15 characters and the terminator
// fit the buffer.
std::string Stamp(std::time_t t) {
  std::tm local{};
  ::localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

TEST(SaveStoreFile, MovingAsideNeverOverwritesAnEarlierDamagedFile) {
  TempDir dir;
  const std::string path = dir / "save.db";
  // Occupy the names of this second and the next ones.
  const std::time_t now = std::time(nullptr);
  std::vector<std::string> taken;
  for (int i = 0; i < 3; ++i) {
    // Covers now, now + 1 and now + 2, so an Open that starts a moment later still meets an
    // occupied name and has to find another.
    taken.push_back(path + ".damaged-" + Stamp(now + i));
    WriteFile(taken.back(), "earlier " + std::to_string(i));
  }
  WriteFile(path, "damaged once");
  StoreOpenReport first, second;
  std::string error;
  // The returned store is a temporary that closes at the end of this statement, so the next
  // WriteFile replaces a file that is no longer open.
  ASSERT_NE(SaveStore::Open(path, first, error), nullptr) << error;
  WriteFile(path, "damaged twice");
  ASSERT_NE(SaveStore::Open(path, second, error), nullptr) << error;

  EXPECT_NE(first.movedAsideTo, second.movedAsideTo);
  EXPECT_EQ(ReadFile(first.movedAsideTo), "damaged once");
  EXPECT_EQ(ReadFile(second.movedAsideTo), "damaged twice");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(taken[i]), "earlier " + std::to_string(i));
}

TEST(SaveStoreFile, EmptyFileIsAFreshStore) {
  TempDir dir;
  const std::string path = dir / "save.db";
  // SQLite takes a file of zero bytes as an empty database, so this must not count as damage.
  WriteFile(path, "");
  auto store = OpenClean(path);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->Dump().empty());
  store->SetString("name", "x");
  ASSERT_TRUE(store->Commit());
  store.reset();
  EXPECT_EQ(OpenClean(path)->GetString("name"), "x");
}

TEST(SaveStoreFile, CreatesFoldersAndFilesPrivatelyWhateverTheUmask) {
  // A permissive umask must not widen the modes, a strict one must not leave them unusable.
  for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
    // The trace shows the mask in decimal: 022 appears as 18 and 0277 as 191.
    SCOPED_TRACE("umask " + std::to_string(mask));
    TempDir dir;
    // mkdir is itself subject to the umask of the test run, so the chmod after it pins the mode
    // that is compared later.
    ASSERT_EQ(::mkdir((dir / "existing").c_str(), 0755), 0);
    ::chmod((dir / "existing").c_str(), 0755);
    const std::string path = dir / "existing/a/b/save.db";
    StoreOpenReport report;
    std::string error;
    // The umask belongs to the whole process. It is put back before the first ASSERT, which could
    // otherwise return and leave it changed for later tests.
    const mode_t oldMask = ::umask(mask);
    auto store = SaveStore::Open(path, report, error);
    // Commits while the mask is still in force, so files created by the first write are covered
    // too. A null store gives false without being touched.
    const bool committed = store && (store->SetInt("coins", 1), store->Commit(&error));
    ::umask(oldMask);
    ASSERT_NE(store, nullptr) << error;
    ASSERT_TRUE(committed) << error;
    EXPECT_EQ(store->path(), path);
    EXPECT_EQ(Mode(dir / "existing"), 0755u);  // folders that were there are left alone
    // Under umask 0277 a plain request for 0700 would end as 0500, and 0600 for the file as 0400;
    // under umask 0 nothing would be taken away.
    EXPECT_EQ(Mode(dir / "existing/a"), 0700u);
    EXPECT_EQ(Mode(dir / "existing/a/b"), 0700u);
    EXPECT_EQ(Mode(path), 0600u);
    // Checked while the store is open, because SQLite removes the -wal and -shm files when the
    // last connection closes.
    EXPECT_EQ(Mode(path + "-wal"), 0600u);
    EXPECT_EQ(Mode(path + "-shm"), 0600u);
  }
}

struct UnwritableCase {
  const char* name;
  std::string (*prepare)(const TempDir& dir);  // returns the path to open
  bool needsNonRoot;                           // permission bits do not stop root
};

const UnwritableCase kUnwritableCases[] = {
    {"UnderARegularFile",
     [](const TempDir& d) {
       WriteFile(d / "file", "x");
       return d / "file/stuntway/save.db";
     },
     false},
    {"SystemFileAsFolder", [](const TempDir&) { return std::string("/etc/passwd/x/save.db"); }, false},
    {"PathIsAFolder",
     [](const TempDir& d) {
       ::mkdir((d / "folder").c_str(), 0700);
       return d / "folder";
     },
     false},
    {"TrailingSlash", [](const TempDir& d) { return d / "stuntway/"; }, false},
    {"EmptyPath", [](const TempDir&) { return std::string(); }, false},
    {"ReadOnlyFolder",
     [](const TempDir& d) {
       ::mkdir((d / "ro").c_str(), 0500);
       // Mode 0500 lets the folder be entered but not changed, so the missing stuntway folder
       // cannot be created in it.
       return d / "ro/stuntway/save.db";
     },
     true},
    {"ReadOnlyFile",
     [](const TempDir& d) {
       // An empty file would otherwise open as a fresh store, so the mode set next is what makes
       // this case fail.
       WriteFile(d / "save.db", "");
       ::chmod((d / "save.db").c_str(), 0400);
       return d / "save.db";
     },
     true},
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class SaveStoreUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(SaveStoreUnwritable, OpenFailsWithOneLineNamingThePath) {
  if (GetParam().needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  TempDir dir;
  const std::string path = GetParam().prepare(dir);
  StoreOpenReport report;
  std::string error;
  EXPECT_EQ(SaveStore::Open(path, report, error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  // The path must appear in quotes exactly as it was passed, trailing slash included; for the
  // empty path that is just ''.
  EXPECT_NE(error.find("'" + path + "'"), std::string::npos) << error;
  // A place that cannot be written is an error and not damage, so no notice may be given.
  EXPECT_EQ(report.notice, "");
}

INSTANTIATE_TEST_SUITE_P(Paths, SaveStoreUnwritable, ::testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveStoreFile, OpenFailsCleanlyWhenTheDiskTakesNoData) {
  TempDir dir;
  const std::string path = dir / "stuntway/save.db";
  // Signal actions and resource limits hold for a whole process, so they are changed in a child.
  // SIGXFSZ would end it by default; ignored, the write returns an error that the store can
  // report.
  const ChildResult child = RunInChild([&](int out) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;  // every write fails with EFBIG, as on a full disk
    ::setrlimit(RLIMIT_FSIZE, &limit);
    StoreOpenReport report;
    std::string error;
    auto store = SaveStore::Open(path, report, error);
    WriteAll(out, error);
    // Exit code 0 stands for the expected failure to open; the parent checks it together with the
    // message sent through out.
    return store == nullptr ? 0 : 1;
  });
  EXPECT_EQ(child.exitCode, 0);
  EXPECT_NE(child.output.find("'" + path + "'"), std::string::npos) << child.output;
  EXPECT_EQ(child.output.find('\n'), std::string::npos) << child.output;
  // With room again, the same path works.
  auto store = OpenClean(path);
  // The failed attempt must leave nothing behind that would make this open fail or report damage.
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->Dump().empty());
}

// Restores an environment variable when the scope ends, also after a failed assertion. An empty
// optional means unset, which is kept apart from set to an empty string.
class ScopedEnv {
 public:
  explicit ScopedEnv(const char* name) : name_(name) {
    // Copied at once, because a later setenv or unsetenv may invalidate the pointer that getenv
    // returned.
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~ScopedEnv() { Set(old_); }
  void Set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SaveStoreFile, DefaultPathFollowsXdgDataHomeWhenAbsolute) {
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  };
  // An absolute value is used with or without its trailing slash and gives the same path; unset,
  // empty and relative values fall back to the folder under HOME.
  const std::vector<Case> cases = {
      {"/data/me", "/data/me/stuntway/save.db"},
      {"/data/me/", "/data/me/stuntway/save.db"},
      {std::nullopt, "/home/tester/.local/share/stuntway/save.db"},
      {"", "/home/tester/.local/share/stuntway/save.db"},
      {"relative/share", "/home/tester/.local/share/stuntway/save.db"},
  };
  ScopedEnv xdg("XDG_DATA_HOME"), home("HOME");
  home.Set("/home/tester");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    xdg.Set(c.xdg);
    // The variable changes on each round within one process, so DefaultPath has to read the
    // environment on every call; a remembered result would fail from the third case on.
    EXPECT_EQ(SaveStore::DefaultPath(), c.expected);
  }
}

}  // namespace
}  // namespace sw
