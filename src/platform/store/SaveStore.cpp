#include "platform/store/SaveStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <unordered_map>

namespace sw {

namespace {

// Marks the file as ours ("STWY"); user_version is the layout of the kv table.
constexpr int32_t kApplicationId = 0x53545759;
constexpr int32_t kSchemaVersion = 1;

constexpr const char* kCreateSql =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsertSql =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSelectAllSql = "SELECT key, type, value FROM kv";

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

const std::string kEmptyString;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

std::string ErrnoText(int err) { return std::strerror(err); }

bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// The SQLite message plus the OS reason when there is one ("disk I/O error (File too large)").
std::string SqliteReason(sqlite3* db) {
  std::string reason = sqlite3_errmsg(db);
  const int err = sqlite3_system_errno(db);
  const int primary = sqlite3_extended_errcode(db) & 0xff;
  if (err != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL)) {
    reason += " (" + ErrnoText(err) + ")";
  }
  if (primary == SQLITE_BUSY) reason += " (the file is in use by another program)";
  return reason;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Creates each missing folder of `dir` with mode 0700; existing folders are left as they are.
bool MakeFolders(const std::string& dir, std::string& reason) {
  if (dir.empty()) return true;
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = dir.find('/', pos + 1);
    const std::string prefix = dir.substr(0, pos);
    if (prefix.empty() || prefix == "/") continue;
    struct stat st;
    if (::stat(prefix.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        reason = Quoted(prefix) + " is not a folder";
        return false;
      }
      continue;
    }
    if (errno != ENOENT) {
      reason = "cannot reach the folder " + Quoted(prefix) + " (" + ErrnoText(errno) + ")";
      return false;
    }
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      reason = "cannot create the folder " + Quoted(prefix) + " (" + ErrnoText(errno) + ")";
      return false;
    }
    ::chmod(prefix.c_str(), 0700);  // the umask may have taken bits away
  }
  return true;
}

// Creates the file with mode 0600 when missing and checks that it is a regular, writable file.
bool PrepareFile(const std::string& path, std::string& reason) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  const bool created = fd >= 0;
  if (!created && errno == EEXIST) fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    reason = err == EISDIR ? std::string("it is a folder") : "cannot open it for writing (" + ErrnoText(err) + ")";
    return false;
  }
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) reason = "it is not a regular file";
  if (ok && created) ::fchmod(fd, 0600);
  ::close(fd);
  return ok;
}

// A non-empty file that does not start with the SQLite magic is damaged. Deciding this before
// SQLite reads it keeps its -wal and -shm as they were: SQLite would rebuild or delete them.
bool HasForeignHeader(const std::string& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;  // SQLite will report the reason
  char header[sizeof kMagic] = {};
  const ssize_t n = ::read(fd, header, sizeof header);
  ::close(fd);
  return n > 0 && std::memcmp(header, kMagic, sizeof kMagic) != 0;
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Renames the file and its journal companions to "<path>.damaged-<time>[-n]". A stale WAL or
// rollback journal left beside the fresh store would be replayed into it, so they go too.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& reason) {
  const std::string base = path + ".damaged-" + TimeStamp();
  std::string target = base;
  for (int n = 2; PathExists(target) || PathExists(target + "-wal") || PathExists(target + "-shm") ||
                  PathExists(target + "-journal");
       ++n) {
    target = base + "-" + std::to_string(n);
  }
  if (::rename(path.c_str(), target.c_str()) != 0) {
    reason = "cannot move it aside to " + Quoted(target) + " (" + ErrnoText(errno) + ")";
    return false;
  }
  movedTo = target;
  for (const char* suffix : kCompanions) {
    const std::string from = path + suffix;
    if (::rename(from.c_str(), (target + suffix).c_str()) != 0 && errno != ENOENT) {
      reason = "cannot move " + Quoted(from) + " aside (" + ErrnoText(errno) + ")";
      return false;
    }
  }
  return true;
}

enum class Outcome { Ready, Damaged, Failed };

struct Attempt {
  Outcome outcome = Outcome::Failed;
  std::string reason;  // for Failed: why; for Damaged: the first words of the player's notice
};

Attempt Failed(std::string reason) { return {Outcome::Failed, std::move(reason)}; }
Attempt Damaged(std::string reason = "was damaged") { return {Outcome::Damaged, std::move(reason)}; }
Attempt FromSqlite(sqlite3* db, int rc) { return IsDamageCode(rc) ? Damaged() : Failed(SqliteReason(db)); }

// Runs a statement that yields one integer (pragmas, counts).
int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Stmt stmt(raw);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(raw);
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
  out = sqlite3_column_int64(raw, 0);
  return SQLITE_OK;
}

