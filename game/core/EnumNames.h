// Name table of an enumeration whose values run from 0 without gaps. Authored data names every
// value by its member name, so each enumeration the data uses keeps one of these.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

template <typename Enum, std::size_t Count>
class EnumNames {
 public:
  constexpr explicit EnumNames(std::array<std::string_view, Count> names) : names_(names) {}

  // The member name, or an empty text for a value outside the table.
  constexpr std::string_view Name(Enum value) const {
    const auto index = static_cast<std::size_t>(value);
    return index < Count ? names_[index] : std::string_view{};
  }

  constexpr std::optional<Enum> Find(std::string_view name) const {
    for (std::size_t i = 0; i < Count; ++i) {
      if (names_[i] == name) return static_cast<Enum>(i);
    }
    return std::nullopt;
  }

  constexpr const std::array<std::string_view, Count>& All() const { return names_; }

 private:
  std::array<std::string_view, Count> names_;
};
