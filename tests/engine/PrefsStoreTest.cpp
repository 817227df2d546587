/*
 * Tests the settings store against real files, checking both what the store returns and what is
 * actually in the database. Helpers read and change the file through SQLite directly, so the store
 * is not its own witness. Failures are produced for real: damaged bytes, folders without write
 * permission, a file size limit, and a child process killed while it writes. Stores are often put
 * in an inner scope, because leaving it closes the file before the next step opens, damages or
 * inspects it. The last tests cover the static access to whichever store is installed.
 */
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/TempFolder.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using engine::PrefsStore;
namespace fs = std::filesystem;

namespace {

// This text is compared character for character with what SQLite keeps as the table's definition,
// so even a changed space counts. One test also uses it to put the definition back.
constexpr const char* createTableSql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
    "('int','float','string')), value NOT NULL)";

// A test that reads or changes the database directly gets its path here, so it follows the store's
// own file name.
fs::path prefsFile(const TempFolder& folder) {
  return folder.path() / PrefsStore::fileName;
}

// Runs statements on a settings file the way an outside tool would, bypassing the store.
void runSql(const fs::path& file, const std::string& sql) {
  // A failed ASSERT leaves only this helper, not the test that called it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << (message ? message : "");
  // The message is null when the statements succeeded, and sqlite3_free accepts null.
  sqlite3_free(message);
  sqlite3_close(db);
}

// The rows of the file as "key type value" text, sorted by key.
std::vector<std::string> storedRows(const fs::path& file) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  // A read-only connection also reads the journal, so rows committed by a store that is still open
  // are seen.
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  // The text shows both the declared kind and SQLite's own type, so a mismatch is visible: 5
  // stored as int under "retyped" gives "retyped int integer 5". Real numbers are left blank,
  // because their printed digits are not a reliable comparison.
  sqlite3_exec(
      db,
      "SELECT key, type, typeof(value), iif(typeof(value) = 'real', '', value) FROM prefs "
      "ORDER BY key",
      [](void* out, int, char** columns, char**) {
        // Columns arrive as C strings, so a value is cut at its first nul byte; a null value
        // becomes empty text.
        static_cast<std::vector<std::string>*>(out)->push_back(std::string(columns[0]) + " " +
                                                               columns[1] + " " + columns[2] + " " +
                                                               (columns[3] ? columns[3] : ""));
        // Any other value than 0 would stop the query after this row.
        return 0;
      },
      &rows, nullptr);
  sqlite3_close(db);
  return rows;
}

// Returns the definition SQLite stores for the table, or empty text when there is no such table.
std::string tableSql(const fs::path& file) {
  std::string sql;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_exec(
      db, "SELECT sql FROM sqlite_schema WHERE name = 'prefs'",
      [](void* out, int, char** columns, char**) {
        *static_cast<std::string*>(out) = columns[0];
        return 0;
      },
      &sql, nullptr);
  sqlite3_close(db);
  return sql;
}

std::vector<fs::path> movedAside(const TempFolder& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) {
      files.push_back(entry.path().filename());
    }
  }
  // Folder order is unspecified. After sorting, a moved database comes before its own "-shm" and
  // "-wal" files, since their names extend its name.
  std::sort(files.begin(), files.end());
  return files;
}

// A settings file spread over many pages, closed cleanly so that everything is in the main file.
void writeLargeStore(const TempFolder& folder) {
  PrefsStore store;
  ASSERT_TRUE(store.open(folder.path()));
  // 300 values of 200 bytes are 60,000 bytes, more than 14 pages of 4096, so damage to a middle
  // page or a cut at half the size hits stored data.
  for (int i = 0; i < 300; ++i) store.setString("key" + std::to_string(i), std::string(200, 'x'));
}

