/*
 * Records a run as lines of text and plays such a file back frame by frame. Replay::Open picks one
 * of two implementations: Recording wraps the clock and listens for input, size changes and
 * pauses, while Playback checks the whole file, puts its stored settings in place and then hands
 * back the recorded events and clock readings. Both go through the same calls: MakeClock before
 * the engine exists, Attach once it does, BeforeFrame ahead of each frame and Finish at the end.
 * The two must agree on line order and clock arithmetic, or a replay departs from its recording.
 */
#include "app/Replay.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/LocalClock.h"
#include "app/ReplayFormat.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/RemoteSettings.h"

namespace {

using namespace replay;

// Binary mode keeps the bytes as written, which the checksum depends on. found tells a missing
// file from an empty one, as both return empty text.
std::string ReadFile(const std::filesystem::path& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  found = static_cast<bool>(in);
  std::ostringstream bytes;
  if (found) bytes << in.rdbuf();
  return bytes.str();
}

// The type is stored beside each value because JSON would not tell Restore whether a number was an
// int or a float. A null remoteSettings means there was no such file, unlike an empty one.
nlohmann::json StartOf(const std::filesystem::path& data) {
  nlohmann::json prefs = nlohmann::json::array();
  for (const auto& [key, value] : engine::Prefs::current().entries()) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) prefs.push_back({key, "int", *i});
    if (const auto* f = std::get_if<float>(&value)) prefs.push_back({key, "float", *f});
    if (const auto* s = std::get_if<std::string>(&value)) prefs.push_back({key, "string", *s});
  }
  bool found = false;
  const std::string remote = ReadFile(data / engine::RemoteSettings::fileName, found);
  return {{"prefs", prefs},
          {"remoteSettings", found ? nlohmann::json(remote) : nlohmann::json(nullptr)}};
}

// Puts the stored settings and remote settings of a recording's start into the data folder.
bool Restore(const nlohmann::json& start, const std::filesystem::path& data, std::string& error) {
  const nlohmann::json& prefs = start["prefs"];
  engine::PrefsStore store;
  // Everything stored is deleted first, so a setting the recording lacks cannot linger and steer
  // the replay. start must have passed ValidStart, as the rows are read unchecked.
  if (!store.open(data) || !store.deleteAll()) {
    error = "cannot write the stored settings in " + data.string();
    return false;
  }
  for (const nlohmann::json& row : prefs) {
    const std::string key = row[0].get<std::string>();
    const std::string type = row[1].get<std::string>();
    if (type == "int") store.setInt(key, row[2].get<std::int32_t>());
    if (type == "float") store.setFloat(key, row[2].get<float>());
    if (type == "string") store.setString(key, row[2].get<std::string>());
  }
  store.close();
  const std::filesystem::path remote = data / engine::RemoteSettings::fileName;
  std::error_code ec;
  if (!start["remoteSettings"].is_string()) {
    std::filesystem::remove(remote, ec);
    return true;
  }
  std::ofstream file(remote, std::ios::binary | std::ios::trunc);
  file << start["remoteSettings"].get<std::string>();
  if (!file) error = "cannot write " + remote.string();
  return static_cast<bool>(file);
}

// Checks what Restore and Attach later read without tests, where a wrong type would throw. A row
// looks like ["volume", "int", 3]; 2.5 under int or an unknown type name fails. localTime may be
// missing, but must parse if present.
bool ValidStart(const nlohmann::json& start) {
  if (!start.is_object() || !start.contains("prefs") || !start["prefs"].is_array() ||
      !start.contains("remoteSettings"))
    return false;
  for (const nlohmann::json& row : start["prefs"]) {
    if (!row.is_array() || row.size() != 3 || !row[0].is_string() || !row[1].is_string())
      return false;
    const std::string type = row[1].get<std::string>();
    const bool ok = (type == "int" && row[2].is_number_integer()) ||
                    (type == "float" && row[2].is_number()) ||
                    (type == "string" && row[2].is_string());
    if (!ok) return false;
  }
  if (start.contains("localTime") && (!start["localTime"].is_string() ||
                                      !engine::parseIso8601(start["localTime"].get<std::string>())))
    return false;
  return start["remoteSettings"].is_null() || start["remoteSettings"].is_string();
}

// ---- recording

class Recording : public Replay {
 public:
  Recording(std::ofstream file, uint64_t seed, std::filesystem::path data)
      : file_(std::move(file)), seed_(seed), data_(std::move(data)) {}

  uint64_t seed() const override { return seed_; }

  // The clock keeps a reference to this recording, which therefore has to outlive the engine that
  // takes the clock; runHeadless declares the replay first for that order.
  std::unique_ptr<engine::Clock> MakeClock(std::unique_ptr<engine::Clock> clock) override {
    return std::make_unique<Clock>(std::move(clock), *this);
  }

