#include "platform/store/SaveStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace sw {

namespace {

// Marks the file as ours ("STWY"); user_version is the layout of the kv table.
constexpr int32_t kApplicationId = 0x53545759;
// Layout 1: key, type, value. Layout 2 adds a checksum of each row. A layout-1 file is migrated
// in place when opened (ALTER TABLE ... ADD COLUMN gives exactly kCreateSql's text).
constexpr int32_t kSchemaVersion = 2;

constexpr const char* kCreateSqlV1 =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kCreateSql =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, checksum INTEGER) WITHOUT ROWID";
constexpr const char* kUpsertSqlV1 =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kUpsertSql =
    "INSERT INTO kv(key, type, value, checksum) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value, checksum = excluded.checksum";
// Every read names the table's own b-tree, so that an index another program added is never read
// in its place.
#define SW_KV_TABLE "kv INDEXED BY sqlite_autoindex_kv_1"
constexpr const char* kSelectAllSqlV1 = "SELECT key, type, value FROM " SW_KV_TABLE;
constexpr const char* kSelectAllSql = "SELECT key, type, value, checksum FROM " SW_KV_TABLE;
constexpr const char* kKeysForwardSql = "SELECT key FROM " SW_KV_TABLE " ORDER BY key";
constexpr const char* kKeysBackwardSql = "SELECT key FROM " SW_KV_TABLE " ORDER BY key DESC";
constexpr const char* kSelectOneSqlV1 = "SELECT key, type, value FROM " SW_KV_TABLE " WHERE key = ?1";
constexpr const char* kSelectOneSql = "SELECT key, type, value, checksum FROM " SW_KV_TABLE " WHERE key = ?1";
#undef SW_KV_TABLE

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

// ---- Row checksum ----------------------------------------------------------------------------
// 64 bits over key, type and value, written with every row and checked when the mirror is
// filled: a value changed behind our back (a zeroed page that the b-tree checks cannot see,
// another program's UPDATE) no longer matches. It guards against damage, not against a player
// editing the save on purpose: the mix is no secret.
class RowChecksum {
 public:
  RowChecksum(std::string_view key, const StoreValue& value) {
    Bytes(key);
    Word(value.index() + 1);
    if (const auto* i = std::get_if<int32_t>(&value)) {
      Word(static_cast<uint32_t>(*i));
    } else if (const auto* f = std::get_if<float>(&value)) {
      // The file keeps NaN as NULL, which reads back as the quiet NaN: all NaNs are one value.
      Word(std::isnan(*f) ? 0x7fc00000u : std::bit_cast<uint32_t>(*f));
    } else {
      Bytes(std::get<std::string>(value));
    }
  }
  int64_t value() const {
    uint64_t h = h_;  // final avalanche (murmur3's fmix64)
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return static_cast<int64_t>(h);
  }