int Prepare(sqlite3* db, const char* sql, Stmt& out) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  out.reset(raw);
  return rc;
}

}  // namespace

struct SaveStore::Impl {
  struct Slot {
    StoreValue value;
    bool dirty = false;
  };
  using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

  std::string path;
  Db connection;  // declared before the statements so that they are finalized first
  Stmt begin, upsert, commit, rollback;
  Map values;
  // Keys written since the last successful commit, each once. Map nodes never move or go away.
  std::vector<Map::value_type*> dirty;
  WriteObserver observer;

  const StoreValue* Find(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second.value;
  }

  template <typename Assign>
  void Write(std::string_view key, Assign&& assign) {
    auto it = values.find(key);
    const bool added = it == values.end();
    if (added) it = values.emplace(std::string(key), Slot{}).first;
    Slot& slot = it->second;
    // Rewriting the value already held changes nothing on disk. A new key always does, even
    // when its value equals the blank slot's (int 0).
    const bool changed = assign(slot.value) || added;
    if (changed && !slot.dirty) {
      slot.dirty = true;
      dirty.push_back(&*it);
    }
    if (observer) observer(it->first, slot.value);
  }

  bool Fail(std::string* error, const std::string& reason) {
    if (error) *error = "Could not save progress to " + Quoted(path) + ": " + reason;
    return false;
  }

  void RollbackIfOpen() {
    if (sqlite3_get_autocommit(connection.get())) return;
    sqlite3_step(rollback.get());
    sqlite3_reset(rollback.get());
  }

