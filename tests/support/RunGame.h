// Runs the built wildshift executable as a separate process, as a player's machine would.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct Outcome {
  int status = -1;
  std::string output;
};

// Its exit status and standard output; standard error too when withErrors.
inline Outcome Wildshift(const std::string& arguments, bool withErrors = false) {
  Outcome run;
  const std::string command =
      std::string(WILDSHIFT_EXE) + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}
