/*
 * Answers reads from an in-memory map and mirrors each change into a single SQLite table. Opening
 * checks the file, sets up its journal, verifies the table, prepares statements and loads the
 * rows; a damaged file is renamed out of the way and opening is tried once more. Setters and
 * deletes change the map first and then hand the key to commit(), which writes it at once or
 * queues it while a batch is open or an earlier write is outstanding. The queue holds keys only,
 * so a late write stores whatever the map holds by then. Failures are recorded by remember() or
 * markDamaged(), and that record drives both the log text and the decision to replace the file.
 */
#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The value column has no declared type, so SQLite converts nothing on the way in: the text "12"
// stays text and does not become an integer, which readValue() relies on. A change here has to be
// matched in expectedColumns, or the next open takes the table for a foreign one.
constexpr const char* createTableSql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
    "('int','float','string')), value NOT NULL)";

struct Column {
  std::string_view name;
  std::string_view type;
  int notNull;
  int primaryKey;
};
constexpr Column expectedColumns[] = {
    {"key", "TEXT", 1, 1}, {"type", "TEXT", 1, 0}, {"value", "", 1, 0}};

// Indexed like the alternatives of the stored value.
constexpr const char* kindNames[] = {"int", "float", "string"};

// Another process may briefly hold the write lock (a tool reading the file); waiting longer than
// this would stall the frame.
constexpr int busyTimeoutMs = 200;

// Without SQLite's own mutex a connection must not be used from two threads at once. Extended
// result codes carry extra detail in their upper bits, so a comparison with a primary code has to
// mask them first.
constexpr int openFlags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;

using StoredValue = std::variant<std::int32_t, float, std::string>;

// The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT.
bool isDamage(int resultCode) {
  const int primary = resultCode & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string inQuotes(std::string_view key) {
  return "\"" + std::string(key) + "\"";
}

std::string columnText(sqlite3_stmt* statement, int column) {
  // The text is fetched before its length because fetching may convert the value, and the byte
  // count must be that of the converted text. Passing the length keeps embedded zero bytes; a NULL
  // column gives an empty string.
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return bytes ? std::string(bytes, sqlite3_column_bytes(statement, column)) : std::string();
}

// The stored value of a row, when its content matches the kind the row declares.
std::optional<StoredValue> readValue(sqlite3_stmt* row, std::string_view kind) {
  // Asked before any accessor touches the column, since SQLite leaves the type undefined once a
  // value has been converted.
  const int storage = sqlite3_column_type(row, 2);
  if (kind == "int" && storage == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(row, 2);
    // SQLite integers have 64 bits. A stored 3000000000 does not fit and is reported as unreadable
    // instead of wrapping to a negative number.
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
      return StoredValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(value));
    }
  } else if (kind == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
    // Integer storage is accepted too: a whole number such as 3 written by plain SQL into the
    // untyped column is kept as an integer and still reads as 3.0.
    return StoredValue(std::in_place_type<float>,
                       static_cast<float>(sqlite3_column_double(row, 2)));
  } else if (kind == "string" && storage == SQLITE_TEXT) {
    return StoredValue(columnText(row, 2));
  }
  return std::nullopt;
}

std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// The file as a URI that opens it without its journal or lock file, for a folder where neither can
// be created.
std::string immutableUri(const std::filesystem::path& path) {
  // In a URI a question mark starts the parameters, a hash the fragment and a percent sign an
  // escape, so these three are encoded: "a#b" becomes "a%23b".
  std::string uri = "file:";
  for (const char c : path.string()) {
    if (c == '?' || c == '#' || c == '%') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

// Resolves to one second only, so two calls can give the same text; moveAside() adds a number when
// the name is taken.
std::string fileTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
  return buffer;
}

// Appends to the file name itself, where operator/ would name a child: "prefs.sqlite3" with "-wal"
// gives the name SQLite uses for the journal.
std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

}  // namespace

void PrefsStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
  close();
}

