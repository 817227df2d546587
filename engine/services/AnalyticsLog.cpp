#include "engine/services/AnalyticsLog.h"

#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

bool AnalyticsLog::open(const std::filesystem::path& folder) {
  close();
  path_ = folder / fileName;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  file_.open(path_, std::ios::app);
  if (!file_.is_open()) {
    fail("cannot open " + path_.string());
    return false;
  }
  return true;
}

void AnalyticsLog::close() {
  if (file_.is_open()) file_.close();
  file_.clear();
}

void AnalyticsLog::fail(const std::string& why) {
  Log::error("Analytics: " + why + "; events are kept in memory only");
  close();
}

void AnalyticsLog::record(std::string_view service, std::string_view event, const Record& fields) {
  Record line = Record::object();
  line["t"] = engine_.time().unscaledTime;
  line["service"] = service;
  line["event"] = event;
  if (fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      if (it.key() == "t" || it.key() == "service" || it.key() == "event") continue;
      line[it.key()] = it.value();
    }
  }
  if (file_.is_open()) {
    file_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    file_.flush();
    if (!file_) fail("cannot write " + path_.string());
  }
  records_.add(std::move(line));
}

std::vector<AnalyticsLog::Record> AnalyticsLog::find(std::string_view service,
                                                     std::string_view event) const {
  std::vector<Record> out;
  for (const Record& r : records_)
    if (r["service"] == service && r["event"] == event) out.push_back(r);
  return out;
}

int AnalyticsLog::count(std::string_view service, std::string_view event) const {
  int n = 0;
  for (const Record& r : records_) n += r["service"] == service && r["event"] == event;
  return n;
}

}  // namespace engine
