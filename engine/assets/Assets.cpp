/*
 * Finds the JSON for an asset path, first in a map of in-memory files and then under the root
 * directory, and holds the cache of built assets that the header's templates fill. An in-memory
 * entry therefore hides a disk file of the same path. One mutex guards the root, the map and the
 * cache. It is not recursive, so code holding it must not call a function that locks it, and files
 * are read and parsed outside it.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

// An empty environment variable counts as unset and falls back to the built-in directory.
std::filesystem::path defaultRoot() {
  if (const char* env = std::getenv("WILDSHIFT_ASSETS"); env && *env) return env;
  return WILDSHIFT_ASSET_DIR;
}

std::filesystem::path& rootPath() {
  static std::filesystem::path root = defaultRoot();
  return root;
}

std::map<std::string, nlohmann::json>& inMemory() {
  static std::map<std::string, nlohmann::json> files;
  return files;
}

// Matches whole folder names: "Sequence" holds "Sequence/Intro" but neither "Sequence2/Intro" nor
// "Sequence" itself.
bool under(std::string_view path, std::string_view folder) {
  if (folder.empty()) return true;
  return path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
         path[folder.size()] == '/';
}

// The whole file at once: the parser reads a string much faster than a stream.
std::optional<std::string> fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

std::optional<nlohmann::json> parse(std::string_view path, const std::string& text) {
  // With exceptions turned off, bad input comes back as a discarded value, which the check below
  // turns into nothing.
  nlohmann::json content = nlohmann::json::parse(text, nullptr, false, /*ignore_comments=*/true);
  if (content.is_discarded()) {
    Log::error("Asset " + std::string(path) + " is not valid JSON");
    return std::nullopt;
  }
  return content;
}

}  // namespace

std::mutex& Assets::mutex() {
  static std::mutex m;
  return m;
}

std::vector<std::unique_ptr<Asset>>& Assets::cache() {
  static std::vector<std::unique_ptr<Asset>> assets;
  return assets;
}

void Assets::setRoot(const std::filesystem::path& root) {
  std::lock_guard lock(mutex());
  rootPath() = root;
}

std::filesystem::path Assets::root() {
  std::lock_guard lock(mutex());
  return rootPath();
}

// Does not lock, so the caller must hold the mutex.
Asset* Assets::cached(std::string_view path) {
  for (auto& a : cache())
    if (a->assetPath_ == path) return a.get();
  return nullptr;
}

std::string Assets::typeOf(const nlohmann::json& content) {
  if (!content.is_object()) return {};
  auto it = content.find("$type");
  return it != content.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<nlohmann::json> Assets::readJson(std::string_view path) {
  return readJsonNaming(path, {});
}

std::optional<nlohmann::json> Assets::readJsonNaming(std::string_view path, std::string_view type) {
  {
    // The lock ends with this block because root() below takes the same mutex.
    std::lock_guard lock(mutex());
    auto it = inMemory().find(std::string(path));
    if (it != inMemory().end()) return it->second;
  }
  const std::optional<std::string> text = fileText(root() / (std::string(path) + ".json"));
  // The type may appear anywhere in the text and in-memory files skip this test, so a caller must
  // still check typeOf.
  if (!text || (!type.empty() && text->find(type) == std::string::npos)) return std::nullopt;
  return parse(path, *text);
}

std::vector<std::string> Assets::list(std::string_view folder) {
  std::vector<std::string> paths;
  const std::filesystem::path base = root();
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::string rel = std::filesystem::relative(it->path(), base).replace_extension().string();
    if (under(rel, folder)) paths.push_back(rel);
  }
  {
    std::lock_guard lock(mutex());
    for (const auto& [path, _] : inMemory())
      if (under(path, folder)) paths.push_back(path);
  }
  // Sorting puts equal paths side by side, so unique drops a path found both on disk and in
  // memory.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

void Assets::destroy(Asset& asset) {
  std::lock_guard lock(mutex());
  auto& c = cache();
  auto it = std::find_if(c.begin(), c.end(), [&](auto& a) { return a.get() == &asset; });
  if (it == c.end()) return;
  // The life token goes first, since erasing the entry frees the asset and leaves the caller's
  // reference dangling.
  asset.kill();
  c.erase(it);
}

void Assets::addInMemory(const std::string& path, nlohmann::json content) {
  std::lock_guard lock(mutex());
  inMemory()[path] = std::move(content);
}

void Assets::removeInMemory(const std::string& path) {
  std::lock_guard lock(mutex());
  inMemory().erase(path);
}

void Assets::clearInMemory() {
  std::lock_guard lock(mutex());
  inMemory().clear();
}

}  // namespace engine
