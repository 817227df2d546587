#include "game/content/ContentJson.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace {

constexpr std::size_t kLineWidth = 100;

std::string JoinPath(std::string_view part, const std::string& path) {
  if (path.empty()) return std::string(part);
  if (part.empty()) return path;
  return std::string(part) + (path.front() == '[' ? "" : ".") + path;
}

std::string Inline(const Json& value) {
  if (value.is_object()) {
    if (value.empty()) return "{}";
    std::string text = "{";
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      if (!first) text += ", ";
      first = false;
      text += Json(key).dump() + ": " + Inline(item);
    }
    return text + "}";
  }
  if (value.is_array()) {
    if (value.empty()) return "[]";
    std::string text = "[";
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i > 0) text += ", ";
      text += Inline(value[i]);
    }
    return text + "]";
  }
  return value.dump();
}

// `used` is the width already taken on the current line before the value starts.
void Write(std::string& out, const Json& value, std::size_t indent, std::size_t used) {
  const std::string flat = Inline(value);
  if (!value.is_structured() || value.empty() || used + flat.size() <= kLineWidth) {
    out += flat;
    return;
  }
  const std::string inner(indent + 2, ' ');
  if (value.is_object()) {
    out += "{\n";
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      if (!first) out += ",\n";
      first = false;
      const std::string head = inner + Json(key).dump() + ": ";
      out += head;
      Write(out, item, indent + 2, head.size());
    }
    out += "\n" + std::string(indent, ' ') + "}";
  } else {
    out += "[\n";
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i > 0) out += ",\n";
      out += inner;
      Write(out, value[i], indent + 2, inner.size());
    }
    out += "\n" + std::string(indent, ' ') + "]";
  }
}

}  // namespace

ContentError::ContentError(std::string path, std::string reason)
    : std::runtime_error(path.empty() ? reason : path + ": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

ContentError ContentError::Within(std::string_view part) const {
  return ContentError(JoinPath(part, path_), reason_);
}

namespace content {

std::string Describe(const nlohmann::json::exception& error) {
  std::string text = error.what();
  const auto end = text.find("] ");
  if (text.rfind("[json.exception.", 0) == 0 && end != std::string::npos) text.erase(0, end + 2);
  return text;
}

bool Has(const Json& object, std::string_view key) {
  return object.is_object() && object.contains(key);
}

const Json& Member(const Json& object, std::string_view key) {
  if (!object.is_object()) throw ContentError("expected an object");
  const auto found = object.find(key);
  if (found == object.end()) throw ContentError("missing member \"" + std::string(key) + "\"");
  return *found;
}

Json ParseJsonText(const std::string& text) {
  try {
    return Json::parse(text, nullptr, true, true);
  } catch (const nlohmann::json::exception& error) {
    // A syntax fault, or a number beyond what a double holds.
    throw ContentError(Describe(error));
  }
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path.string();
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  try {
    return ParseJsonText(text.str());
  } catch (const ContentError& fault) {
    error = fault.what();
    return std::nullopt;
  }
}

void LogLoadFailure(const std::string& error) {
  engine::Log::error("Content not loaded: " + error);
}

std::string FormatJson(const Json& value) {
  std::string out;
  Write(out, value, 0, 0);
  return out + "\n";
}

bool WriteTextFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
  std::error_code code;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), code);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file || !(file << text) || !file.flush()) {
    error = path.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace content
