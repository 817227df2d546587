// Operations a component offers by name, for data that names them: an animation event calls the
// operation of that name on every enabled component of the animator's object that registered one.
// A component mixes this in and registers in its constructor or awake hook, e.g.
//   registerOperation("Javelin", [this] { Javelin(); });
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class NamedOperations {
 public:
  virtual ~NamedOperations() = default;

  void registerOperation(std::string name, std::function<void()> operation) {
    for (auto& [n, op] : operations_)
      if (n == name) {
        op = std::move(operation);
        return;
      }
    operations_.emplace_back(std::move(name), std::move(operation));
  }
  bool hasOperation(std::string_view name) const {
    for (const auto& entry : operations_)
      if (entry.first == name) return true;
    return false;
  }
  // Runs the operation; false when none has that name.
  bool callOperation(std::string_view name) const {
    for (const auto& [n, op] : operations_)
      if (n == name) {
        const auto call = op;  // the operation may register others
        call();
        return true;
      }
    return false;
  }

 private:
  std::vector<std::pair<std::string, std::function<void()>>> operations_;
};

}  // namespace engine