  void Attach(engine::Engine& engine, std::function<void()> draw) override {
    // These lines follow the magic line that Record has written, and Parse looks for game, seed
    // and start at these very positions.
    Write("game " + GameVersion());
    Write("seed " + std::to_string(seed_));
    // The feeding screen counts days: the replay starts its local clock where this run's did, and
    // both run it on with the game's real-time clock.
    const engine::LocalDateTime now = engine.system<engine::AppServices>().now();
    StartLocalClockAt(engine, now);
    nlohmann::json start = StartOf(data_);
    start["localTime"] = engine::toIso8601(now);
    Write("start " + start.dump());
    engine.system<engine::Input>().setFeedListener([this](const engine::InputEvent& e) {
      if (phase_ == Phase::before) frame_.before.push_back({Fed::Kind::input, e, {}, false});
    });
    // A size that changes between frames is replayed before the frame, one that changes while
    // drawing is put back after the draw; other changes are not recorded.
    engine.system<engine::Screen>().setChangeListener([this](glm::ivec2 size) {
      if (phase_ == Phase::before) frame_.before.push_back({Fed::Kind::screen, {}, size, false});
      if (phase_ == Phase::drawing) frame_.drawn.push_back(size);
    });
    // Delivered at the end of the frame the platform reported them in; a replay reports them
    // again before that frame, which delivers them at the same place.
    engine.addAppPauseListener([this](bool paused) {
      frame_.before.push_back({Fed::Kind::pause, {}, {}, paused});
    });
    engine.setDrawHook([this, draw = std::move(draw)] {
      phase_ = Phase::drawing;
      if (draw) draw();
      phase_ = Phase::during;
    });
  }

  bool BeforeFrame() override {
    // A frame can be written once it is over, as its reading, events and drawn sizes arrive after
    // this call. So the write lags one frame, and Finish adds the last.
    if (frames_ > 0) WriteFrame();
    ++frames_;
    frame_ = Frame{};
    phase_ = Phase::before;
    return true;
  }

  bool Finish(bool closedByPlatform) override {
    if (closedByPlatform) frame_.before.push_back({Fed::Kind::quit, {}, {}, false});
    if (frames_ > 0) WriteFrame();
    WriteQuiet();
    // Taken before the end line goes through Write, which would add that line to the hash as well.
    const std::string checksum = hash_.Hex();
    Write("end " + std::to_string(frames_) + " " + checksum);
    file_.close();
    if (!file_) engine::Log::error("The recording could not be written to the end");
    return static_cast<bool>(file_);
  }

  void Write(std::string line) {
    line += '\n';
    hash_.Add(line);
    file_ << line;
  }

 private:
  enum class Phase { before, during, drawing };

  class Clock : public engine::Clock {
   public:
    Clock(std::unique_ptr<engine::Clock> inner, Recording& owner)
        : inner_(std::move(inner)), owner_(owner) {}
    double tick() override {
      const double now = inner_->tick();
      owner_.Ticked(now);
      return now;
    }

   private:
    std::unique_ptr<engine::Clock> inner_;
    Recording& owner_;
  };

  void Ticked(double now) {
    // A reading exactly one manual step after the last is left out, since ParseBody repeats the
    // same addition from the same start of 0 and gets the same double. The comparison must stay
    // exact: a tolerance would let the replay's clock drift from the recorded one.
    if (now != last_ + kManualStep) frame_.reading = now;
    last_ = now;
    phase_ = Phase::during;
  }

  // Frames with nothing to tell are counted, not written. Three of them before a tap give F 3,
  // then f and the event line.
  void WriteFrame() {
    const bool quiet = !frame_.reading && frame_.before.empty() && frame_.drawn.empty();
    if (quiet) {
      ++quiet_;
      return;
    }
    WriteQuiet();
    Write(frame_.reading ? "f " + Exact(*frame_.reading) : "f");
    for (const Fed& fed : frame_.before) Write(EventLine(fed));
    for (glm::ivec2 size : frame_.drawn)
      Write("S " + std::to_string(size.x) + " " + std::to_string(size.y));
  }

  void WriteQuiet() {
    if (quiet_ > 0) Write("F " + std::to_string(quiet_));
    quiet_ = 0;
  }

  std::ofstream file_;
  uint64_t seed_;
  std::filesystem::path data_;
  Fnv hash_;
  long frames_ = 0;
  long quiet_ = 0;  // quiet frames not written yet
  Frame frame_;
  Phase phase_ = Phase::before;
  double last_ = 0;
};

// ---- replay

class Playback : public Replay {
 public:
  uint64_t seed() const override { return seed_; }

  std::unique_ptr<engine::Clock> MakeClock(std::unique_ptr<engine::Clock>) override {
    return std::make_unique<Clock>(*this);
  }

