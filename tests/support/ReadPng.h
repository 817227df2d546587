// Reads a picture file (a screenshot the game or a browser wrote) into an engine::Image, RGBA with
// rows from the top down, so tests look at files and frames the same way. An unreadable or missing
// file reads as an empty image.
#pragma once

#include <filesystem>

#include "engine/render/Image.h"

engine::Image ReadPng(const std::filesystem::path& path);
