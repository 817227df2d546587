// Recordings of a run of the game (--record FILE) and their replays (--replay FILE). A recording
// keeps what makes a run: the game's build, the seed, the stored settings the run started from
// (and the remote settings file), then frame by frame the clock reading and everything the
// platform fed the game before the frame: input events, screen sizes, app pauses, a quit. Played
// back on the same build, frame for frame, the run is the same: the same races, the same report.
//
//   auto replay = Replay::Record(path, seed, data, error);   // or Replay::Play(path, data, error)
//   Session session(data);
//   engine::Engine engine(replay->MakeClock(std::move(clock)), replay->seed());
//   replay->Attach(engine, draw);           // installs the draw hook (draw may be empty)
//   while (...) {
//     if (!replay->BeforeFrame()) break;    // first in the frame, before an autoplayer taps
//     engine.runFrame();
//   }
//   replay->Finish(window closed);
//
// Traps: what the game itself feeds the input during a frame is not recorded (it happens again
// by itself), so BeforeFrame must come before anything that taps between frames; a replay needs
// no autoplayer, its taps are in the recording. Play writes the recording's stored settings into
// the data folder, replacing what was there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

class Replay {
 public:
  virtual ~Replay() = default;

  // Starts a recording into path; nullptr, with the reason, when the file cannot be written.
  static std::unique_ptr<Replay> Record(const std::string& path, uint64_t seed,
                                        const std::filesystem::path& data, std::string& error);
  // Reads a recording and puts its stored settings into data; nullptr, with the reason, for a
  // file that is not a whole recording of this build of the game.
  static std::unique_ptr<Replay> Play(const std::string& path, const std::filesystem::path& data,
                                      std::string& error);
  // What the command line asks: a recording, a replay or neither (nullptr). On failure nullptr,
  // the reason printed and logged, and exitCode 1 (cannot record) or 2 (a refused recording).
  static std::unique_ptr<Replay> Open(const std::string& record, const std::string& replay,
                                      uint64_t seed, const std::filesystem::path& data,
                                      int& exitCode);
  // The folder a replay keeps its files in: the one asked for, else a fresh temporary one, never
  // the player's own.
  static std::string DataFolder(const std::string& requested);
  // The build of the game and its authored data, as a recording names it.
  static std::string GameVersion();

  virtual uint64_t seed() const = 0;
  // Recording: the run's own clock, its readings written down. Replay: the recorded readings.
  virtual std::unique_ptr<engine::Clock> MakeClock(std::unique_ptr<engine::Clock> clock) = 0;
  virtual void Attach(engine::Engine& engine, std::function<void()> draw) = 0;
  // Recording: always true. Replay: feeds the next frame's events; false after the last frame.
  virtual bool BeforeFrame() = 0;
  // Replay: waits until the real time since the first frame reaches the next frame's reading,
  // so that a replay in a window runs at the speed it was recorded.
  virtual void Pace() {}
  // Recording: writes the last frame and the end of the file; closedByPlatform says the window
  // was closed (a quit the game did not ask for). False when the file could not be written.
  virtual bool Finish(bool closedByPlatform) = 0;
};
