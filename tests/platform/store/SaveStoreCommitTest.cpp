// Commits: one transaction per frame with each changed key written once, nothing written before
// Commit, progress kept through a process kill, and failures that keep the changes for a retry.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/SaveStore.h"
#include "platform/store/StoreTestSupport.h"

namespace sw {
namespace {

using testing::ChildResult;
using testing::OpenClean;
using testing::RunInChild;
using testing::TempDir;
using testing::WriteAll;

// Counts the transactions and row writes of every SQLite connection opened in this process
// while installed, so the store's own connection is observed from outside.
class SqliteCounters {
 public:
  SqliteCounters() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Attach)); }
  ~SqliteCounters() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Attach)); }
  static inline int commits = 0;
  static inline int rowWrites = 0;

 private:
  static int Attach(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, [](void*) { ++commits; return 0; }, nullptr);
    sqlite3_trace_v2(
        db, SQLITE_TRACE_PROFILE,
        [](unsigned, void*, void* stmt, void*) {
          if (std::string_view(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))).starts_with("INSERT")) ++rowWrites;
          return 0;
        },
        nullptr);
    return SQLITE_OK;
  }
};

TEST(SaveStoreCommit, WritesEachChangedKeyOnceInOneTransaction) {
  SqliteCounters counters;
  TempDir dir;
  auto store = OpenClean(dir / "save.db");
  ASSERT_NE(store, nullptr);
  store->SetInt("same", 1);
  ASSERT_TRUE(store->Commit());

  struct Frame {
    const char* name;
    std::function<void(SaveStore&)> writes;
    int commits;
    int rowWrites;
  };
  const std::vector<Frame> frames = {
      {"three keys, one written many times",
       [](SaveStore& s) {
         for (int i = 0; i < 100; ++i) s.SetInt("a", i);
         s.SetFloat("b", 1.0f);
         s.SetString("c", "x");
         s.SetString("a", "retyped");
       },
       1, 3},
      {"nothing written", [](SaveStore&) {}, 0, 0},
      {"only values already stored", [](SaveStore& s) { s.SetInt("same", 1); s.SetString("c", "x"); }, 0, 0},
      {"one key", [](SaveStore& s) { s.SetInt("same", 2); }, 1, 1},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.name);
    SqliteCounters::commits = 0;
    SqliteCounters::rowWrites = 0;
    f.writes(*store);
    EXPECT_EQ(store->HasPendingWrites(), f.commits > 0);
    ASSERT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(SqliteCounters::commits, f.commits);
    EXPECT_EQ(SqliteCounters::rowWrites, f.rowWrites);
  }
}

TEST(SaveStoreCommit, UncommittedWritesAreLostWhenTheProcessDies) {
  TempDir dir;
  const std::string path = dir / "save.db";
  const ChildResult child = RunInChild([&](int) {
    StoreOpenReport report;
    std::string error;
    auto store = SaveStore::Open(path, report, error);
    if (!store) return 2;
    store->SetInt("coins", 1);
    if (!store->Commit()) return 3;
    store->SetInt("coins", 2);
    store->SetString("name", "unsaved");
    ::_exit(0);  // no destructor, like a crash in mid-frame
  });
  ASSERT_EQ(child.exitCode, 0);
  auto store = OpenClean(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 1);
  EXPECT_FALSE(store->HasKey("name"));
}

TEST(SaveStoreCommit, ClosingTheStoreSavesTheFrameInProgress) {
  TempDir dir;
  const std::string path = dir / "save.db";
  {
    auto store = OpenClean(path);
    ASSERT_NE(store, nullptr);
    store->SetInt("coins", 3);
  }
  auto store = OpenClean(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 3);
}

// The keys of frame k, all derived from k, so that a mix of two frames shows.
std::string Blob(int32_t k) {
  return std::string(static_cast<size_t>(20000 + k * 7919 % 50000), static_cast<char>('a' + k % 26));
}

void WriteFrame(SaveStore& store, int32_t k) {
  store.SetInt("frame", k);
  store.SetInt("triple", k * 3);
  store.SetFloat("half", static_cast<float>(k) * 0.5f);
  store.SetString("label", "frame " + std::to_string(k));
  // Large and varying: each commit spans many pages (so that kills land inside commits), and WAL
  // growth and checkpoints happen within the stream.
  store.SetString("blob", Blob(k));
}

