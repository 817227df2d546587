// wildshift: the game in a window, or headless on the manual clock for tests and tools.
#include <chrono>
#include <iostream>

#include "app/DataFolder.h"
#include "app/FolderLock.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/Runs.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  const CommandLine line = parseCommandLine(argc, argv);
  // No options means the parser has already settled the run: text with exit code 0 goes to
  // standard output, any other to the error stream.
  if (!line.options) {
    (line.exitCode == 0 ? std::cout : std::cerr) << line.text;
    return line.exitCode;
  }
  const Options& options = *line.options;

  const std::filesystem::path data = prepareDataFolder(
      options.replay.empty() ? options.dataDir : Replay::DataFolder(options.dataDir));
  if (data.empty()) return 1;
  // Held until main returns, so it covers the whole run, and taken before the log is opened so
  // that a refused start leaves that file alone.
  FolderLock lock;
  if (std::string why; !lock.acquire(data, why)) {
    std::cerr << "wildshift: " << why << '\n';
    return 1;
  }
  if (!engine::Log::setFile(data / "wildshift.log"))
    std::cerr << "wildshift: cannot write " << (data / "wildshift.log") << '\n';

  // A given seed is used even when it is 0; otherwise the steady clock's tick count varies it
  // between runs.
  const uint64_t seed =
      options.seed
          ? *options.seed
          : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return options.headless ? runHeadless(options, data, seed) : runWindowed(options, data, seed);
}
