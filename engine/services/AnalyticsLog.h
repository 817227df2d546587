// Where the analytics, attribution and ad stand-ins write what they were handed: analytics.ndjson
// in the data folder, one JSON object per line, {"t": <unscaled seconds>, "service": "...",
// "event": "...", ...fields}. Each line goes to the file in one write as it is handed over, so a
// kill leaves whole lines and at most a torn last one; sync() puts the file on disk (the app calls
// it on every pause and at quit). Opening moves a torn last line aside to
// analytics.ndjson.torn-<UTC time> with a warning. The latest records also stay in memory for
// tests. A folder that cannot be written costs one error line; the records then live in memory
// only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/History.h"

namespace engine {

class Engine;

class AnalyticsLog : public EngineSystem {
 public:
  using Record = nlohmann::ordered_json;
  static constexpr std::string_view fileName = "analytics.ndjson";
  // Records kept in memory, the latest ones: a race hands over three or so, so this spans some
  // three hundred races (the file keeps them all).
  static constexpr size_t memoryLimit = 1000;

  explicit AnalyticsLog(Engine& engine) : engine_(engine) {}

  // Appends every later record to analytics.ndjson in the folder. False when the file cannot be
  // opened.
  bool open(const std::filesystem::path& folder);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  // Puts what was written on disk.
  void sync();
  const std::filesystem::path& path() const { return path_; }

  // Fields named t, service or event are left out: those three belong to the record.
  void record(std::string_view service, std::string_view event,
              const Record& fields = Record::object());

  const History<Record>& records() const { return records_; }
  std::vector<Record> find(std::string_view service, std::string_view event) const;
  int count(std::string_view service, std::string_view event) const;
  void clearMemory() { records_.clear(); }

 private:
  void fail(const std::string& why);
  void setAsideTornLine();

  Engine& engine_;
  std::filesystem::path path_;
  int fd_ = -1;
  History<Record> records_{memoryLimit};
};

}  // namespace engine