void overwrite(const fs::path& file, std::uintmax_t offset, const std::string& bytes) {
  // Opening for both reading and writing keeps the rest of the file; opening for writing alone
  // would empty it.
  std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
  stream.seekp(static_cast<std::streamoff>(offset));
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(PrefsStore, FreshFolderGetsTheFixedTableAndReadsDefaults) {
  TempFolder folder;
  PrefsStore store;
  LogCapture log;
  // Neither folder exists yet, so open has to create both levels.
  ASSERT_TRUE(store.open(folder.path() / "nested" / "data"));
  EXPECT_TRUE(store.isOpen());
  EXPECT_EQ(tableSql(folder.path() / "nested" / "data" / PrefsStore::fileName), createTableSql);
  EXPECT_FALSE(store.hasKey("Gold"));
  EXPECT_EQ(store.getInt("Gold", 7), 7);
  EXPECT_EQ(store.getFloat("Speed", 1.5f), 1.5f);
  EXPECT_EQ(store.getString("Name", "none"), "none");
  EXPECT_EQ(store.getString("Name"), "");
  // A missing key is an ordinary case: reading defaults writes no warning.
  EXPECT_TRUE(log.entries().empty());
}

TEST(PrefsStore, EveryKindRoundTripsThroughTheFile) {
  TempFolder folder;
  // The length is given because the text contains a nul byte; without it the string would end
  // after "nul". The count is in bytes, and the accented letter takes two of them.
  const std::string binaryText("nul\0byte \xc3\xa9 'quote'", 19);
  // Pasted into a statement unescaped, this key would end the literal and drop the table. It must
  // come back as an ordinary key.
  const std::string hostileKey = "x'); DROP TABLE prefs; --";
  {
    PrefsStore store;
    ASSERT_TRUE(store.open(folder.path()));
    EXPECT_TRUE(store.setInt("min", std::numeric_limits<std::int32_t>::min()));
    EXPECT_TRUE(store.setInt("max", std::numeric_limits<std::int32_t>::max()));
    // The smallest positive float would turn into 0 if the value were rounded on its way to the
    // file. SQLite's 8-byte reals hold every finite float exactly.
    EXPECT_TRUE(store.setFloat("tiny", std::numeric_limits<float>::denorm_min()));
    EXPECT_TRUE(store.setFloat("third", 1.0f / 3.0f));
    EXPECT_TRUE(store.setFloat("inf", -std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(store.setString("text", binaryText));
    EXPECT_TRUE(store.setString(hostileKey, "value"));
    EXPECT_TRUE(store.setString("empty", ""));
    EXPECT_TRUE(store.setString("retyped", "was text"));
    // A set with another kind replaces the row, kind included; the key does not end up with two
    // entries.
    EXPECT_TRUE(store.setInt("retyped", 5));
    EXPECT_TRUE(store.setInt("gone", 1));
    EXPECT_TRUE(store.deleteKey("gone"));
  }
  // The rows come in key order. "text" shows only "nul" because the helper cuts at the nul byte;
  // the full value is checked through the store below. "gone" must not appear.
  EXPECT_EQ(storedRows(prefsFile(folder)),
            (std::vector<std::string>{
                "empty string text ", "inf float real ", "max int integer 2147483647",
                "min int integer -2147483648", "retyped int integer 5", "text string text nul",
                "third float real ", "tiny float real ", hostileKey + " string text value"}));

  PrefsStore store;
  ASSERT_TRUE(store.open(folder.path()));
  EXPECT_EQ(store.getInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.getInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store.getFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store.getFloat("third"), 1.0f / 3.0f);
  EXPECT_EQ(store.getFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.getString("text"), binaryText);
  EXPECT_EQ(store.getString(hostileKey), "value");
  // An empty string is a stored value and is not the same as a missing key.
  EXPECT_TRUE(store.hasKey("empty"));
  EXPECT_EQ(store.getInt("retyped"), 5);
  EXPECT_FALSE(store.hasKey("gone"));
}

TEST(PrefsStore, DeleteAllEmptiesTheFile) {
  TempFolder folder;
  {
    PrefsStore store;
    ASSERT_TRUE(store.open(folder.path()));
    store.setInt("a", 1);
    store.setString("b", "two");
    EXPECT_TRUE(store.deleteAll());
    EXPECT_FALSE(store.hasKey("a"));
    // The store stays usable after deleting everything, and only this later set may be in the
    // file.
    EXPECT_TRUE(store.setInt("c", 3));
  }
  EXPECT_EQ(storedRows(prefsFile(folder)), std::vector<std::string>{"c int integer 3"});
}

TEST(PrefsStore, FlushLeavesEverythingInTheMainFile) {
  TempFolder folder;
  TempFolder copy;
  PrefsStore store;
  ASSERT_TRUE(store.open(folder.path()));
  for (int i = 0; i < 20; ++i) store.setInt("key" + std::to_string(i), i);
  // The store stays open here, so it is the flush, not a close, that has to move the journal's
  // contents into the main file.
  ASSERT_TRUE(store.flush());
  // Without its journal, the main file alone must hold every set.
  fs::copy_file(prefsFile(folder), prefsFile(copy));
  PrefsStore reader;
  ASSERT_TRUE(reader.open(copy.path()));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(reader.getInt("key" + std::to_string(i), -1), i);
}

TEST(PrefsStore, KindMismatchReadsTheDefaultWithAWarning) {
  // No file is opened: the kinds are checked on the values in memory as well.
  PrefsStore store;
  store.setString("Gold", "lots");
  store.setInt("Level", 3);
  LogCapture log;
  EXPECT_EQ(store.getInt("Gold", 5), 5);
  // An int is not converted either: the stored 3 reads as the default 2.5.
  EXPECT_EQ(store.getFloat("Level", 2.5f), 2.5f);
  EXPECT_EQ(store.getString("Level", "x"), "x");
  EXPECT_EQ(log.count(LogLevel::warning, "\"Gold\" is stored as string, not int"), 1);
  EXPECT_EQ(log.count(LogLevel::warning, "\"Level\" is stored as int, not float"), 1);
  EXPECT_EQ(log.count(LogLevel::warning, "\"Level\" is stored as int, not string"), 1);
}

TEST(PrefsStore, RowsWhoseContentDoesNotMatchTheirKindReadAsMissing) {
  TempFolder folder;
  {
    PrefsStore store;
    ASSERT_TRUE(store.open(folder.path()));
    store.setInt("Good", 1);
  }
  // SQLite accepts these rows, because the table checks only the kind's name and the value column
  // has no type. 10000000000 is a valid SQLite integer but is above 2147483647, the largest 32-bit
  // int.
  runSql(prefsFile(folder),
         "INSERT INTO prefs VALUES ('Gold', 'int', 'abc'), ('Huge', 'int', 10000000000), "
         "('Speed', 'float', 'fast'), ('Name', 'string', 12)");
  PrefsStore store;
  LogCapture log;
  ASSERT_TRUE(store.open(folder.path()));
  EXPECT_EQ(store.getInt("Good"), 1);
  EXPECT_EQ(store.getInt("Gold", 9), 9);
  EXPECT_EQ(store.getInt("Huge", 9), 9);
  EXPECT_EQ(store.getFloat("Speed", 9.0f), 9.0f);
  EXPECT_EQ(store.getString("Name", "nine"), "nine");
  // Four bad rows give four warnings, although each of them is also read above.
  EXPECT_EQ(log.count(LogLevel::warning, "ignoring the stored value of"), 4);
  EXPECT_EQ(log.count(LogLevel::error, ""), 0);

  // A set replaces such a row; a delete removes it from the file too.
  store.setInt("Gold", 4);
  store.deleteKey("Huge");
  store.close();
  // The two rows that were neither set nor deleted are still there unchanged: ignoring a value
  // does not erase it from the file.
  EXPECT_EQ(storedRows(prefsFile(folder)),
            (std::vector<std::string>{"Gold int integer 4", "Good int integer 1",
                                      "Name string integer 12", "Speed float text fast"}));
}

TEST(PrefsStore, RowsThatFailTheTableChecksAreSkippedAndTheRestKept) {
  TempFolder folder;
  {
    PrefsStore store;
    ASSERT_TRUE(store.open(folder.path()));
    store.setInt("LevelManager", 12);
    store.setInt("Gold", 640);
  }
  // A later version's kind, and a row whose value went missing, as an outside tool could write.
  runSql(prefsFile(folder),
         "PRAGMA ignore_check_constraints=ON; "
         "INSERT INTO prefs VALUES ('TrailColour', 'colour', x'ff00ff'), ('Gold2', 'long', 7)");
  const std::string withNotNull = createTableSql;
  // Ignoring the checks does not lift NOT NULL, so a null value can be inserted only while the
  // table's stored definition lacks that rule.
  const std::string withoutNotNull =
      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT "
      "NOT NULL CHECK (type IN ('int','float','string')), value)";
  // With writable_schema on, the definition can be edited as text without rebuilding the table.
  // The percent sign marks where the new definition goes.
  const std::string swapSchema =
      "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql = '%' WHERE name = 'prefs'";
  const auto schemaUpdate = [&](const std::string& sql) {
    std::string statement = swapSchema;
    std::string quoted;
    // The definition is placed inside an SQL literal, so its quotes are doubled: 'int' becomes
    // ''int''.
    for (const char c : sql) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return statement.replace(statement.find('%'), 1, quoted);
  };
  // The steps are separate calls because each opens a new connection, which reads the definition
  // as the previous step left it.
  runSql(prefsFile(folder), schemaUpdate(withoutNotNull));
  runSql(prefsFile(folder), "INSERT INTO prefs VALUES ('Lost', 'int', NULL)");
  // The original definition has to be back before the store opens the file, since a table with
  // another layout is treated as damage.
  runSql(prefsFile(folder), schemaUpdate(withNotNull));

  PrefsStore store;
  LogCapture log;
  ASSERT_TRUE(store.open(folder.path()));
  // Single bad rows must not cost the player the whole file: it stays in place and the good rows
  // are read.
  EXPECT_TRUE(movedAside(folder).empty());
  EXPECT_EQ(log.count(LogLevel::error, ""), 0);
  EXPECT_EQ(store.getInt("LevelManager"), 12);
  EXPECT_EQ(store.getInt("Gold"), 640);
  EXPECT_FALSE(store.hasKey("TrailColour"));
  EXPECT_EQ(store.getInt("Lost", 3), 3);
  EXPECT_EQ(log.count(LogLevel::warning, "\"TrailColour\": its kind \"colour\" is unknown"), 1);
  EXPECT_EQ(log.count(LogLevel::warning, "\"Gold2\": its kind \"long\" is unknown"), 1);
  EXPECT_EQ(log.count(LogLevel::warning, "\"Lost\": it is not a valid int"), 1);

  // The store writes only rows of its own kinds; the later version's row stays until replaced.
  EXPECT_TRUE(store.setInt("Gold2", 8));
  store.close();
  // The blob ff 00 ff prints as just its first byte, because the helper stops at the nul. "Lost"
  // prints nothing after its type null.
  EXPECT_EQ(storedRows(prefsFile(folder)),
            (std::vector<std::string>{"Gold int integer 640", "Gold2 int integer 8",
                                      "LevelManager int integer 12", "Lost int null ",
                                      "TrailColour colour blob \xff"}));
}

TEST(PrefsStore, NaNIsRefusedAndKeepsThePreviousValue) {
  TempFolder folder;
  PrefsStore store;
  ASSERT_TRUE(store.open(folder.path()));
  store.setFloat("Speed", 2.0f);
  LogCapture log;
  // SQLite turns NaN into NULL, which the table's NOT NULL would reject, so the store has to
  // refuse it beforehand.
  EXPECT_FALSE(store.setFloat("Speed", std::nanf("")));
  EXPECT_EQ(store.getFloat("Speed"), 2.0f);
  EXPECT_EQ(log.count(LogLevel::warning, "NaN"), 1);
  // The refused value must not linger and make later saves fail.
  EXPECT_TRUE(store.setInt("Next", 1));
}

// One way to spoil a settings file. The function gets an empty folder and must leave a closed file
// in it; the name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
struct DamagedFile {
  const char* name;
  std::function<void(const TempFolder&)> damage;
};

class PrefsStoreDamage : public testing::TestWithParam<DamagedFile> {};

TEST_P(PrefsStoreDamage, IsMovedAsideAndAFreshStoreStarts) {
  TempFolder folder;
  GetParam().damage(folder);
  {
    PrefsStore store;
    LogCapture log;
    EXPECT_TRUE(store.open(folder.path()));
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(log.count(LogLevel::error, "is damaged"), 1);
    EXPECT_EQ(log.count(LogLevel::error, "moved it to"), 1);
    // Several cases stored "key1" before the damage; its absence shows that the new store starts
    // empty and salvages nothing.
    EXPECT_FALSE(store.hasKey("key1"));
    EXPECT_TRUE(store.setInt("Gold", 12));
  }
  const std::vector<fs::path> aside = movedAside(folder);
  ASSERT_FALSE(aside.empty());
  EXPECT_TRUE(aside.front().string().starts_with("prefs.sqlite3.corrupt-"));
  // With the store closed, no journal may remain beside the new file: neither the damaged file's
  // nor its own.
  EXPECT_FALSE(fs::exists(folder.path() / "prefs.sqlite3-wal"));

  PrefsStore store;
  LogCapture log;
  ASSERT_TRUE(store.open(folder.path()));
  EXPECT_EQ(store.getInt("Gold"), 12);
  // The second open finds a sound file, so the damage is dealt with once and not at every start.
  EXPECT_EQ(log.count(LogLevel::error, ""), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsStoreDamage,
    testing::Values(DamagedFile{"Garbage",
                                [](const TempFolder& folder) {
                                  std::ofstream(prefsFile(folder)) << std::string(5000, '\x5a');
                                }},
                    DamagedFile{"TooShortForAHeader",
                                [](const TempFolder& folder) {
                                  writeLargeStore(folder);
                                  // An SQLite header takes 100 bytes, so 60 cut into the header
                                  // itself.
                                  fs::resize_file(prefsFile(folder), 60);
                                }},
                    DamagedFile{"Truncated",
                                [](const TempFolder& folder) {
                                  writeLargeStore(folder);
                                  // The header is still whole but speaks of more pages than the
                                  // file now has.
                                  fs::resize_file(prefsFile(folder),
                                                  fs::file_size(prefsFile(folder)) / 2);
                                }},
                    DamagedFile{"BrokenPage",
                                [](const TempFolder& folder) {
                                  writeLargeStore(folder);
                                  // Three pages of 4096 bytes are skipped, so the bytes at 12298
                                  // to 12361 lie in the fourth page. The header and the table's
                                  // definition stay readable, and the damage shows only when the
                                  // contents are examined.
                                  overwrite(prefsFile(folder), 4096 * 3 + 10,
                                            std::string(64, '\xff'));
                                }},
                    DamagedFile{"OtherTableLayout",
                                [](const TempFolder& folder) {
                                  // This is a sound database, but its table has no kind column and
                                  // cannot serve as the settings table.
                                  runSql(prefsFile(folder),
                                         "CREATE TABLE prefs (key TEXT, value TEXT)");
                                }},
                    DamagedFile{"SomeoneElsesDatabase",
                                [](const TempFolder& folder) {
                                  // A sound database without the settings table is also moved
                                  // aside whole; the store does not add its table to it.
                                  runSql(prefsFile(folder), "CREATE TABLE scores (points INTEGER)");
                                }}),
    [](const testing::TestParamInfo<DamagedFile>& info) { return info.param.name; });

TEST(PrefsStore, DamagedFileKeepsItsJournalBesideIt) {
  TempFolder folder;
  writeLargeStore(folder);
  overwrite(prefsFile(folder), 4096 * 3 + 10, std::string(64, '\xff'));
  // The clean close left no journal, so one of a known size is made up here to be recognised after
  // the move.
  std::ofstream(folder.path() / "prefs.sqlite3-wal") << std::string(5000, '\x33');
  PrefsStore store;
  ASSERT_TRUE(store.open(folder.path()));
  const std::vector<fs::path> aside = movedAside(folder);
  // The sorted names are the database, then "-shm", then "-wal", which the next two checks rely
  // on.
  ASSERT_EQ(aside.size(), 3u);
  EXPECT_EQ(aside[1].string(), aside[0].string() + "-shm");
  EXPECT_EQ(aside[2].string(), aside[0].string() + "-wal");
  // The size is unchanged, so the journal was kept as found.
  EXPECT_EQ(fs::file_size(folder.path() / aside[2]), 5000u);
}

TEST(PrefsStore, UnopenedStoreKeepsValuesInMemory) {
  PrefsStore store;
  EXPECT_FALSE(store.isOpen());
  // With no file ever asked for, a set in memory counts as success. After a failed open the same
  // call returns false, as the next test shows.
  EXPECT_TRUE(store.setInt("Gold", 3));
  EXPECT_TRUE(store.setString("Name", "x"));
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(store.getInt("Gold"), 3);
  EXPECT_TRUE(store.deleteKey("Gold"));
  EXPECT_FALSE(store.hasKey("Gold"));
  EXPECT_TRUE(store.deleteAll());
  EXPECT_FALSE(store.hasKey("Name"));
}

TEST(PrefsStore, UnusableFolderKeepsValuesInMemory) {
  TempFolder folder;
  // A plain file stands where a folder is needed, so creating a folder below it fails for every
  // user, root included.
  std::ofstream(folder.path() / "file") << "x";
  PrefsStore store;
  LogCapture log;
  EXPECT_FALSE(store.open(folder.path() / "file" / "data"));
  EXPECT_EQ(log.count(LogLevel::error, "cannot create the data folder"), 1);
  // False means only that the value did not reach a file; it is still held and can be read back.
  EXPECT_FALSE(store.setInt("Gold", 40));
  EXPECT_EQ(store.getInt("Gold"), 40);
  EXPECT_FALSE(store.flush());
}

namespace {

// Runs the body in a child process as an unprivileged user (root ignores folder permissions) and
// returns what the body reports: empty text when every check held.
std::string runUnprivileged(const std::function<std::string()>& body) {
  // The child has its own copy of the test's state, so a failed expectation there would not count
  // here. Its findings are sent back as text through this pipe.
  int channel[2];
  if (pipe(channel) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::string report;
    // The group is given up first, because after giving up the user the process may no longer
    // change its group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      report = "cannot drop privileges";
    } else {
      report = body();
    }
    // Leaving with _exit keeps the child from running the test program's exit handlers and from
    // flushing output buffers copied from the parent.
    if (!report.empty() && write(channel[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  // The parent must close its writing end: while any is open, the read loop below would never see
  // the end of the pipe.
  close(channel[1]);
  std::string report;
  char buffer[256];
  ssize_t count;
  while ((count = read(channel[0], buffer, sizeof buffer)) > 0) report.append(buffer, count);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child that crashed may have sent nothing, which would look like success without this added
  // text.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " child failed";
  return report;
}

// Failed checks are gathered as text, so one run in the child can report several: a passing check
// adds nothing.
std::string check(bool condition, const char* what) {
  return condition ? std::string() : std::string(what) + "; ";
}

}  // namespace

TEST(PrefsStore, ReadOnlyFolderLogsAndKeepsValuesInMemory) {
  TempFolder root;
  const fs::path empty = root.path() / "empty";
  const fs::path filled = root.path() / "filled";
  fs::create_directories(empty);
  {
    PrefsStore store;
    ASSERT_TRUE(store.open(filled));
    store.setInt("Gold", 75);
  }
  const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  // The other user must be able to pass through the root folder to reach the two below it.
  fs::permissions(root.path(), readOnly | fs::perms::owner_write);
  fs::permissions(empty, readOnly);
  fs::permissions(filled, readOnly);
  // The file needs its own read-only mode, because a folder without write permission still lets
  // existing files in it be changed.
  fs::permissions(filled / PrefsStore::fileName, readOnly);

  EXPECT_EQ(runUnprivileged([&] {
              PrefsStore store;
              LogCapture log;
              std::string report = check(!store.open(empty), "open of the empty folder succeeded");
              report += check(log.count(LogLevel::error, "cannot open") == 1, "no error line");
              report += check(!store.setInt("Gold", 10), "set claimed to reach the file");
              report += check(store.getInt("Gold") == 10, "set value lost");
              report += check(!store.flush(), "flush claimed to reach the file");
              return report;
            }),
            "");
  EXPECT_EQ(runUnprivileged([&] {
              PrefsStore store;
              LogCapture log;
              // The open reports failure because nothing can be saved, yet the stored values are
              // still loaded: the 75 below comes from the file.
              std::string report = check(!store.open(filled), "open of the read-only file");
              report += check(log.count(LogLevel::error, "cannot open") == 1, "no error line");
              report += check(store.getInt("Gold") == 75, "stored value not read");
              report += check(!store.setInt("Gold", 80), "set claimed to reach the file");
              // The new value wins over the file's 75 for as long as this store lives.
              report += check(store.getInt("Gold") == 80, "set value lost");
              return report;
            }),
            "");
}

namespace {

// Lets writes grow files only up to a size while it lives, as a full disk would.
class FileSizeLimit {
 public:
  // The limit applies to the whole process and to each file it extends, not just to the settings
  // file.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default this signal ends the process when a write passes the limit. Ignored, the write
    // fails with an error instead, which is what the store has to handle.
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit is kept, because an unprivileged process
    // could not raise it again afterwards.
    const rlimit limit{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit is lifted before the signal's old handling returns, so that no write can meet the
    // limit with the deadly default in place.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t previousHandler_;
};

}  // namespace

TEST(PrefsStore, FullDiskKeepsChangesInMemoryAndWritesThemWhenRoomReturns) {
  TempFolder folder;
  PrefsStore store;
  ASSERT_TRUE(store.open(folder.path()));
  store.setInt("Gold", 1);
  store.setInt("Old", 1);
  LogCapture log;
  {
    FileSizeLimit limit(64 * 1024);
    // The value alone is 200 KiB against a limit of 64 KiB, so it cannot fit however the file is
    // laid out.
    EXPECT_FALSE(store.setString("Big", std::string(200 * 1024, 'b')));
    // This small change is refused as well, since the large one before it is still waiting to be
    // saved.
    EXPECT_FALSE(store.setInt("Gold", 2));
    EXPECT_FALSE(store.deleteKey("Old"));
  }
  // Three calls failed but only one error is logged: the store reports the start of the trouble,
  // not each attempt.
  EXPECT_EQ(log.count(LogLevel::error, "cannot save to"), 1);
  EXPECT_EQ(store.getString("Big").size(), 200u * 1024);
  EXPECT_EQ(store.getInt("Gold"), 2);
  EXPECT_FALSE(store.hasKey("Old"));

  // With room again, one successful set also writes the waiting string, the waiting delete and the
  // newest "Gold"; the 2 in between is not needed any more.
  EXPECT_TRUE(store.setInt("Gold", 3));
  EXPECT_EQ(log.count(LogLevel::info, "works again"), 1);
  store.close();
  PrefsStore reopened;
  ASSERT_TRUE(reopened.open(folder.path()));
  EXPECT_EQ(reopened.getString("Big").size(), 200u * 1024);
  EXPECT_EQ(reopened.getInt("Gold"), 3);
  EXPECT_FALSE(reopened.hasKey("Old"));
}

// Changes the full disk refused are saved by whatever comes next once there is room again, even
// when no other change follows: the pause's flush, or the store's close as the app quits.
TEST(PrefsStore, ChangesAFullDiskRefusedAreSavedByTheNextFlushOrClose) {
  const struct {
    const char* how;
    std::function<void(std::optional<PrefsStore>&)> leave;
  } cases[] = {
      {"flush, as the app pauses", [](auto& store) { EXPECT_TRUE(store->flush()); }},
      {"close", [](auto& store) { store->close(); }},
      {"the store goes", [](auto& store) { store.reset(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    TempFolder folder;
    // An optional lets one of the cases destroy the store while the test goes on.
    std::optional<PrefsStore> store(std::in_place);
    ASSERT_TRUE(store->open(folder.path()));
    store->setInt("Gold", 1);
    store->setInt("Old", 1);
    {
      FileSizeLimit limit(64 * 1024);
      ASSERT_FALSE(store->setString("Big", std::string(200 * 1024, 'b')));
      store->setInt("Gold", 2);
      store->deleteKey("Old");
    }
    // The limit is gone by now, and no set or delete follows, so only this step can save what was
    // refused.
    c.leave(store);
    PrefsStore reopened;
    ASSERT_TRUE(reopened.open(folder.path()));
    EXPECT_EQ(reopened.getString("Big").size(), 200u * 1024);
    EXPECT_EQ(reopened.getInt("Gold"), 2);
    EXPECT_FALSE(reopened.hasKey("Old"));
  }
}

namespace {

// The text follows from the step number, so the parent can work out what each key must hold: step
// 6 gives "value 42". The largest step, 9,999,999, gives 69,999,993, which fits 32 bits.
std::string writerText(std::int32_t i) {
  return "value " + std::to_string(i * 7);
}

// Chooses whether each set of a step is saved by itself or the whole step as one group.
enum class Writes { oneByOne, batched };

// The child side: sets until killed, reporting each step on the channel once its sets returned. A
// batched step also stores "Echo", equal to "Counter" whenever the group is whole.
[[noreturn]] void runWriter(const fs::path& folder, int channel, Writes writes) {
  engine::Log::setConsoleEnabled(false);
  PrefsStore store;
  if (!store.open(folder)) _exit(3);
  // The bound only keeps a forgotten child from running for ever; the parent is expected to kill
  // it long before. Each kind of failure has its own exit code, which the parent prints.
  for (std::int32_t i = 0; i < 10'000'000; ++i) {
    std::optional<PrefsStore::Batch> batch;
    if (writes == Writes::batched) batch.emplace(store);
    if (!store.setInt("Counter", i)) _exit(4);
    if (!store.setString("key" + std::to_string(i), writerText(i))) _exit(4);
    if (writes == Writes::batched && !store.setInt("Echo", i)) _exit(4);
    // Ending the batch is what saves the group, so it has to come before the report. Otherwise the
    // parent could be told of a step that a kill then loses.
    batch.reset();
    // A flush at steps 0, 97, 194 and so on lets some kills land while the journal is being moved
    // into the main file.
    if (i % 97 == 0 && !store.flush()) _exit(5);
    // A pipe write this small is not split, so the parent never receives half a number.
    if (write(channel, &i, sizeof i) != sizeof i) _exit(6);
  }
  _exit(0);
}

// Steps the writer reported before it died: read while it runs, then whatever is left.
std::vector<std::int32_t> killWriterAfter(const fs::path& folder, std::chrono::milliseconds delay,
                                          Writes writes) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    runWriter(folder, channel[1], writes);
  }
  close(channel[1]);
  std::string bytes;
  char buffer[4096];
  const auto deadline = std::chrono::steady_clock::now() + delay;
  // The pipe is emptied during the wait because a full pipe would block the writer, and the kill
  // would then find it idle.
  for (auto now = std::chrono::steady_clock::now(); now < deadline;
       now = std::chrono::steady_clock::now()) {
    pollfd ready{channel[0], POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    // The wait ends when data arrives or the remaining time is up, whichever is first.
    if (poll(&ready, 1, static_cast<int>(left.count())) > 0) {
      const ssize_t count = read(channel[0], buffer, sizeof buffer);
      // The end of the pipe means the writer has already exited, which the signal check below then
      // reports.
      if (count <= 0) break;
      bytes.append(buffer, count);
    }
  }
  // This signal cannot be caught, so no destructor, close or flush runs in the writer.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);
  ssize_t count;
  while ((count = read(channel[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, count);
  close(channel[0]);
  std::vector<std::int32_t> steps(bytes.size() / sizeof(std::int32_t));
  // The bytes are copied into integers because the text buffer need not be aligned for them; the
  // test for empty avoids passing null pointers to memcpy.
  if (!steps.empty()) std::memcpy(steps.data(), bytes.data(), steps.size() * sizeof(std::int32_t));
  return steps;
}

}  // namespace

TEST(PrefsStore, KilledWriterLeavesEveryAcknowledgedSet) {
  // The shortest delays can hit the child before or while it creates the file, the longer ones in
  // the middle of sets and flushes.
  for (const int delayMs : {0, 1, 2, 3, 5, 10, 25, 50, 100, 200}) {
    SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
    TempFolder folder;
    const std::vector<std::int32_t> steps =
        killWriterAfter(folder.path(), std::chrono::milliseconds(delayMs), Writes::oneByOne);

    PrefsStore store;
    LogCapture log;
    ASSERT_TRUE(store.open(folder.path()));
    EXPECT_EQ(log.count(LogLevel::error, ""), 0);
    EXPECT_EQ(log.count(LogLevel::warning, ""), 0);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      // The reports must run 0, 1, 2 without a gap; a lost one would make the checks below compare
      // the wrong keys.
      ASSERT_EQ(steps[i], static_cast<std::int32_t>(i));
      ASSERT_EQ(store.getString("key" + std::to_string(i)), writerText(steps[i]));
    }
    // The writer may have committed one more step than it could report.
    const std::int32_t last = steps.empty() ? -1 : steps.back();
    // If 41 was the last reported step, the counter may be 41 or 42. With no report it may be -1,
    // the default for a missing key, or 0.
    const std::int32_t counter = store.getInt("Counter", -1);
    EXPECT_TRUE(counter == last || counter == last + 1) << counter << " after step " << last;
  }
}

TEST(PrefsStore, KilledBatchLeavesItsWholeGroupOrNone) {
  for (const int delayMs : {0, 1, 2, 3, 5, 10, 25, 50, 100, 200}) {
    SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
    TempFolder folder;
    const std::vector<std::int32_t> steps =
        killWriterAfter(folder.path(), std::chrono::milliseconds(delayMs), Writes::batched);

    PrefsStore store;
    LogCapture log;
    ASSERT_TRUE(store.open(folder.path()));
    EXPECT_EQ(log.count(LogLevel::warning, ""), 0);
    const std::int32_t last = steps.empty() ? -1 : steps.back();
    const std::int32_t counter = store.getInt("Counter", -1);
    EXPECT_TRUE(counter == last || counter == last + 1) << counter << " after step " << last;
    // "Echo" is the last set of a group and "Counter" the first, so a group cut in two would leave
    // them different. Both read -1 when no group was saved.
    EXPECT_EQ(store.getInt("Echo", -1), counter);
    // With no saved group the counter is -1, and then "key-1" must be missing; otherwise the
    // group's key is there with it.
    EXPECT_EQ(store.hasKey("key" + std::to_string(counter)), counter >= 0);
    EXPECT_FALSE(store.hasKey("key" + std::to_string(counter + 1)));
  }
}

TEST(PrefsStore, BatchReachesTheFileWhenTheOutermostEnds) {
  TempFolder folder;
  PrefsStore store;
  ASSERT_TRUE(store.open(folder.path()));
  store.setInt("Old", 1);
  {
    PrefsStore::Batch outer(store);
    EXPECT_TRUE(store.setInt("LevelManager", 4));
    {
      PrefsStore::Batch inner(store);
      EXPECT_TRUE(store.setInt("LevelCounter", 5));
      EXPECT_TRUE(store.deleteKey("Old"));
    }
    // A flush inside a batch succeeds without ending it: the group is still held back, as the file
    // shows below.
    EXPECT_TRUE(store.flush());
    // Reads see the group at once; the file sees none of it yet.
    EXPECT_EQ(store.getInt("LevelCounter"), 5);
    EXPECT_FALSE(store.hasKey("Old"));
    EXPECT_EQ(storedRows(prefsFile(folder)), std::vector<std::string>{"Old int integer 1"});
  }
  // The inner batch's end saved nothing by itself; with the outer one's end all three changes
  // appear together, the delete included.
  EXPECT_EQ(storedRows(prefsFile(folder)),
            (std::vector<std::string>{"LevelCounter int integer 5", "LevelManager int integer 4"}));
  {
    PrefsStore::Batch batch(store);
    EXPECT_TRUE(store.deleteAll());
    EXPECT_TRUE(store.setInt("Gold", 3));
    // The delete is held back too: the file keeps its two rows until the batch ends.
    EXPECT_EQ(storedRows(prefsFile(folder)).size(), 2u);
  }
  EXPECT_EQ(storedRows(prefsFile(folder)), std::vector<std::string>{"Gold int integer 3"});
  // Outside a batch every set is in the file again when it returns.
  EXPECT_TRUE(store.setInt("Gold", 4));
  EXPECT_EQ(storedRows(prefsFile(folder)), std::vector<std::string>{"Gold int integer 4"});
}

TEST(PrefsStore, RefusedBatchStaysInMemoryAndIsWrittenWithTheNextChange) {
  TempFolder folder;
  PrefsStore store;
  ASSERT_TRUE(store.open(folder.path()));
  LogCapture log;
  {
    FileSizeLimit limit(64 * 1024);
    // Declared after the limit, the batch is destroyed before it, so its save is attempted while
    // the limit still holds.
    PrefsStore::Batch batch(store);
    store.setString("Big", std::string(200 * 1024, 'b'));
    store.setInt("Gold", 2);
  }
  EXPECT_EQ(log.count(LogLevel::error, "cannot save to"), 1);
  // "Gold" alone would have fitted, but a group is saved whole or not at all.
  EXPECT_TRUE(storedRows(prefsFile(folder)).empty());
  EXPECT_EQ(store.getInt("Gold"), 2);
  // This set is outside the batch and takes the refused group with it.
  EXPECT_TRUE(store.setInt("Next", 1));
  store.close();
  PrefsStore reopened;
  ASSERT_TRUE(reopened.open(folder.path()));
  EXPECT_EQ(reopened.getString("Big").size(), 200u * 1024);
  EXPECT_EQ(reopened.getInt("Gold"), 2);
}

TEST(Prefs, ReachesTheInstalledStoreOrAnInMemoryOne) {
  PrefsStore installed;
  Prefs::use(&installed);
  EXPECT_TRUE(Prefs::setInt("Gold", 5));
  EXPECT_TRUE(Prefs::setFloat("Speed", 1.5f));
  EXPECT_TRUE(Prefs::setString("Name", "x"));
  EXPECT_EQ(installed.getInt("Gold"), 5);
  EXPECT_EQ(&Prefs::current(), &installed);

  // Without an installed store, calls go to a separate one in memory, which knows nothing of the
  // values set above. This also drops the pointer to the local store before that goes away.
  Prefs::use(nullptr);
  EXPECT_FALSE(Prefs::hasKey("Gold"));
  EXPECT_TRUE(Prefs::setInt("Gold", 6));
  EXPECT_EQ(Prefs::getInt("Gold"), 6);
  // This leaves the shared in-memory store empty for whatever runs next, and the installed store
  // must not notice.
  EXPECT_TRUE(Prefs::deleteAll());
  EXPECT_EQ(installed.getInt("Gold"), 5);
  EXPECT_EQ(installed.getFloat("Speed"), 1.5f);
}

TEST(Prefs, BatchGroupsTheChangesOnTheInstalledStore) {
  TempFolder folder;
  PrefsStore installed;
  ASSERT_TRUE(installed.open(folder.path()));
  Prefs::use(&installed);
  {
    // This batch names no store: it groups changes on the installed one, so the store has to be
    // installed first.
    Prefs::Batch batch;
    Prefs::setInt("Gold", 5);
    Prefs::setInt("IsBonusLevel", 0);
    EXPECT_TRUE(storedRows(prefsFile(folder)).empty());
  }
  // The local store must not stay installed beyond this test; the rows are already in the file, as
  // the batch has ended.
  Prefs::use(nullptr);
  EXPECT_EQ(storedRows(prefsFile(folder)),
            (std::vector<std::string>{"Gold int integer 5", "IsBonusLevel int integer 0"}));
}
