// Small array helpers shared across the game.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Random.h"

struct Extensions {
  // Index of the first element equal to item, or -1.
  template <class T>
  static int findIndex(const std::vector<T>& array, const T& item) {
    for (size_t i = 0; i < array.size(); ++i)
      if (array[i] == item) return static_cast<int>(i);
    return -1;
  }
};

namespace KALDOR {

struct Extentions {
  // A new array: the old elements in order, then item. The given array is left unchanged.
  template <class T>
  static std::vector<T> Add(const std::vector<T>& array, T item) {
    std::vector<T> out;
    out.reserve(array.size() + 1);
    out.insert(out.end(), array.begin(), array.end());
    out.push_back(std::move(item));
    return out;
  }
};

}  // namespace KALDOR

struct RandomExtensions {
  // In place: for n from the length down to 2, swap element n-1 with a uniform draw k in [0, n).
  template <class T>
  static void Shuffle(engine::Random& random, std::vector<T>& array) {
    for (size_t n = array.size(); n > 1; --n) {
      const size_t k = static_cast<size_t>(random.range(0, static_cast<int>(n)));
      std::swap(array[n - 1], array[k]);
    }
  }
};