 private:
  void Word(uint64_t w) {
    w *= 0x87c37b91114253d5ull;
    w = std::rotl(w, 31);
    w *= 0x4cf5ad432745937full;
    h_ ^= w;
    h_ = std::rotl(h_, 27) * 5 + 0x52dce729;
  }
  // Little-endian words whatever the machine, so a file moves between devices.
  static uint64_t Load(const unsigned char* p, size_t n) {
    uint64_t w = 0;
    for (size_t i = 0; i < n; ++i) w |= static_cast<uint64_t>(p[i]) << (8 * i);
    return w;
  }
  void Bytes(std::string_view text) {
    Word(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (; n >= 8; n -= 8, p += 8) Word(Load(p, 8));
    if (n > 0) Word(Load(p, n));
  }

  uint64_t h_ = 0x5354575953554d31ull;  // "STWYSUM1"
};

// ---- The file around the data ----------------------------------------------------------------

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

// A non-empty file whose 100-byte header SQLite would refuse (or misread) is damaged: the magic,
// a page size that is not a power of two from 512 to 65536, unknown format versions, payload
// fractions other than the fixed 64/32/32, a schema format above 4. Deciding this before SQLite
// reads the file keeps its -wal and -shm as they were: SQLite would rebuild or delete them.
bool HasDamagedHeader(const std::string& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;  // SQLite will report the reason
  unsigned char h[100] = {};
  ssize_t n = 0;
  while (n < static_cast<ssize_t>(sizeof h)) {
    const ssize_t got = ::read(fd, h + n, sizeof h - static_cast<size_t>(n));
    if (got <= 0) break;
    n += got;
  }
  ::close(fd);
  if (n == 0) return false;  // empty: a new store (or one whose data is all in its -wal)
  if (n < static_cast<ssize_t>(sizeof h) || std::memcmp(h, kMagic, sizeof kMagic) != 0) return true;
  const unsigned pageSize = h[16] << 8 | h[17];
  const unsigned size = pageSize == 1 ? 65536u : pageSize;
  if (size < 512 || size > 65536 || (size & (size - 1)) != 0) return true;
  if (h[18] < 1 || h[18] > 2 || h[19] < 1 || h[19] > 2) return true;
  if (h[21] != 64 || h[22] != 32 || h[23] != 32) return true;
  const uint32_t schemaFormat = static_cast<uint32_t>(h[44]) << 24 | h[45] << 16 | h[46] << 8 | h[47];
  return schemaFormat > 4;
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

// "<path>.damaged-<time>[-n]", free for the file and each of its companions.
std::string AsideName(const std::string& path) {
  const std::string base = path + ".damaged-" + TimeStamp();
  std::string target = base;
  for (int n = 2; PathExists(target) || PathExists(target + "-wal") || PathExists(target + "-shm") ||
                  PathExists(target + "-journal");
       ++n) {
    target = base + "-" + std::to_string(n);
  }
  return target;
}

// Puts the clean store `fresh` at `path` and keeps the damaged file and its journal companions
// under "<path>.damaged-<time>[-n]". The damaged file gets its new name by a hard link first, so
// `path` always holds one of the two whole files: a kill part way leaves the damaged file to be
// salvaged again. The companions go before the clean file arrives: a stale WAL left beside it
// would be replayed into it.
bool ReplaceDamaged(const std::string& path, const std::string& fresh, std::string& movedTo, std::string& reason) {
  const std::string target = AsideName(path);
  const bool linked = ::link(path.c_str(), target.c_str()) == 0;
  // Some file systems have no hard links; a plain rename leaves a moment without a file.
  if (!linked && ::rename(path.c_str(), target.c_str()) != 0) {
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
  if (::rename(fresh.c_str(), path.c_str()) != 0) {
    reason = "cannot put the clean copy in its place (" + ErrnoText(errno) + ")";
    return false;
  }
  return true;
}

// ---- SQLite helpers --------------------------------------------------------------------------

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

int Prepare(sqlite3* db, const char* sql, Stmt& out, unsigned flags = SQLITE_PREPARE_PERSISTENT) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
  out.reset(raw);
  return rc;
}

std::string ColumnText(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

// A file is data to us, never code: its triggers and views never run on our connections, its
// functions are not trusted, and nothing can load an extension. `defensive` also forbids the
// statements that could corrupt the file on purpose (the salvage reader needs writable_schema).
void Harden(sqlite3* db, bool defensive) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  if (defensive) sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// Closing without a checkpoint leaves a file we only looked at (and its -wal) byte for byte.
void KeepFileOnClose(sqlite3* db, bool keep) { sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr); }

// What sqlite_schema holds: our table in layout 1 or 2 (0: not there), and everything else.
struct Schema {
  int layout = 0;
  int64_t objects = 0;
  std::vector<std::string> foreign;  // "trigger spin", "index byValue", ...
};

int ReadSchema(sqlite3* db, Schema& out) {
  Stmt stmt;
  int rc = Prepare(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", stmt, 0);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    ++out.objects;
    const std::string type = ColumnText(stmt.get(), 0), name = ColumnText(stmt.get(), 1);
    const std::string table = ColumnText(stmt.get(), 2), sql = ColumnText(stmt.get(), 3);
    const bool ours = out.layout == 0 && type == "table" && name == "kv" && table == "kv";
    if (ours && sql == kCreateSql) {
      out.layout = 2;
    } else if (ours && sql == kCreateSqlV1) {
      out.layout = 1;
    } else {
      out.foreign.push_back(type + " " + name);
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

constexpr const char* kNoKey = "the row has no key";

// Checks one row (columns key, type, value and, in layout 2, checksum) and fills `out`.
// Returns why the row cannot be kept, or null. A row we could not have written is never guessed
// into a value: that could hand the player wrong progress.
const char* CheckRow(sqlite3_stmt* row, int layout, std::string& key, StoreValue& out) {
  const int keyType = sqlite3_column_type(row, 0);
  key = ColumnText(row, 0);
  if (keyType == SQLITE_NULL) return kNoKey;
  if (keyType != SQLITE_TEXT) return "the key is not text";
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return "the type code is not an integer";
  const int valueType = sqlite3_column_type(row, 2);
  switch (sqlite3_column_int64(row, 1)) {
    case static_cast<int>(StoreType::Int): {
      if (valueType != SQLITE_INTEGER) return "the int value is not an integer";
      const int64_t v = sqlite3_column_int64(row, 2);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return "the int value is out of range";
      out = static_cast<int32_t>(v);
      break;
    }
    case static_cast<int>(StoreType::Float): {
      // SQLite keeps NaN as NULL.
      if (valueType == SQLITE_NULL) {
        out = std::numeric_limits<float>::quiet_NaN();
        break;
      }
      if (valueType != SQLITE_FLOAT) return "the float value is not a number";
      const double v = sqlite3_column_double(row, 2);
      if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return "the float value is out of range";
      out = static_cast<float>(v);
      break;
    }
    case static_cast<int>(StoreType::String):
      if (valueType != SQLITE_TEXT) return "the string value is not text";
      out = ColumnText(row, 2);
      break;
    default:
      return "the type code is unknown";
  }
  if (layout >= 2) {
    if (sqlite3_column_type(row, 3) != SQLITE_INTEGER) return "the checksum is missing";
    if (sqlite3_column_int64(row, 3) != RowChecksum(key, out).value()) return "the checksum does not match";
  }
  return nullptr;
}

// ---- Salvage ---------------------------------------------------------------------------------

struct Salvage {
  bool failed = false;  // an error that is not damage (I/O, a lock): nothing may be moved
  std::string reason;   // for `failed`
  std::vector<StoreEntry> kept;
  std::vector<StoreSetAside> setAside;
  bool unreadableRows = false;
};

// Reads every row of a damaged file that can still be read and checked. The connection only
// reads (query_only) and leaves the file and its -wal as they were; it tolerates schema entries
// that do not parse (writable_schema), runs no trigger or view, and reads our table's own b-tree.
// Keys are listed first, from both ends when a page in the middle is broken, then each row is
// read on its own, so one unreadable row costs only itself.
Salvage ReadSalvage(const std::string& path) {
  Salvage out;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  Db db(raw);
  const auto fail = [&](int code) {
    if (!IsDamageCode(code) && (code & 0xff) != SQLITE_ERROR) {
      out.failed = true;
      out.reason = raw ? SqliteReason(raw) : std::string("out of memory");
    }
    return std::move(out);
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(raw, 1);
  Harden(raw, false);
  KeepFileOnClose(raw, true);
  if ((rc = sqlite3_exec(raw, "PRAGMA query_only=ON; PRAGMA writable_schema=ON", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc);

  int64_t appId = 0, version = 0;
  Schema schema;
  if ((rc = QueryInt(raw, "PRAGMA application_id", appId)) != SQLITE_OK ||
      (rc = QueryInt(raw, "PRAGMA user_version", version)) != SQLITE_OK || (rc = ReadSchema(raw, schema)) != SQLITE_OK)
    return fail(rc);
  // Another program's file, or a newer layout than we can check: nothing in it is ours to carry.
  if (appId != kApplicationId || version > kSchemaVersion || schema.layout == 0) return out;

  // The keys, as stored. Sorted by the b-tree: from the front until a broken page, then from
  // the back down to the last key read from the front.
  std::vector<std::string> keys;
  std::unordered_set<std::string> listed;
  std::optional<std::string> lastFront;
  const auto listKeys = [&](const char* sql, bool fromFront) -> int {
    Stmt stmt;
    int code = Prepare(raw, sql, stmt, 0);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(stmt.get())) == SQLITE_ROW) {
      const int type = sqlite3_column_type(stmt.get(), 0);
      std::string key = ColumnText(stmt.get(), 0);
      if (!fromFront && type == SQLITE_TEXT && lastFront && key == *lastFront) return SQLITE_DONE;
      if (fromFront && type == SQLITE_TEXT) lastFront = key;
      if (type == SQLITE_NULL) {
        out.setAside.push_back({std::move(key), kNoKey});
      } else if (type != SQLITE_TEXT) {
        out.setAside.push_back({std::move(key), "the key is not text"});
      } else if (listed.insert(key).second) {
        keys.push_back(std::move(key));
      }
    }
    return code;
  };
  rc = listKeys(kKeysForwardSql, true);
  if (rc != SQLITE_DONE) {
    if (!IsDamageCode(rc)) return fail(rc);
    rc = listKeys(kKeysBackwardSql, false);
    if (rc != SQLITE_DONE) {
      if (!IsDamageCode(rc)) return fail(rc);
      out.unreadableRows = true;
    }
  }

  Stmt one;
  if ((rc = Prepare(raw, schema.layout >= 2 ? kSelectOneSql : kSelectOneSqlV1, one, 0)) != SQLITE_OK) return fail(rc);
  for (std::string& key : keys) {
    sqlite3_bind_text64(one.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    rc = sqlite3_step(one.get());
    if (rc == SQLITE_ROW) {
      std::string stored;
      StoreValue value;
      if (const char* problem = CheckRow(one.get(), schema.layout, stored, value)) {
        out.setAside.push_back({std::move(key), problem});
      } else if (stored != key) {
        // A broken b-tree can list a key that a lookup cannot find, and hand over a neighbour.
        out.setAside.push_back({std::move(key), "the row could not be read"});
      } else {
        out.kept.push_back({std::move(key), std::move(value)});
      }
    } else if (rc == SQLITE_DONE || IsDamageCode(rc)) {
      out.setAside.push_back({std::move(key), "the row could not be read"});
    } else {
      return fail(rc);
    }
    sqlite3_reset(one.get());
  }
  // Sorted by key; a key that is not text can be met from both ends.
  const auto order = [](const StoreSetAside& a, const StoreSetAside& b) {
    return a.key != b.key ? a.key < b.key : a.reason < b.reason;
  };
  const auto same = [](const StoreSetAside& a, const StoreSetAside& b) { return a.key == b.key && a.reason == b.reason; };
  std::sort(out.setAside.begin(), out.setAside.end(), order);
  out.setAside.erase(std::unique(out.setAside.begin(), out.setAside.end(), same), out.setAside.end());
  return out;
}

// Writes a complete store holding `entries` to `path` (replacing any leftover there), in one
// synced transaction with a rollback journal, so the file stands alone when it is moved.
bool WriteCleanStore(const std::string& path, const std::vector<StoreEntry>& entries, std::string& reason) {
  ::unlink(path.c_str());
  ::unlink((path + "-journal").c_str());
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    reason = "cannot create " + Quoted(path) + " (" + ErrnoText(errno) + ")";
    return false;
  }
  ::fchmod(fd, 0600);
  ::close(fd);
  const auto fail = [&](sqlite3* db) {
    reason = "cannot write a clean copy to " + Quoted(path) + " (" + (db ? SqliteReason(db) : "out of memory") + ")";
    return false;
  };
  bool ok = false;
  {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    if (rc == SQLITE_OK) Harden(raw, true);
    const std::string init = std::string("PRAGMA synchronous=FULL; BEGIN IMMEDIATE;") + kCreateSql +
                             ";PRAGMA application_id=" + std::to_string(kApplicationId) +
                             ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
    Stmt insert;
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, init.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = Prepare(raw, "INSERT INTO kv(key, type, value, checksum) VALUES(?1, ?2, ?3, ?4)", insert, 0);
    for (size_t i = 0; rc == SQLITE_OK && i < entries.size(); ++i) {
      const StoreEntry& e = entries[i];
      sqlite3_stmt* s = insert.get();
      sqlite3_bind_text64(s, 1, e.key.data(), e.key.size(), SQLITE_STATIC, SQLITE_UTF8);
      sqlite3_bind_int(s, 2, static_cast<int>(e.value.index() + 1));
      if (const auto* v = std::get_if<int32_t>(&e.value)) sqlite3_bind_int(s, 3, *v);
      if (const auto* v = std::get_if<float>(&e.value)) sqlite3_bind_double(s, 3, *v);
      if (const auto* v = std::get_if<std::string>(&e.value))
        sqlite3_bind_text64(s, 3, v->data(), v->size(), SQLITE_STATIC, SQLITE_UTF8);
      sqlite3_bind_int64(s, 4, RowChecksum(e.key, e.value).value());
      rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(raw);
      sqlite3_reset(s);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    ok = rc == SQLITE_OK;
    if (!ok) fail(raw);
  }
  if (!ok) {
    ::unlink(path.c_str());
    ::unlink((path + "-journal").c_str());
  }
  return ok;
}

// ---- The player's notice ---------------------------------------------------------------------

// Keys and object names come from the file: shown shortened, on one line, as valid UTF-8.
std::string Printable(std::string_view text, size_t limit) {
  std::string out;
  size_t i = 0;
  while (i < text.size() && out.size() < limit) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    for (size_t k = 1; n > 1 && k < n; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) n = 0;
    }
    if (n == 1 && c >= 0x20 && c != 0x7f) {
      out += static_cast<char>(c);
    } else if (n > 1) {
      out.append(text.substr(i, n));
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      n = 1;
    }
    i += n;
  }
  if (i < text.size()) out += "...";
  return out;
}

std::string Count(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

std::string KeyList(const std::vector<StoreSetAside>& rows) {
  constexpr size_t kShown = 5;
  std::string list;
  for (size_t i = 0; i < rows.size() && i < kShown; ++i) {
    if (i > 0) list += ", ";
    list += rows[i].reason == kNoKey ? std::string("(no key)") : "\"" + Printable(rows[i].key, 40) + "\"";
  }
  if (rows.size() > kShown) list += " and " + std::to_string(rows.size() - kShown) + " more";
  return list;
}

std::string SalvageNotice(const std::string& path, const std::string& what, const std::string& movedTo,
                          const Salvage& salvage) {
  std::string notice = "The save file " + path + " " + what + " and has been moved to " + movedTo;
  const size_t kept = salvage.kept.size(), lost = salvage.setAside.size();
  if (kept == 0 && lost == 0 && !salvage.unreadableRows) return notice + "; starting with fresh progress.";
  if (kept > 0 && lost == 0 && !salvage.unreadableRows)
    return notice + (kept == 1 ? "; its saved value was kept." : "; all " + std::to_string(kept) + " saved values were kept.");
  notice += kept == 0 ? "; no saved value could be kept" : "; " + Count(kept, "saved value was kept", "saved values were kept");
  if (lost > 0) notice += ", " + Count(lost, "was", "were") + " left behind (" + KeyList(salvage.setAside) + ")";
  if (salvage.unreadableRows) notice += lost > 0 ? " and some could not be read" : ", some could not be read";
  return notice + (kept == 0 ? "; starting with fresh progress." : ".");
}

enum class Outcome { Ready, Damaged, Failed };

struct Attempt {
  Outcome outcome = Outcome::Failed;
  std::string reason;    // for Failed: why; for Damaged: the first words of the player's notice
  bool salvage = false;  // Damaged: the file is ours and its rows are worth reading
};

Attempt Failed(std::string reason) { return {Outcome::Failed, std::move(reason), false}; }
Attempt Damaged(std::string reason = "was damaged", bool salvage = true) {
  return {Outcome::Damaged, std::move(reason), salvage};
}
Attempt FromSqlite(sqlite3* db, int rc) { return IsDamageCode(rc) ? Damaged() : Failed(SqliteReason(db)); }

}  // namespace

struct SaveStore::Impl {
  struct Slot {
    StoreValue value;
    bool dirty = false;
  };
  using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

  std::string path;
  int layout = kSchemaVersion;  // of the open file: layout 1 until it could be migrated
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
    if (layout >= 2 && sqlite3_bind_int64(s, 4, RowChecksum(key, value).value()) != SQLITE_OK) return false;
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

  // Adds the checksum column and fills it, in one transaction. When the disk refuses, the file
  // stays in layout 1, the store goes on writing layout-1 rows, and the next open tries again.
  Attempt Migrate() {
    sqlite3* const db = connection.get();
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE; ALTER TABLE kv ADD COLUMN checksum INTEGER", nullptr, nullptr, nullptr);
    Stmt update;
    if (rc == SQLITE_OK) rc = Prepare(db, "UPDATE kv SET checksum = ?2 WHERE key = ?1", update, 0);
    for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
      sqlite3_bind_text(update.get(), 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
      sqlite3_bind_int64(update.get(), 2, RowChecksum(it->first, it->second.value).value());
      rc = sqlite3_step(update.get()) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
      sqlite3_reset(update.get());
    }
    update.reset();
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA user_version=2; COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      layout = 2;
      return {Outcome::Ready, {}};
    }
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return IsDamageCode(rc) ? Damaged() : Attempt{Outcome::Ready, {}};
  }

  Attempt OpenDatabase() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    connection.reset(raw);
    if (rc != SQLITE_OK) return raw ? Failed(SqliteReason(raw)) : Failed("out of memory");
    sqlite3* const db = raw;
    sqlite3_extended_result_codes(db, 1);
    Harden(db, true);
    // Until the file is known to be sound nothing is written to it, not even a checkpoint on close.
    KeepFileOnClose(db, true);

    // Recognise the file before changing anything in it. The first read of a file that is not an
    // SQLite database fails here; so does a schema SQLite cannot load ("unsupported file format").
    const auto unreadable = [&](int code) {
      return IsDamageCode(code) || (code & 0xff) == SQLITE_ERROR ? Damaged() : Failed(SqliteReason(db));
    };
    int64_t appId = 0, version = 0;
    Schema schema;
    if ((rc = QueryInt(db, "PRAGMA application_id", appId)) != SQLITE_OK) return unreadable(rc);
    if ((rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) return unreadable(rc);
    if ((rc = ReadSchema(db, schema)) != SQLITE_OK) return unreadable(rc);
    // An empty file (or an SQLite file with nothing in it) is a new store.
    const bool fresh = appId == 0 && version == 0 && schema.objects == 0;
    if (!fresh) {
      if (appId != kApplicationId) return Damaged("is not a Stuntway save", false);
      if (version > kSchemaVersion) return Damaged("was written by a newer version of Stuntway", false);
      // Triggers, views, indexes and tables of anyone else are never kept: they ran queries
      // that never end, refused every commit and rewrote values.
      if (!schema.foreign.empty()) {
        std::string list;
        for (size_t i = 0; i < schema.foreign.size() && i < 3; ++i) list += (i ? ", " : "") + Printable(schema.foreign[i], 40);
        if (schema.foreign.size() > 3) list += " and " + std::to_string(schema.foreign.size() - 3) + " more";
        return Damaged("held objects that a Stuntway save never has (" + list + ")");
      }
      if (schema.layout == 0 || schema.layout != version) return Damaged();
      layout = schema.layout;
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
      check.reset();

      Stmt select;
      if ((rc = Prepare(db, layout >= 2 ? kSelectAllSql : kSelectAllSqlV1, select, 0)) != SQLITE_OK)
        return FromSqlite(db, rc);
      std::string key;
      StoreValue value;
      while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (CheckRow(select.get(), layout, key, value) != nullptr) return Damaged();
        values.insert_or_assign(std::move(key), Slot{std::move(value), false});
      }
      if (rc != SQLITE_DONE) return FromSqlite(db, rc);
    }
    KeepFileOnClose(db, false);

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
      layout = kSchemaVersion;
    } else if (layout < kSchemaVersion) {
      if (Attempt migrated = Migrate(); migrated.outcome != Outcome::Ready) return migrated;
    }

    if ((rc = Prepare(db, layout >= 2 ? kUpsertSql : kUpsertSqlV1, upsert)) != SQLITE_OK ||
        (rc = Prepare(db, "BEGIN IMMEDIATE", begin)) != SQLITE_OK ||
        (rc = Prepare(db, "COMMIT", commit)) != SQLITE_OK || (rc = Prepare(db, "ROLLBACK", rollback)) != SQLITE_OK)
      return FromSqlite(db, rc);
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
    report = {};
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
  Attempt attempt = HasDamagedHeader(path) ? Damaged("was damaged", false) : impl->OpenDatabase();
  if (attempt.outcome == Outcome::Damaged) {
    impl = std::make_unique<Impl>();  // closes the damaged file (unchanged) before it is read and moved
    impl->path = path;
    Salvage salvage;
    if (attempt.salvage) salvage = ReadSalvage(path);
    if (salvage.failed) return fail("the file is damaged and cannot be read (" + salvage.reason + ")");
    const std::string clean = path + ".salvage";
    if (!WriteCleanStore(clean, salvage.kept, reason)) return fail("the file is damaged and " + reason);
    if (!ReplaceDamaged(path, clean, report.movedAsideTo, reason)) {
      ::unlink(clean.c_str());
      return fail("the file is damaged and " + reason);
    }
    report.notice = Printable(SalvageNotice(path, attempt.reason, report.movedAsideTo, salvage), 4096);
    report.keptValues = salvage.kept.size();
    report.setAside = std::move(salvage.setAside);
    report.unreadableRows = salvage.unreadableRows;
    attempt = impl->OpenDatabase();
    if (attempt.outcome == Outcome::Damaged) attempt = Failed("a new file could not be started there");
  }
  if (attempt.outcome != Outcome::Ready) {
    if (!report.movedAsideTo.empty()) attempt.reason += " (the damaged file was moved to " + report.movedAsideTo + ")";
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
