// The command line: any arguments read as options or as a status with its text, and nothing else
// happens (no output, no exit).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"

// The input is the arguments after the program name, separated by NUL bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments{"wildshift"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  arguments.push_back(current);
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);

  const CommandLine line = parseCommandLine(static_cast<int>(arguments.size()), argv.data());
  // Options come with status 0; a refusal with the usage or a reason, and status 0 or 2.
  const bool consistent = line.options
                              ? line.exitCode == 0
                              : !line.text.empty() && (line.exitCode == 0 || line.exitCode == 2);
  if (!consistent) std::abort();
  return 0;
}
