/*
 * Finds a folder the game can keep its data in and creates it. A requested folder is the only one
 * tried; otherwise PerUserFolder tries the XDG base and then the home folder. Base vets each of
 * those two bases, and Create decides whether the folder made from it is usable. Failures are
 * printed to stderr and end in an empty path.
 */
#include "app/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kFolderName = "Wildshift";

// An absolute folder other than the filesystem root: a base the game may put its folder in.
std::optional<std::filesystem::path> Base(const char* text) {
  if (!text) return std::nullopt;
  const std::filesystem::path base = std::filesystem::path(text).lexically_normal();
  // The path is normalised first, so "/home/.." is caught as the root too. An empty text is not
  // absolute and is refused here.
  if (!base.is_absolute() || base == base.root_path()) return std::nullopt;
  return base;
}

// $HOME, or the account's home folder when HOME is unset or unusable.
std::optional<std::filesystem::path> Home() {
  if (auto home = Base(std::getenv("HOME"))) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 even when the account has no entry, so found must be checked as well. Its
  // strings lie in buffer, which has to outlive the copy Base makes of pw_dir.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return std::nullopt;
  return Base(found->pw_dir);
}

bool Create(const std::filesystem::path& folder, std::error_code& error) {
  std::filesystem::create_directories(folder, error);
  // create_directories returns false for a folder that already exists, so success is judged by the
  // error code and by what is there now.
  return !error && std::filesystem::is_directory(folder, error);
}

std::filesystem::path PerUserFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::error_code error;
  if (const auto base = Base(xdg)) {
    const std::filesystem::path folder = *base / kFolderName;
    if (Create(folder, error)) return folder;
    std::cerr << "wildshift: cannot use data folder " << folder << ": " << error.message() << '\n';
  } else if (xdg) {
    std::cerr << "wildshift: XDG_DATA_HOME=\"" << xdg << "\" is not an absolute folder\n";
  }
  const std::optional<std::filesystem::path> home = Home();
  if (!home) {
    std::cerr << "wildshift: no home folder to keep the data in; pass --data-dir\n";
    return {};
  }
  const std::filesystem::path fallback = *home / ".local" / "share" / kFolderName;
  if (!Create(fallback, error)) {
    std::cerr << "wildshift: cannot use data folder " << fallback << ": " << error.message()
              << '\n';
    return {};
  }
  // Printed only after a complaint about XDG_DATA_HOME, to say where the data went instead.
  if (xdg) std::cerr << "wildshift: using data folder " << fallback << '\n';
  return fallback;
}

}  // namespace

std::filesystem::path prepareDataFolder(const std::string& requested) {
  if (requested.empty()) return PerUserFolder();
  const std::filesystem::path folder = requested;
  std::error_code error;
  if (!Create(folder, error)) {
    std::cerr << "wildshift: cannot use data folder " << folder << ": " << error.message() << '\n';
    return {};
  }
  return folder;
}