  void Attach(engine::Engine& engine, std::function<void()> draw) override {
    engine_ = &engine;
    if (start_.contains("localTime"))
      if (const auto now = engine::parseIso8601(start_["localTime"].get<std::string>()))
        StartLocalClockAt(engine, *now);
    engine.setDrawHook([this, draw = std::move(draw)] {
      // A window draws at its own size, but the game goes on at the recorded one.
      engine::Screen& screen = engine_->system<engine::Screen>();
      glm::ivec2 size = screen.size();
      if (draw) draw();
      // BeforeFrame has already moved next_ on, so next_ - 1 is the frame being drawn. Its last
      // recorded size wins; without one the size from before drawing is put back.
      for (glm::ivec2 drawn : frames_[next_ - 1].drawn) size = drawn;
      screen.setSize(size.x, size.y);
    });
  }

  bool BeforeFrame() override {
    if (next_ >= frames_.size()) return false;
    const Frame& frame = frames_[next_++];
    for (const Fed& fed : frame.before) {
      switch (fed.kind) {
        case Fed::Kind::input:
          engine_->system<engine::Input>().feed(fed.input);
          break;
        case Fed::Kind::screen:
          engine_->system<engine::Screen>().setSize(fed.size.x, fed.size.y);
          break;
        case Fed::Kind::pause:
          engine_->notifyAppPause(fed.paused);
          break;
        case Fed::Kind::quit:
          engine_->quit();
          break;
      }
    }
    return true;
  }

  // Sleeps until the next frame's recorded reading, counted from the first call: a reading of 2.5
  // is due 2.5 seconds after it. Aiming at a fixed point keeps small delays from adding up, and a
  // frame already late does not wait.
  void Pace() override {
    if (next_ >= frames_.size()) return;
    if (!started_) started_ = std::chrono::steady_clock::now();
    const double due = Reading(next_);
    const auto at = *started_ + std::chrono::duration<double>(due);
    std::this_thread::sleep_until(at);
  }

  bool Finish(bool) override { return true; }

  // Parses text; false, with the reason, when it is not a whole recording of this build.
  bool Parse(const std::string& text, std::string& error) {
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
      const size_t end = rest.find('\n');
      if (end == std::string_view::npos) {
        error = "it is cut short (no end line)";
        return false;
      }
      lines.push_back(rest.substr(0, end));
      rest.remove_prefix(end + 1);
    }
    // The kind of file and the version are checked before the checksum, so a recording of another
    // version is named as such and not as damaged.
    if (lines.empty() || lines[0] != kMagic) {
      error = "it is not a Wildshift recording";
      return false;
    }
    const std::string version = GameVersion();
    if (lines.size() < 2 || lines[1] != "game " + version) {
      const std::string_view named = lines.size() > 1 ? lines[1] : "game (none)";
      // Drops the leading word game and its space; min keeps substr from throwing on a line
      // shorter than 5.
      error = "it was recorded by another version of the game (" +
              std::string(named.substr(std::min<size_t>(5, named.size()))) + "; this is " +
              version + ")";
      return false;
    }
    const std::vector<std::string_view> end = Words(lines.back());
    long count = 0;
    Fnv hash;
    // Everything up to the end line is hashed; the extra 1 is that line's own newline. This
    // matches what Finish had hashed when it took the checksum.
    hash.Add(std::string_view(text).substr(0, text.size() - lines.back().size() - 1));
    if (end.size() != 3 || end[0] != "end" || !Read(end[1], count) || end[2] != hash.Hex()) {
      error = "it is damaged (its checksum does not match)";
      return false;
    }
    return ParseBody(lines, count, error);
  }

  bool Restore(const std::filesystem::path& data, std::string& error) const {
    return ::Restore(start_, data, error);
  }

 private:
  class Clock : public engine::Clock {
   public:
    explicit Clock(const Playback& owner) : owner_(owner) {}
    // Needs a BeforeFrame first: with next_ at 0 the index would wrap around.
    double tick() override { return owner_.Reading(owner_.next_ - 1); }

   private:
    const Playback& owner_;
  };

  double Reading(size_t frame) const { return *frames_[frame].reading; }

  bool ParseBody(const std::vector<std::string_view>& lines, long count, std::string& error) {
    const std::vector<std::string_view> seed = Words(lines.size() > 2 ? lines[2] : "");
    const std::string_view start = lines.size() > 3 ? lines[3] : "";
    if (seed.size() != 2 || seed[0] != "seed" || !Read(seed[1], seed_) ||
        start.rfind("start ", 0) != 0) {
      error = "it is damaged (no seed or start)";
      return false;
    }
    // With exceptions off, broken JSON yields a discarded value, which is no object and so fails
    // ValidStart.
    start_ = nlohmann::json::parse(start.substr(6), nullptr, false);
    if (!ValidStart(start_)) {
      error = "it is damaged (its start cannot be read)";
      return false;
    }
    double last = 0;
    for (size_t i = 4; i + 1 < lines.size(); ++i) {
      const std::string_view line = lines[i];
      if (line == "f" || line.rfind("f ", 0) == 0) {
        double reading = last + kManualStep;
        if (line.size() > 2 && !Read(line.substr(2), reading)) {
          error = "it is damaged at line " + std::to_string(i + 1);
          return false;
        }
        frames_.push_back({last = reading, {}, {}});
      } else if (line.rfind("F ", 0) == 0) {
        long quiet = 0;
        // The count in the end line bounds a run before memory is taken for it: with 7 of 10
        // frames read, F 4 is refused.
        if (!Read(line.substr(2), quiet) || quiet <= 0 ||
            quiet > count - static_cast<long>(frames_.size())) {
          error = "it is damaged at line " + std::to_string(i + 1);
          return false;
        }
        // The step is added once per frame, as a multiplication could round differently from the
        // recorded clock.
        for (long q = 0; q < quiet; ++q) frames_.push_back({last += kManualStep, {}, {}});
      } else if (frames_.empty() || !ReadEvent(line, frames_.back())) {
        error = "it is damaged at line " + std::to_string(i + 1);
        return false;
      }
    }
    // Single f lines are not bounded above, so too many show up here, as do too few.
    if (static_cast<long>(frames_.size()) != count) {
      error = "it is damaged (" + std::to_string(frames_.size()) + " frames, the end says " +
              std::to_string(count) + ")";
      return false;
    }
    return true;
  }

  uint64_t seed_ = 0;
  nlohmann::json start_;
  std::vector<Frame> frames_;
  size_t next_ = 0;  // the frame BeforeFrame feeds next
  engine::Engine* engine_ = nullptr;
  std::optional<std::chrono::steady_clock::time_point> started_;
};

}  // namespace

