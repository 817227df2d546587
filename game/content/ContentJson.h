// Reading and writing the authored JSON files. A reading fault throws ContentError carrying the
// path of the field inside the file ("_Levels[17]._Tracks[3]._Animals"), so that a loader can
// report it together with the file's name.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Content keeps the members of every object in the order they were written.
using Json = nlohmann::ordered_json;

class ContentError : public std::runtime_error {
 public:
  ContentError(std::string path, std::string reason);
  explicit ContentError(std::string reason) : ContentError({}, std::move(reason)) {}

  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

  // The same fault seen from the enclosing value; `part` is a member name or an index "[3]".
  ContentError Within(std::string_view part) const;

 private:
  std::string path_;
  std::string reason_;
};

namespace content {

// The message of a JSON library exception without its numeric prefix.
std::string Describe(const nlohmann::json::exception& error);

// The name of a part of a value in a fault's path: a member name as it is, an index as "[3]".
inline std::string_view PartName(std::string_view member) {
  return member;
}
std::string PartName(std::size_t index);

// Runs `read`; a fault inside it is re-thrown as seen from `part`, a member name or an index
// (named only when there is a fault).
template <typename Part, typename Read>
auto Within(const Part& part, Read&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const ContentError& error) {
    throw error.Within(PartName(part));
  } catch (const nlohmann::json::exception& error) {
    throw ContentError(std::string(PartName(part)), Describe(error));
  }
}

// The member `key` of an object; throws when the value is no object or lacks the member.
const Json& Member(const Json& object, std::string_view key);
bool Has(const Json& object, std::string_view key);
// The member `key` of an object, or null when the value is no object or lacks the member.
const Json* Find(const Json& object, std::string_view key);

template <typename T>
T Get(const Json& object, std::string_view key) {
  const Json& value = Member(object, key);
  return Within(key, [&] { return value.get<T>(); });
}

template <typename T>
T GetOr(const Json& object, std::string_view key, T fallback) {
  const Json* value = Find(object, key);
  if (!value) return fallback;
  return Within(key, [&] { return value->get<T>(); });
}

// Every item of an array, each read as T; a fault names the item's index.
template <typename T>
std::vector<T> Items(const Json& array) {
  if (!array.is_array()) throw ContentError("expected an array");
  std::vector<T> items;
  items.reserve(array.size());
  for (std::size_t i = 0; i < array.size(); ++i) {
    items.push_back(Within(i, [&] { return array[i].get<T>(); }));
  }
  return items;
}

template <typename T>
std::vector<T> GetItems(const Json& object, std::string_view key) {
  const Json& value = Member(object, key);
  return Within(key, [&] { return Items<T>(value); });
}

// Parses JSON text; comments are allowed. Throws ContentError with the line and column.
Json ParseJsonText(std::string_view text);

// Reads and parses a file; on failure returns nothing and sets `error` to the reason.
std::optional<Json> ReadJsonFile(const std::filesystem::path& path, std::string& error);

// Writes the failure of a content load to the log.
void LogLoadFailure(const std::string& error);

// Reads the file at `path` and turns its JSON into a record with `read`. On failure logs and
// returns nothing, with `error` naming the content by `label` ("segments/Shark: ...").
template <typename Read>
auto LoadJson(const std::filesystem::path& path, const std::string& label, std::string& error,
              Read&& read) -> std::optional<decltype(read(std::declval<const Json&>()))> {
  std::optional<decltype(read(std::declval<const Json&>()))> record;
  if (const auto json = ReadJsonFile(path, error)) {
    try {
      record = read(*json);
    } catch (const ContentError& fault) {
      error = fault.what();
    } catch (const nlohmann::json::exception& fault) {
      error = Describe(fault);
    }
  }
  if (!record) {
    error = label + ": " + error;
    LogLoadFailure(error);
  }
  return record;
}

// Indented text in which every array or object that fits on its line stays on one line.
std::string FormatJson(const Json& value);

// Writes `text` to `path`, creating missing folders; on failure sets `error`.
bool WriteTextFile(const std::filesystem::path& path, const std::string& text, std::string& error);

}  // namespace content