bool PrefsStore::open(const std::filesystem::path& folder) {
  // Has to precede the clearing below: it writes what is still queued for the previous file, using
  // the old path and map.
  close();
  values_.clear();
  pending_.clear();
  pendingWipe_ = false;
  failing_ = false;
  // Set before anything can fail, so that after a failed open commit() reports memory-only changes
  // as false.
  backed_ = true;
  path_ = folder / fileName;

  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    Log::error("Prefs: cannot create the data folder " + folder.string() + " (" + error.message() +
               "); settings are kept in memory only");
    return false;
  }
  OpenResult result = openDatabase();
  if (result == OpenResult::damaged) {
    // The second attempt finds the path free. Its result is not examined for damage again, so a
    // file that keeps failing ends in the error below and not in a loop.
    if (!moveAside()) return false;
    result = openDatabase();
  }
  if (result != OpenResult::ok) {
    Log::error("Prefs: cannot open " + path_.string() + " (" + lastError_ +
               "); settings are kept in memory only");
    // Comes after the log line because loading may fail in turn and overwrite lastError_.
    loadReadOnlyCopy();
    return false;
  }
  return true;
}

// Does not look at batchDepth_, so queued changes are written even with a batch open. A refused
// write is logged and the file is let go all the same.
void PrefsStore::close() {
  if (db_ && (pendingWipe_ || !pending_.empty())) commitPending();
  closeDatabase();
  // From here on commit() finds no connection and no promise of one, so changes succeed in memory
  // alone.
  backed_ = false;
}

// T must be exactly one of the alternatives of Value, and nothing is converted: a float 3.0 asked
// for as an int gives the default. The mismatch leaves the stored value as it is, and the kind
// text serves only the warning.
template <typename T>
T PrefsStore::get(std::string_view key, T defaultValue, const char* kind) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  Log::warning("Prefs: " + inQuotes(key) + " is stored as " + kindNames[it->second.index()] +
               ", not " + kind + "; reading the default");
  return defaultValue;
}

int PrefsStore::getInt(std::string_view key, int defaultValue) const {
  return get<std::int32_t>(key, defaultValue, "int");
}

float PrefsStore::getFloat(std::string_view key, float defaultValue) const {
  return get<float>(key, defaultValue, "float");
}

std::string PrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
  return get<std::string>(key, std::string(defaultValue), "string");
}

bool PrefsStore::hasKey(std::string_view key) const {
  return values_.contains(key);
}

std::vector<std::pair<std::string, PrefsStore::Value>> PrefsStore::entries() const {
  // The map has no defined order, so a copy is sorted. Keys are unique, which leaves no ties, and
  // later changes to the store do not reach the copy.
  std::vector<std::pair<std::string, Value>> all(values_.begin(), values_.end());
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return all;
}

bool PrefsStore::setInt(std::string_view key, int value) {
  return set(key, Value(std::in_place_type<std::int32_t>, value));
}

bool PrefsStore::setFloat(std::string_view key, float value) {
  // The file cannot hold NaN (it would read back as no value at all).
  if (std::isnan(value)) {
    // Returns before the map is touched, so a value already held under the key stays.
    Log::warning("Prefs: not storing NaN under " + inQuotes(key));
    return false;
  }
  return set(key, Value(std::in_place_type<float>, value));
}

bool PrefsStore::setString(std::string_view key, std::string_view value) {
  return set(key, Value(std::in_place_type<std::string>, value));
}

// The map is updated before the commit because writeKey() takes the value from there. Assigning to
// an existing entry keeps its key, and commit() leaves the map alone, so the reference passed on
// stays valid.
bool PrefsStore::set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  return commit(it->first);
}

bool PrefsStore::deleteKey(std::string_view key) {
  const auto it = values_.find(key);
  // writeKey() treats a key absent from the map as a delete, so the erase has to come first.
  if (it != values_.end()) values_.erase(it);
  // Also reaches rows that were ignored at load because their content did not match their kind.
  return commit(std::string(key));
}

bool PrefsStore::deleteAll() {
  values_.clear();
  if (!db_) return !backed_;
  // The wipe covers every key queued so far. Keys set later are queued again and written after it:
  // set A, deleteAll, set B within a batch leaves only B in the file.
  pending_.clear();
  pendingWipe_ = true;
  return batchDepth_ > 0 || commitPending();
}