std::unique_ptr<Replay> Replay::Record(const std::string& path, uint64_t seed,
                                       const std::filesystem::path& data, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot write " + path;
    return nullptr;
  }
  auto recording = std::make_unique<Recording>(std::move(file), seed, data);
  recording->Write(std::string(kMagic));
  return recording;
}

std::unique_ptr<Replay> Replay::Play(const std::string& path, const std::filesystem::path& data,
                                     std::string& error) {
  bool found = false;
  const std::string text = ReadFile(path, found);
  if (!found) {
    error = "cannot read " + path;
    return nullptr;
  }
  auto playback = std::make_unique<Playback>();
  // Parse runs first, so a refused recording leaves the data folder untouched.
  if (!playback->Parse(text, error) || !playback->Restore(data, error)) {
    error = path + ": " + error;
    return nullptr;
  }
  return playback;
}

// Playing a recording clears the stored settings in its folder; without a requested one, a
// temporary folder is used up instead.
std::string Replay::DataFolder(const std::string& requested) {
  if (!requested.empty()) return requested;
  // Made once and removed with everything in it when the program ends.
  static const struct TemporaryFolder {
    TemporaryFolder() {
      std::string pattern =
          (std::filesystem::temp_directory_path() / "wildshift-replay-XXXXXX").string();
      if (mkdtemp(pattern.data())) path = pattern;
    }
    // The error_code form keeps a failed removal from throwing out of a destructor.
    ~TemporaryFolder() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
  } folder;
  if (folder.path.empty())
    return (std::filesystem::temp_directory_path() / "wildshift-replay").string();
  return folder.path.string();
}

std::unique_ptr<Replay> Replay::Open(const std::string& record, const std::string& replay,
                                     uint64_t seed, const std::filesystem::path& data,
                                     int& exitCode) {
  // A null result has two meanings, told apart by exitCode: 0 when no file was asked for,
  // otherwise the status to exit with, 1 for a recording that cannot be started and 2 for one that
  // is refused.
  exitCode = 0;
  if (record.empty() && replay.empty()) return nullptr;
  std::string error;
  std::unique_ptr<Replay> opened =
      replay.empty() ? Record(record, seed, data, error) : Play(replay, data, error);
  if (opened) {
    engine::Log::info(replay.empty() ? "Recording the run to " + record : "Replaying " + replay);
    return opened;
  }
  const std::string message =
      replay.empty() ? "Cannot record: " + error : "The recording is refused: " + error;
  engine::Log::error(message);
  std::fprintf(stderr, "wildshift: %s\n", message.c_str());
  exitCode = replay.empty() ? 1 : 2;
  return nullptr;
}

std::string Replay::GameVersion() {
  static const std::string version = BuildVersion();
  return version;
}
