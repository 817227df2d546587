#include "app/DataFolder.h"

#include <SDL.h>

#include <iostream>

std::filesystem::path prepareDataFolder(const std::string& requested) {
  std::filesystem::path folder = requested;
  if (folder.empty()) {
    char* pref = SDL_GetPrefPath("Wildshift", "Wildshift");
    if (!pref) {
      std::cerr << "wildshift: no per-user data folder: " << SDL_GetError() << '\n';
      return {};
    }
    folder = pref;
    SDL_free(pref);
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder)) {
    std::cerr << "wildshift: cannot use data folder " << folder << ": " << ec.message() << '\n';
    return {};
  }
  return folder;
}
