// The replay file: any recording body of this build reads as a replay whose stored settings are put
// into a data folder, or is refused with the reason. The input is the frame count of the end line,
// a line break, then the lines after the game line; the target adds the magic, this build's game
// line and the end line with its checksum, which a mutated input could hardly ever match.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "app/Replay.h"
#include "app/ReplayFormat.h"
#include "engine/core/Log.h"

namespace {

std::filesystem::path folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setConsoleEnabled(false);
  std::string pattern = (std::filesystem::temp_directory_path() / "wildshift-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) abort();
  folder = pattern;
  std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  if (split == std::string_view::npos) return 0;
  std::string text = std::string(replay::kMagic) + "\ngame " + Replay::GameVersion() + "\n" +
                     std::string(input.substr(split + 1));
  if (text.back() != '\n') text += '\n';
  replay::Fnv hash;
  hash.Add(text);
  text += "end " + std::string(input.substr(0, split)) + " " + hash.Hex() + "\n";

  const std::filesystem::path file = folder / "run.rec";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  std::string error;
  const auto played = Replay::Play(file.string(), folder / "data", error);
  if (!played && error.empty()) abort();
  return 0;
}
