// The stored settings: int, float and text values under text keys, kept in memory for reads and
// committed to prefs.sqlite3 in the data folder on every change, so progress survives the app being
// killed at any moment.
//
// A step that stores several keys that only make sense together groups them in a batch, so that a
// kill leaves all of them in the file or none:
//   {
//     PrefsStore::Batch batch(store);   // or Prefs::Batch batch; for the installed store
//     store.setInt("LevelManager", index + 1);
//     store.setInt("LevelCounter", counter + 1);
//   }                                   // both reach the file here, in one transaction
// Inside a batch every change takes effect in memory at once (reads see it) and a set returns true
// when the change is accepted; the group is written when the outermost batch ends, and a refused
// write is logged and retried with the next change, as for a single set. Batches nest: an inner one
// (a helper that batches its own keys, called from a batched step) joins the outer one.
// Traps:
// - A batch is a named variable: "Prefs::Batch{};" ends at the semicolon and groups nothing.
// - Never keep a batch open across a routine's wait: the changes would not reach the file until the
//   routine resumes, and a kill in between loses all of them.
// - The store must outlive the batch, and is not closed or reopened while one is open; close()
//   writes what the batch holds so far.
// - flush() inside a batch syncs only what was committed before it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
 public:
  static constexpr std::string_view fileName = "prefs.sqlite3";

  // Groups the changes made while it lives into one transaction (see the top of this file).
  class Batch {
   public:
    explicit Batch(PrefsStore& store) : store_(store) { ++store_.batchDepth_; }
    ~Batch() { store_.endBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PrefsStore& store_;
  };

  PrefsStore();
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Loads the settings of prefs.sqlite3 in the folder, creating both when missing, and replaces
  // whatever the store held. A row that cannot be read (a kind this version does not know, a value
  // that does not fit its kind) is skipped with a warning naming its key, and reads as the default;
  // only a file SQLite itself cannot read is moved aside and a fresh one started. Returns false
  // when the file cannot be used at all; the store then keeps its values in memory only.
  bool open(const std::filesystem::path& folder);
  // Writes what is still unsaved and lets go of the file; the values stay readable in memory.
  void close();
  // True while the values are backed by the file.
  bool isOpen() const { return db_ != nullptr; }

  // A key stored with another kind than asked reads as the default, with a warning.
  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
  bool hasKey(std::string_view key) const;

  using Value = std::variant<std::int32_t, float, std::string>;
  // Every key held with its value, sorted by key: what a recording of a run starts from.
  std::vector<std::pair<std::string, Value>> entries() const;

  // Outside a batch every change is committed to the file before the call returns. A change the
  // file refuses (full or read-only disk) returns false; it still takes effect in memory and is
  // written again with the next change or flush that gets through.
  bool setInt(std::string_view key, int value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);
  bool deleteKey(std::string_view key);
  bool deleteAll();
  // Makes every committed change durable on disk: the journal is synced and checkpointed into
  // the main file. The app calls it when it is paused.
  bool flush();

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };

  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  enum class OpenResult { ok, damaged, unavailable };

  template <typename T>
  T get(std::string_view key, T defaultValue, const char* kind) const;
  bool set(std::string_view key, Value value);

  OpenResult openDatabase();
  bool checkIntegrity();
  bool useJournal();
  bool prepareTable();
  bool createTable();
  bool prepareStatements();
  bool loadValues();
  void loadReadOnlyCopy();
  bool moveAside();
  void closeDatabase();

  bool commit(const std::string& key);
  void endBatch();
  bool commitPending();
  bool writePending();
  bool writeKey(const std::string& key);

  Statement prepare(const char* sql);
  bool execute(const char* sql);
  bool run(sqlite3_stmt* statement);
  // Keeps the code and text of the last failure, for the log line and to tell damage apart.
  void remember(int resultCode);
  void markDamaged(std::string reason);

  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
  std::filesystem::path path_;
  // open() was called: changes are meant to reach the file, so a memory-only change is a failure.
  bool backed_ = false;
  sqlite3* db_ = nullptr;
  Statement upsert_, remove_, removeAll_, begin_, commit_, rollback_;
  // Keys whose current value (or absence) has not reached the file yet, after a refused write.
  std::set<std::string, std::less<>> pending_;
  bool pendingWipe_ = false;
  // Open batches; while above zero, changes wait in pending_ for the outermost one to end.
  int batchDepth_ = 0;
  // A write failure is logged once per streak, not on every later change.
  bool failing_ = false;
  int lastCode_ = 0;
  std::string lastError_;
};

}  // namespace engine
