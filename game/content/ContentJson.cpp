#include "game/content/ContentJson.h"

#include <array>
#include <fstream>
#include <iterator>
#include <utility>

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

// Builds the value of a text as the library's own reader does, member for member and in the same
// order, but gathers the members of each object and the items of each array first and moves them
// into a container of the right size when it closes: the library's reader grows each container
// one member at a time, which copies every key again at each growth. A key written twice keeps
// its first place and takes the later value, as with the library's reader.
class ValueBuilder {
 public:
  Json Take() { return std::move(root_); }

  bool null() { return Put(Json(nullptr)); }
  bool boolean(bool value) { return Put(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return Put(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(Json(value)); }
  bool string(Json::string_t& value) { return Put(Json(std::move(value))); }
  bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }

  bool start_object(std::size_t) {
    open_.push_back({true, members_.size(), 0});
    return true;
  }
  bool key(Json::string_t& key) {
    Open& object = open_.back();
    for (object.slot = object.first; object.slot < members_.size(); ++object.slot) {
      if (members_[object.slot].first == key) return true;
    }
    members_.emplace_back(std::move(key), Json());
    return true;
  }
  bool end_object() {
    const std::size_t first = open_.back().first;
    Json object(Json::value_t::object);
    auto& map = object.get_ref<Json::object_t&>();
    map.reserve(members_.size() - first);
    for (std::size_t i = first; i < members_.size(); ++i) {
      map.emplace_back(std::move(members_[i].first), std::move(members_[i].second));
    }
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(first), members_.end());
    open_.pop_back();
    return Put(std::move(object));
  }

  bool start_array(std::size_t) {
    open_.push_back({false, items_.size(), 0});
    return true;
  }
  bool end_array() {
    const std::size_t first = open_.back().first;
    Json array(Json::value_t::array);
    auto& list = array.get_ref<Json::array_t&>();
    list.reserve(items_.size() - first);
    std::move(items_.begin() + static_cast<std::ptrdiff_t>(first), items_.end(),
              std::back_inserter(list));
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(first), items_.end());
    open_.pop_back();
    return Put(std::move(array));
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) {
    // A syntax fault, or a number beyond what a double holds.
    throw ContentError(content::Describe(error));
  }

 private:
  struct Open {
    bool object;
    std::size_t first;  // where its members (or items) start in members_ (or items_)
    std::size_t slot;   // an object's member whose value comes next
  };

  bool Put(Json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
    } else if (open_.back().object) {
      members_[open_.back().slot].second = std::move(value);
    } else {
      items_.push_back(std::move(value));
    }
    return true;
  }

  Json root_;
  std::vector<Open> open_;
  std::vector<std::pair<std::string, Json>> members_;
  std::vector<Json> items_;
};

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

std::string PartName(std::size_t index) {
  return "[" + std::to_string(index) + "]";
}

bool Has(const Json& object, std::string_view key) {
  return Find(object, key) != nullptr;
}

const Json* Find(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

const Json& Member(const Json& object, std::string_view key) {
  if (!object.is_object()) throw ContentError("expected an object");
  const auto found = object.find(key);
  if (found == object.end()) throw ContentError("missing member \"" + std::string(key) + "\"");
  return *found;
}

Json ParseJsonText(std::string_view text) {
  ValueBuilder builder;
  Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true,
                  true);
  return builder.Take();
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path.string();
    return std::nullopt;
  }
  // Read in blocks rather than by the file's size: a path that opens but cannot be read (a folder)
  // gives empty text, and so a parse fault, instead of a size that means nothing.
  std::string text;
  std::array<char, 1 << 16> block;
  while (file.read(block.data(), block.size()) || file.gcount() > 0) {
    text.append(block.data(), static_cast<std::size_t>(file.gcount()));
  }
  try {
    return ParseJsonText(text);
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
