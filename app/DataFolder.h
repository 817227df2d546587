// The folder the game writes to: the stored settings and the log.
#pragma once

#include <filesystem>
#include <string>

// The given folder, or the per-user one when empty: $XDG_DATA_HOME/Wildshift, or
// ~/.local/share/Wildshift when XDG_DATA_HOME is unset or unusable (empty, relative, the
// filesystem root) or its folder cannot be made. Creates it. Returns an empty path (after printing
// why) when there is none to use.
std::filesystem::path prepareDataFolder(const std::string& requested);
