// The folder the game writes to: the stored settings and the log.
#pragma once

#include <filesystem>
#include <string>

// The given folder, or SDL's per-user preference folder for the game when empty. Creates it.
// Returns an empty path (after printing why) when it cannot be created.
std::filesystem::path prepareDataFolder(const std::string& requested);