bool PrefsStore::flush() {
  if (!db_) return !backed_;
  // Retries what was refused earlier, and gives up when it is refused again, since a checkpoint
  // would not cover those changes. While a batch is open its queue is left for endBatch().
  if (batchDepth_ == 0 && (pendingWipe_ || !pending_.empty()) && !commitPending()) return false;
  // At synchronous=NORMAL a checkpoint syncs the journal before copying it into the main file and
  // syncs the main file afterwards, so a completed FULL checkpoint leaves every commit on disk.
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  // A database without a write-ahead journal also ends here: it has nothing to checkpoint, and
  // useJournal() made its commits sync by themselves.
  if (rc == SQLITE_OK) return true;
  remember(rc);
  Log::error("Prefs: cannot sync " + path_.string() + " to disk (" + lastError_ + ")");
  return false;
}

PrefsStore::OpenResult PrefsStore::openDatabase() {
  const int rc = sqlite3_open_v2(path_.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | openFlags, nullptr);
  bool ready = false;
  // SQLite usually hands out a connection even when opening fails; it carries the error text and
  // still has to be closed, so this case shares the path below.
  if (rc != SQLITE_OK) {
    remember(rc);
  } else {
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    // The order matters and the first failure stops the chain. The file is checked before anything
    // is written to it, the table must exist before statements naming it compile, and loading
    // comes last. Each step records its own failure, which decides the result below.
    ready =
        checkIntegrity() && useJournal() && prepareTable() && prepareStatements() && loadValues();
  }
  if (ready) return OpenResult::ok;
  // Closing would otherwise copy the journal into the file, changing what is moved aside.
  if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  closeDatabase();
  return isDamage(lastCode_) ? OpenResult::damaged : OpenResult::unavailable;
}

bool PrefsStore::checkIntegrity() {
  // Rows that break the table's checks (a kind a later version added, a missing value) are skipped
  // one by one when loading; only damage to the file itself counts here. SQLite reports damage to
  // the file's structure before such rows, and the setting applies when the check is prepared.
  if (!execute("PRAGMA ignore_check_constraints=ON")) return false;
  const Statement check = prepare("PRAGMA integrity_check(100)");
  if (!check) return false;
  std::string damage;
  int rc;
  while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
    std::string line = columnText(check.get(), 0);
    // Only the first structural complaint is kept as the reason; missing values in rows are left
    // to loadValues().
    if (damage.empty() && line != "ok" && !line.starts_with("NULL value in prefs.")) {
      damage = std::move(line);
    }
  }
  if (rc != SQLITE_DONE) {
    remember(rc);
    return false;
  }
  if (!damage.empty()) {
    markDamaged("integrity check: " + oneLine(damage));
    return false;
  }
  // Turned back on so that later writes through this connection obey the table's checks.
  return execute("PRAGMA ignore_check_constraints=OFF");
}

bool PrefsStore::useJournal() {
  const Statement mode = prepare("PRAGMA journal_mode=WAL");
  if (!mode) return false;
  const int rc = sqlite3_step(mode.get());
  if (rc != SQLITE_ROW) {
    remember(rc);
    return false;
  }
  if (columnText(mode.get(), 0) == "wal") return execute("PRAGMA synchronous=NORMAL");
  // Without the write-ahead journal only a synced commit is safe against losing power.
  Log::warning("Prefs: " + path_.string() + " cannot use a write-ahead journal; syncing every set");
  return execute("PRAGMA synchronous=FULL");
}

bool PrefsStore::prepareTable() {
  const Statement info = prepare("PRAGMA table_info(prefs)");
  if (!info) return false;
  int columns = 0;
  bool matches = true;
  int rc;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    if (columns < static_cast<int>(std::size(expectedColumns))) {
      const Column& expected = expectedColumns[columns];
      matches = matches && columnText(info.get(), 1) == expected.name &&
                columnText(info.get(), 2) == expected.type &&
                sqlite3_column_int(info.get(), 3) == expected.notNull &&
                sqlite3_column_int(info.get(), 5) == expected.primaryKey;
    }
    // Counts past the expected columns as well, so a table with an extra column fails the
    // comparison below while the array index stays in bounds.
    ++columns;
  }
  if (rc != SQLITE_DONE) {
    remember(rc);
    return false;
  }
  if (columns == 0) return createTable();
  if (matches && columns == static_cast<int>(std::size(expectedColumns))) return true;
  markDamaged("the prefs table has another layout");
  return false;
}

bool PrefsStore::createTable() {
  // A new file has an empty schema. One that holds other objects belongs to something else, and is
  // set aside instead of being written into.
  const Statement objects = prepare("SELECT count(*) FROM sqlite_schema");
  if (!objects) return false;
  const int rc = sqlite3_step(objects.get());
  if (rc != SQLITE_ROW) {
    remember(rc);
    return false;
  }
  if (sqlite3_column_int(objects.get(), 0) != 0) {
    markDamaged("it holds other tables and no prefs table");
    return false;
  }
  return execute(createTableSql);
}

