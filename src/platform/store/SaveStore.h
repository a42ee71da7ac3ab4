// The persistent key-value store: int, float and string values under case-sensitive keys.
// Reads are served from an in-memory mirror; the writes of a frame are committed to one
// SQLite file (WAL) in a single transaction by Commit(), which the frame loop calls at the end
// of every frame. Depends on nothing of the game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sw {

enum class StoreType : uint8_t { Int = 1, Float = 2, String = 3 };

using StoreValue = std::variant<int32_t, float, std::string>;

struct StoreEntry {
  std::string key;
  StoreValue value;
  StoreType type() const { return static_cast<StoreType>(value.index() + 1); }
};

// A row of a damaged save file that was left behind in the moved-aside copy, and why.
struct StoreSetAside {
  std::string key;     // as stored (raw bytes); a key that is not text as SQLite prints it, none as ""
  std::string reason;  // e.g. "the int value is out of range", "the checksum does not match"
};

// What happened while opening: the caller shows `notice` (one line) to the player when set.
struct StoreOpenReport {
  std::string notice;      // e.g. the damaged file was moved aside; empty when all was well
  std::string movedAsideTo;  // path of the file moved aside, if any
  // When a file was moved aside: the values carried over into the fresh store, the rows left
  // behind (sorted by key), and whether some rows could not be read at all (keys unknown).
  size_t keptValues = 0;
  std::vector<StoreSetAside> setAside;
  bool unreadableRows = false;
};

class SaveStore {
 public:
  // Opens (or creates) the store at `path`, creating the parent folder (mode 0700) and the
  // file (mode 0600). A file that is not a valid store is renamed to "<path>.damaged-<time>"
  // and a fresh store is started there holding every row of it that could still be read and
  // checked (bad rows, objects that are not ours and unreadable parts are left behind);
  // `report` tells. Returns null with `error` set (one clear line naming the path and the
  // reason) when the folder or file cannot be created or written.
  static std::unique_ptr<SaveStore> Open(const std::string& path, StoreOpenReport& report, std::string& error);
  // A store that lives in memory only (tests, tools). Commit() is a no-op that succeeds.
  static std::unique_ptr<SaveStore> OpenInMemory();

  // Default location: $XDG_DATA_HOME/stuntway/save.db, else ~/.local/share/stuntway/save.db.
  static std::string DefaultPath();

  // Commits what is pending, so a clean shutdown loses nothing.
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // A missing key, or a key holding another type, reads as 0, 0.0f or "".
  int32_t GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  const std::string& GetString(std::string_view key) const;
  bool HasKey(std::string_view key) const;
  // The value and its type, or nullptr when missing.
  const StoreValue* Find(std::string_view key) const;

  // A write replaces any earlier value (of any type) under the key; it is visible to the next
  // read at once and reaches the file at the next Commit().
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // Writes every change since the last commit in one transaction. Returns false and sets
  // `error` when the disk refuses; the changes stay pending and are tried again next time.
  bool Commit(std::string* error = nullptr);
  bool HasPendingWrites() const;

  // All entries sorted by key.
  std::vector<StoreEntry> Dump() const;

  // Called after each write with the key and the new value (the console reports writes).
  using WriteObserver = std::function<void(std::string_view key, const StoreValue& value)>;
  void SetWriteObserver(WriteObserver observer);

  const std::string& path() const;

 private:
  struct Impl;
  explicit SaveStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace sw
