// The text of a recording (see Replay.h), line by line, and the version of the game it names.
//
// The file, one record per line:
//   wildshift-recording 1
//   game <GameVersion()>
//   seed <seed>
//   start {"prefs": [[key, "int" | "float" | "string", value], ...], "remoteSettings": text | null,
//          "localTime": the local date and time the run started at (ISO 8601; older recordings
//          have none and replay on the machine's clock)}
//   then for every frame a line "f" (the clock moved by the manual clock's step) or "f <reading>",
//   or, for n frames in a row of the manual step that nothing was fed in, one line "F <n>";
//   a frame line is followed by what the platform fed before the frame, one line each:
//     d|m|u <pointer> <x> <y>   pointer down, move, up      k <key> <repeat>   key down
//     K <key>                   key up                      b|B <button>       pad button down, up
//     a <stick> <value>         pad stick                   t <JSON text>      typed text
//     r                         release everything          g                  release the pad
//     s <w> <h>                 screen size                 p 0|1              app resumed, paused
//     q                         the window was closed
//   and the screen sizes drawing set: "S <w> <h>";
//   end <frames> <FNV-1a 64 of every byte before this line, hex>
// Numbers are written in their shortest exact form, so they read back to the same bits.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputEvent.h"

namespace replay {

inline constexpr std::string_view kMagic = "wildshift-recording 1";
// The manual clock's step; a reading one step after the last is written as a bare "f".
inline constexpr double kManualStep = 1.0 / 60.0;

// FNV-1a, 64 bits: the checksum that tells a damaged recording.
class Fnv {
 public:
  void Add(std::string_view bytes) {
    for (unsigned char c : bytes) hash_ = (hash_ ^ c) * 0x100000001b3ull;
  }
  std::string Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

// One thing fed before a frame.
struct Fed {
  enum class Kind { input, screen, pause, quit };
  Kind kind = Kind::input;
  engine::InputEvent input;
  glm::ivec2 size{0};
  bool paused = false;
};

struct Frame {
  // Recording: none when one manual step after the last. Replay: always there.
  std::optional<double> reading;
  std::vector<Fed> before;
  std::vector<glm::ivec2> drawn;
};

// The line of one thing fed, and the reverse: false when the line is not an event line.
std::string EventLine(const Fed& fed);
bool ReadEvent(std::string_view line, Frame& frame);

// The build of the executable (its GNU build id) and its authored data (a hash of every file).
std::string BuildVersion();

template <typename T>
std::string Exact(T value) {
  char text[40];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

template <typename T>
bool Read(std::string_view text, T& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> Words(std::string_view line);

}  // namespace replay