bool PrefsStore::prepareStatements() {
  // The parameter numbers are the positions writeKey() binds: key, kind, value. An existing row is
  // updated in place, so the caller need not know whether the key is stored.
  upsert_ = prepare(
      "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
  remove_ = prepare("DELETE FROM prefs WHERE key = ?1");
  removeAll_ = prepare("DELETE FROM prefs");
  // Takes the write lock at the start, so waiting for another writer happens here and not halfway
  // through the group.
  begin_ = prepare("BEGIN IMMEDIATE");
  commit_ = prepare("COMMIT");
  rollback_ = prepare("ROLLBACK");
  return upsert_ && remove_ && removeAll_ && begin_ && commit_ && rollback_;
}

bool PrefsStore::loadValues() {
  const Statement rows = prepare("SELECT key, type, value FROM prefs");
  if (!rows) return false;
  values_.clear();
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    std::string key = columnText(rows.get(), 0);
    const std::string kind = columnText(rows.get(), 1);
    if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) {
      Log::warning("Prefs: ignoring a stored row without a text key");
    } else if (std::find(std::begin(kindNames), std::end(kindNames), kind) == std::end(kindNames)) {
      Log::warning("Prefs: ignoring the stored value of " + inQuotes(key) + ": its kind " +
                   inQuotes(kind) + " is unknown; reading the default");
    } else if (std::optional<StoredValue> value = readValue(rows.get(), kind)) {
      values_.insert_or_assign(std::move(key), std::move(*value));
    } else {
      Log::warning("Prefs: ignoring the stored value of " + inQuotes(key) + ": it is not a valid " +
                   kind + "; reading the default");
    }
  }
  if (rc == SQLITE_DONE) return true;
  remember(rc);
  // A read that breaks off leaves no partial set behind: either every readable row is held or
  // none.
  values_.clear();
  return false;
}

void PrefsStore::loadReadOnlyCopy() {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path_, error)) return;
  // Neither creates the file nor checks its integrity or layout; it is enough that the three
  // columns can be read.
  bool loaded = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY | openFlags, nullptr) ==
                    SQLITE_OK &&
                loadValues();
  // With the connection closed again, later changes stay in memory and are reported as not saved.
  closeDatabase();
  if (!loaded) {
    // A read-only folder has no room for the lock file a journaled database needs; read the file
    // as it was last checkpointed instead.
    loaded =
        sqlite3_open_v2(immutableUri(path_).c_str(), &db_,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | openFlags, nullptr) == SQLITE_OK &&
        loadValues();
    closeDatabase();
  }
  if (loaded) {
    Log::info("Prefs: read " + std::to_string(values_.size()) + " stored settings from " +
              path_.string() + " without being able to save changes");
  }
}

bool PrefsStore::moveAside() {
  const std::string reason = lastError_;
  const std::string stamp = ".corrupt-" + fileTimestamp();
  std::filesystem::path target = withSuffix(path_, stamp);
  std::error_code error;
  for (int n = 2; std::filesystem::exists(target, error); ++n) {
    target = withSuffix(path_, stamp + "-" + std::to_string(n));
  }
  // The journal goes first: left behind, it would be replayed into the fresh file.
  for (const std::string_view suffix : {"-wal", "-shm"}) {
    // The suffix goes after the whole new name, so the journal remains paired with the moved
    // database and SQLite can still find it there.
    const std::filesystem::path companion = withSuffix(path_, suffix);
    if (std::filesystem::exists(companion, error)) {
      std::filesystem::rename(companion, withSuffix(target, suffix), error);
    }
    if (error) break;
  }
  if (!error) std::filesystem::rename(path_, target, error);
  if (error) {
    Log::error("Prefs: " + path_.string() + " is damaged (" + reason +
               ") and cannot be moved aside (" + error.message() +
               "); settings are kept in memory only");
    return false;
  }
  Log::error("Prefs: " + path_.string() + " is damaged (" + reason + "); moved it to " +
             target.string() + " and starting with empty settings");
  return true;
}