  bool BindValue(const std::string& key, const StoreValue& value) {
    sqlite3_stmt* s = upsert.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, static_cast<int>(value.index() + 1));
    if (const auto* i = std::get_if<int32_t>(&value)) return sqlite3_bind_int(s, 3, *i) == SQLITE_OK;
    // float -> double is exact, so the stored REAL reads back as the same float. SQLite turns NaN
    // into NULL; loading reads a NULL float as NaN.
    if (const auto* f = std::get_if<float>(&value)) return sqlite3_bind_double(s, 3, *f) == SQLITE_OK;
    const auto& text = std::get<std::string>(value);
    return sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
  }

  bool Commit(std::string* error) {
    if (dirty.empty()) return true;
    if (sqlite3* const db = connection.get()) {
      // A failed ROLLBACK last time would leave a transaction open and block BEGIN forever.
      RollbackIfOpen();
      if (sqlite3_step(begin.get()) != SQLITE_DONE) {
        const std::string reason = SqliteReason(db);
        sqlite3_reset(begin.get());
        return Fail(error, reason);
      }
      sqlite3_reset(begin.get());
      for (const auto* entry : dirty) {
        const bool bound = BindValue(entry->first, entry->second.value);
        const int rc = bound ? sqlite3_step(upsert.get()) : sqlite3_errcode(db);
        if (rc != SQLITE_DONE) {
          const std::string reason = SqliteReason(db);
          sqlite3_reset(upsert.get());
          RollbackIfOpen();
          return Fail(error, reason);
        }
        sqlite3_reset(upsert.get());
      }
      if (sqlite3_step(commit.get()) != SQLITE_DONE) {
        const std::string reason = SqliteReason(db);
        sqlite3_reset(commit.get());
        RollbackIfOpen();
        return Fail(error, reason);
      }
      sqlite3_reset(commit.get());
    }
    for (auto* entry : dirty) entry->second.dirty = false;
    dirty.clear();
    return true;
  }

  // One loaded row into the mirror. A row we could not have written means the file is not sound,
  // and is handled like any other damage: guessing a value could hand the player wrong progress.
  static bool LoadRow(sqlite3_stmt* row, Map& values) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER) return false;
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    const int valueType = sqlite3_column_type(row, 2);
    StoreValue value;
    switch (sqlite3_column_int64(row, 1)) {
      case static_cast<int>(StoreType::Int): {
        if (valueType != SQLITE_INTEGER) return false;
        const int64_t v = sqlite3_column_int64(row, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
        value = static_cast<int32_t>(v);
        break;
      }
      case static_cast<int>(StoreType::Float): {
        if (valueType == SQLITE_NULL) {
          value = std::numeric_limits<float>::quiet_NaN();
          break;
        }
        if (valueType != SQLITE_FLOAT) return false;
        const double v = sqlite3_column_double(row, 2);
        if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return false;  // would not fit a float
        value = static_cast<float>(v);
        break;
      }
      case static_cast<int>(StoreType::String): {
        if (valueType != SQLITE_TEXT) return false;
        value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)),
                            static_cast<size_t>(sqlite3_column_bytes(row, 2)));
        break;
      }
      default:
        return false;
    }
    values.insert_or_assign(std::move(key), Slot{std::move(value), false});
    return true;
  }

  Attempt OpenDatabase() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    connection.reset(raw);
    if (rc != SQLITE_OK) return raw ? Failed(SqliteReason(raw)) : Failed("out of memory");
    sqlite3* const db = raw;
    sqlite3_extended_result_codes(db, 1);

    // Recognise the file before changing anything in it. The first read of a file that is not an
    // SQLite database fails here with SQLITE_NOTADB.
    int64_t appId = 0, version = 0, objects = 0;
    if ((rc = QueryInt(db, "PRAGMA application_id", appId)) != SQLITE_OK) return FromSqlite(db, rc);
    if ((rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) return FromSqlite(db, rc);
    if ((rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) return FromSqlite(db, rc);
    // An empty file (or an SQLite file with nothing in it) is a new store.
    const bool fresh = appId == 0 && version == 0 && objects == 0;
    if (!fresh) {
      if (appId != kApplicationId) return Damaged("is not a Stuntway save");
      if (version > kSchemaVersion) return Damaged("was written by a newer version of Stuntway");
      if (version != kSchemaVersion) return Damaged();
      // quick_check reads every page (about 0.1 ms for a thousand keys, see bench_store) but
      // skips the index cross-checks of integrity_check; our one table has no separate index.
      sqlite3_stmt* checkRaw = nullptr;
      if ((rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &checkRaw, nullptr)) != SQLITE_OK)
        return FromSqlite(db, rc);
      Stmt check(checkRaw);
      rc = sqlite3_step(checkRaw);
      if (rc != SQLITE_ROW) return FromSqlite(db, rc);
      const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(checkRaw, 0));
      if (verdict == nullptr || std::strcmp(verdict, "ok") != 0) return Damaged();
    }

    // WAL: a commit is one append to the -wal file, and a torn append is ignored on recovery.
    // synchronous=NORMAL skips the fsync at each commit: a killed process loses nothing that was
    // committed (the data is in the OS cache), only a power cut can drop the last commits, and even
    // then the file stays consistent. Where WAL is not available (some network file systems) the
    // rollback journal with full syncs keeps the same guarantee, only slower.
    std::string mode;
    {
      sqlite3_stmt* modeRaw = nullptr;
      if ((rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &modeRaw, nullptr)) != SQLITE_OK)
        return FromSqlite(db, rc);
      Stmt modeStmt(modeRaw);
      if ((rc = sqlite3_step(modeRaw)) != SQLITE_ROW) return FromSqlite(db, rc);
      const unsigned char* text = sqlite3_column_text(modeRaw, 0);
      if (text) mode = reinterpret_cast<const char*>(text);
    }
    const char* sync = mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL";
    if ((rc = sqlite3_exec(db, sync, nullptr, nullptr, nullptr)) != SQLITE_OK) return FromSqlite(db, rc);

    if (fresh) {
      const std::string init = std::string("BEGIN IMMEDIATE;") + kCreateSql + ";PRAGMA application_id=" +
                               std::to_string(kApplicationId) + ";PRAGMA user_version=" +
                               std::to_string(kSchemaVersion) + ";COMMIT;";
      if ((rc = sqlite3_exec(db, init.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
        Attempt failed = Failed(SqliteReason(db));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failed;
      }
    }

    // Preparing these against a file of ours with another layout fails (no such table/column, or
    // no unique key for the upsert): that file is damaged.
    Stmt select;
    if ((rc = Prepare(db, kSelectAllSql, select)) != SQLITE_OK || (rc = Prepare(db, kUpsertSql, upsert)) != SQLITE_OK)
      return (rc & 0xff) == SQLITE_ERROR ? Damaged() : FromSqlite(db, rc);
    if ((rc = Prepare(db, "BEGIN IMMEDIATE", begin)) != SQLITE_OK ||
        (rc = Prepare(db, "COMMIT", commit)) != SQLITE_OK ||
        (rc = Prepare(db, "ROLLBACK", rollback)) != SQLITE_OK)
      return Failed(SqliteReason(db));

    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      if (!LoadRow(select.get(), values)) return Damaged();
    }
    if (rc != SQLITE_DONE) return FromSqlite(db, rc);
    return {Outcome::Ready, {}};
  }
};

SaveStore::SaveStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SaveStore::~SaveStore() {
  // Writes of the frame in progress still reach the file on an orderly shutdown.
  impl_->Commit(nullptr);
}