TEST(SaveStoreCommit, KilledWriterLeavesTheLastReportedFrameOrLaterIntact) {
  struct KillCase {
    int32_t afterFrame;
    useconds_t extraDelay;  // lets the writer run on, so the kill lands at varied points
  };
  const std::vector<KillCase> cases = {{200, 0}, {230, 150}, {300, 700}, {420, 2000}, {650, 5000}, {900, 333}};
  for (const KillCase& c : cases) {
    SCOPED_TRACE("kill after frame " + std::to_string(c.afterFrame));
    TempDir dir;
    const std::string path = dir / "save.db";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      StoreOpenReport report;
      std::string error;
      auto store = SaveStore::Open(path, report, error);
      if (!store) ::_exit(2);
      for (int32_t k = 1;; ++k) {
        WriteFrame(*store, k);
        if (!store->Commit()) ::_exit(3);
        if (::write(fds[1], &k, sizeof k) != sizeof k) ::_exit(4);
      }
    }
    ::close(fds[1]);
    int32_t lastReported = 0, k = 0;
    while (lastReported < c.afterFrame && ::read(fds[0], &k, sizeof k) == sizeof k) lastReported = k;
    ASSERT_EQ(lastReported, c.afterFrame) << "the writer stopped early";
    ::usleep(c.extraDelay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";
    // Frames reported before the kill are committed, whether or not we had read them yet.
    while (::read(fds[0], &k, sizeof k) == sizeof k) lastReported = k;
    ::close(fds[0]);

    auto store = OpenClean(path);
    ASSERT_NE(store, nullptr);
    const int32_t frame = store->GetInt("frame");
    EXPECT_GE(frame, lastReported);
    EXPECT_LE(frame, lastReported + 1);  // at most the one commit that could not be reported
    EXPECT_EQ(store->GetInt("triple"), frame * 3);
    EXPECT_EQ(store->GetFloat("half"), static_cast<float>(frame) * 0.5f);
    EXPECT_EQ(store->GetString("label"), "frame " + std::to_string(frame));
    EXPECT_EQ(store->GetString("blob"), Blob(frame));
    EXPECT_EQ(store->Dump().size(), 5u);
  }
}

TEST(SaveStoreCommit, FailsWhileAnotherConnectionHoldsTheWriteLockThenRetries) {
  TempDir dir;
  const std::string path = dir / "save.db";
  auto store = OpenClean(path);
  ASSERT_NE(store, nullptr);
  store->SetInt("coins", 5);
  ASSERT_TRUE(store->Commit());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  store->SetInt("coins", 6);
  store->SetString("name", "Ada");
  std::string error;
  EXPECT_FALSE(store->Commit(&error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_TRUE(store->HasPendingWrites());
  EXPECT_EQ(store->GetInt("coins"), 6);  // the mirror keeps the new values
  store->SetInt("coins", 7);             // the next frame goes on writing
  EXPECT_FALSE(store->Commit(&error));

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  error.clear();
  EXPECT_TRUE(store->Commit(&error)) << error;
  EXPECT_FALSE(store->HasPendingWrites());
  store.reset();

  store = OpenClean(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 7);
  EXPECT_EQ(store->GetString("name"), "Ada");
}

// RLIMIT_FSIZE makes writes past a size fail with EFBIG, as a full disk would, for root too.
void LimitFileSize(rlim_t bytes) {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(SaveStoreCommit, DiskFullKeepsChangesPendingAndTheNextCommitSavesThem) {
  TempDir dir;
  const std::string path = dir / "save.db";
  const std::string big(1 << 20, 'z');
  const ChildResult child = RunInChild([&](int out) {
    StoreOpenReport report;
    std::string error;
    auto store = SaveStore::Open(path, report, error);
    if (!store) return 2;
    store->SetInt("coins", 1);
    if (!store->Commit()) return 3;
    LimitFileSize(256 * 1024);
    store->SetString("big", big);
    store->SetInt("coins", 2);
    if (store->Commit(&error)) return 4;
    WriteAll(out, error);
    if (!store->HasPendingWrites() || store->GetString("big") != big) return 5;
    if (store->Commit(&error)) return 6;  // still full
    LimitFileSize(RLIM_INFINITY);
    if (!store->Commit(&error)) return 7;
    ::_exit(0);  // no destructor: only what Commit wrote counts
  });
  ASSERT_EQ(child.exitCode, 0) << child.output;
  EXPECT_NE(child.output.find(path), std::string::npos) << child.output;
  auto store = OpenClean(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 2);
  EXPECT_EQ(store->GetString("big"), big);
}

}  // namespace
}  // namespace sw