void PrefsStore::closeDatabase() {
  // Statements are finalized before the connection: sqlite3_close() refuses while one is left.
  // Closing a null connection does nothing, so this may run at any time.
  upsert_.reset();
  remove_.reset();
  removeAll_.reset();
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  sqlite3_close(db_);
  db_ = nullptr;
}

bool PrefsStore::commit(const std::string& key) {
  if (!db_) return !backed_;
  // With nothing queued, a single statement is its own transaction. When older changes wait, or
  // this write fails, the key joins the queue and everything is tried together; a set keeps
  // repeated changes of one key to one entry.
  if (batchDepth_ == 0 && pending_.empty() && !pendingWipe_ && writeKey(key)) return true;
  pending_.insert(key);
  return batchDepth_ > 0 || commitPending();
}

void PrefsStore::endBatch() {
  // Only the step from 1 to 0 writes; a nested batch going from 2 to 1 leaves its keys to the
  // outer one. A failure has no caller to go to, so it is logged and the keys stay queued.
  if (--batchDepth_ == 0 && db_ && (pendingWipe_ || !pending_.empty())) commitPending();
}

bool PrefsStore::commitPending() {
  if (writePending()) {
    if (failing_) Log::info("Prefs: saving to " + path_.string() + " works again");
    failing_ = false;
    return true;
  }
  if (!failing_) {
    Log::error("Prefs: cannot save to " + path_.string() + " (" + lastError_ +
               "); keeping the changes in memory until it can");
  }
  failing_ = true;
  return false;
}

bool PrefsStore::writePending() {
  // When no transaction could be started there is nothing to roll back.
  if (!run(begin_.get())) return false;
  // The wipe runs before the keys, which were changed after it and must survive it.
  bool written = !pendingWipe_ || run(removeAll_.get());
  for (auto key = pending_.begin(); written && key != pending_.end(); ++key) {
    written = writeKey(*key);
  }
  if (written && run(commit_.get())) {
    // Forgotten only once COMMIT has succeeded; after a failure the whole group is still there for
    // the next attempt.
    pending_.clear();
    pendingWipe_ = false;
    return true;
  }
  // Some errors, such as a full disk, can make SQLite roll back by itself, and a second rollback
  // would be an error. Autocommit being off shows that the transaction is still open.
  if (!sqlite3_get_autocommit(db_)) {
    // Stepped directly and not through run(), which could replace the remembered cause with the
    // rollback's own error.
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
  }
  return false;
}

bool PrefsStore::writeKey(const std::string& key) {
  const auto it = values_.find(key);
  sqlite3_stmt* statement = it == values_.end() ? remove_.get() : upsert_.get();
  // SQLITE_STATIC makes SQLite keep the pointer without copying. The key and the map's text stay
  // put until run() clears the bindings.
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (it != values_.end()) {
    const Value& value = it->second;
    sqlite3_bind_text(statement, 2, kindNames[value.index()], -1, SQLITE_STATIC);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_int(statement, 3, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
      // Widening a float to double is exact, so narrowing it at load gives back the same float.
      sqlite3_bind_double(statement, 3, *real);
    } else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
  }
  return run(statement);
}

PrefsStore::Statement PrefsStore::prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (rc != SQLITE_OK) remember(rc);
  return Statement(statement);
}

bool PrefsStore::execute(const char* sql) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) remember(rc);
  return rc == SQLITE_OK;
}

bool PrefsStore::run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  // Reset whatever the outcome, so the statement releases its hold on the database and can be used
  // again. Clearing the bindings drops the pointers into the caller's strings.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  // Suits only statements that return no rows; a row counts as a failure.
  if (rc == SQLITE_DONE) return true;
  remember(rc);
  return false;
}

void PrefsStore::remember(int resultCode) {
  lastCode_ = resultCode;
  // The connection's message is the more detailed one, but it is used only while the connection
  // reports an error. Otherwise, or without a connection, the general text for the code has to do.
  lastError_ =
      db_ && sqlite3_errcode(db_) != SQLITE_OK ? sqlite3_errmsg(db_) : sqlite3_errstr(resultCode);
}

// For content SQLite reads without complaint but the store cannot use. The code is set by hand so
// that isDamage() sends the file to moveAside().
void PrefsStore::markDamaged(std::string reason) {
  lastCode_ = SQLITE_CORRUPT;
  lastError_ = std::move(reason);
}

}  // namespace engine