std::unique_ptr<SaveStore> SaveStore::Open(const std::string& path, StoreOpenReport& report, std::string& error) {
  report = {};
  error.clear();
  const auto fail = [&](const std::string& reason) {
    error = "Cannot open the save file " + Quoted(path) + ": " + reason;
    return nullptr;
  };
  if (path.empty()) return fail("no path was given");
  if (path.back() == '/') return fail("the path names a folder");

  std::string reason;
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && !MakeFolders(path.substr(0, slash), reason)) return fail(reason);
  if (!PrepareFile(path, reason)) return fail(reason);

  auto impl = std::make_unique<Impl>();
  impl->path = path;
  Attempt attempt = HasForeignHeader(path) ? Damaged() : impl->OpenDatabase();
  if (attempt.outcome == Outcome::Damaged) {
    impl = std::make_unique<Impl>();  // closes the damaged file before it is renamed
    impl->path = path;
    if (!MoveAside(path, report.movedAsideTo, reason)) return fail("the file is damaged and " + reason);
    report.notice = "The save file " + path + " " + attempt.reason + " and has been moved to " +
                    report.movedAsideTo + "; starting with fresh progress.";
    if (!PrepareFile(path, reason)) return fail(reason);
    attempt = impl->OpenDatabase();
    if (attempt.outcome == Outcome::Damaged) attempt = Failed("a new file could not be started there");
  }
  if (attempt.outcome != Outcome::Ready) {
    if (!report.movedAsideTo.empty()) attempt.reason += " (the damaged file was moved to " + report.movedAsideTo + ")";
    report.notice.clear();
    return fail(attempt.reason);
  }
  return std::unique_ptr<SaveStore>(new SaveStore(std::move(impl)));
}

std::unique_ptr<SaveStore> SaveStore::OpenInMemory() {
  return std::unique_ptr<SaveStore>(new SaveStore(std::make_unique<Impl>()));
}

std::string SaveStore::DefaultPath() {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
      const passwd* pw = ::getpwuid(::getuid());
      home = pw != nullptr ? pw->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') return {};
    base = std::string(home) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base == "/") base.clear();
  return base + "/stuntway/save.db";
}

int32_t SaveStore::GetInt(std::string_view key) const {
  const StoreValue* v = impl_->Find(key);
  const auto* i = v ? std::get_if<int32_t>(v) : nullptr;
  return i ? *i : 0;
}

float SaveStore::GetFloat(std::string_view key) const {
  const StoreValue* v = impl_->Find(key);
  const auto* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : 0.0f;
}

const std::string& SaveStore::GetString(std::string_view key) const {
  const StoreValue* v = impl_->Find(key);
  const auto* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : kEmptyString;
}

bool SaveStore::HasKey(std::string_view key) const { return impl_->Find(key) != nullptr; }

const StoreValue* SaveStore::Find(std::string_view key) const { return impl_->Find(key); }

void SaveStore::SetInt(std::string_view key, int32_t value) {
  impl_->Write(key, [value](StoreValue& slot) {
    const auto* old = std::get_if<int32_t>(&slot);
    if (old && *old == value) return false;
    slot = value;
    return true;
  });
}

void SaveStore::SetFloat(std::string_view key, float value) {
  impl_->Write(key, [value](StoreValue& slot) {
    // Compared bit for bit: -0.0f differs from 0.0f and must reach the file.
    const auto* old = std::get_if<float>(&slot);
    if (old && std::memcmp(old, &value, sizeof value) == 0) return false;
    slot = value;
    return true;
  });
}

void SaveStore::SetString(std::string_view key, std::string_view value) {
  impl_->Write(key, [value](StoreValue& slot) {
    if (auto* old = std::get_if<std::string>(&slot)) {
      if (*old == value) return false;
      old->assign(value);  // reuses the buffer
    } else {
      slot.emplace<std::string>(value);
    }
    return true;
  });
}

bool SaveStore::Commit(std::string* error) { return impl_->Commit(error); }

bool SaveStore::HasPendingWrites() const { return !impl_->dirty.empty(); }

std::vector<StoreEntry> SaveStore::Dump() const {
  std::vector<StoreEntry> entries;
  entries.reserve(impl_->values.size());
  for (const auto& [key, slot] : impl_->values) entries.push_back({key, slot.value});
  std::sort(entries.begin(), entries.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
  return entries;
}

void SaveStore::SetWriteObserver(WriteObserver observer) { impl_->observer = std::move(observer); }

const std::string& SaveStore::path() const { return impl_->path; }

}  // namespace sw
