// Runs the built wildshift executable as a separate process, as a player's machine would.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct Outcome {
  int status = -1;
  std::string output;
};

// The exit status and standard output of a shell command line; standard error too when withErrors.
inline Outcome RunCommand(const std::string& command, bool withErrors = false) {
  Outcome run;
  const std::string line = command + (withErrors ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// The game run with these arguments.
inline Outcome Wildshift(const std::string& arguments, bool withErrors = false) {
  return RunCommand(std::string(WILDSHIFT_EXE) + " " + arguments, withErrors);
}
