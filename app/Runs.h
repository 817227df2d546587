// The two ways to run the game.
#pragma once

#include <cstdint>
#include <filesystem>

#include "app/Options.h"

int runHeadless(const Options& options, const std::filesystem::path& data, uint64_t seed);
int runWindowed(const Options& options, const std::filesystem::path& data, uint64_t seed);
