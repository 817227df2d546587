// Base of authored data loaded by path or by type (settings assets, level sequences). A type
// declares `static constexpr const char* assetType` matching the "$type" member of its JSON file
// and is filled by an ADL `from_json(const nlohmann::json&, T&)`.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

class Asset : public Object {
 public:
  ~Asset() override = default;
  // The path it was loaded from ("Sequence/Sequence 1"), empty for one made in memory.
  const std::string& assetPath() const { return assetPath_; }

 private:
  friend class Assets;
  void kill() { killLifeToken(); }
  std::string assetPath_;
};

}  // namespace engine
