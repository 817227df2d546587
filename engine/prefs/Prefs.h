// The stored settings as the game reaches them: static calls on the store the app installed, or on
// a store held only in memory when none is installed (tools, tests that need no file).
#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace engine {

class Prefs {
 public:
  // Makes the store the one every call reaches; nullptr goes back to the in-memory store. The
  // caller keeps the store alive while it is installed.
  static void use(PrefsStore* store);
  static PrefsStore& current();

  // Groups the changes made while it lives into one transaction on the current store; see
  // PrefsStore.h for its use and traps.
  class Batch : public PrefsStore::Batch {
   public:
    Batch() : PrefsStore::Batch(current()) {}
  };

  static int getInt(std::string_view key, int defaultValue = 0) {
    return current().getInt(key, defaultValue);
  }
  static float getFloat(std::string_view key, float defaultValue = 0.0f) {
    return current().getFloat(key, defaultValue);
  }
  static std::string getString(std::string_view key, std::string_view defaultValue = {}) {
    return current().getString(key, defaultValue);
  }
  static bool hasKey(std::string_view key) { return current().hasKey(key); }

  static bool setInt(std::string_view key, int value) { return current().setInt(key, value); }
  static bool setFloat(std::string_view key, float value) { return current().setFloat(key, value); }
  static bool setString(std::string_view key, std::string_view value) {
    return current().setString(key, value);
  }
  static bool deleteKey(std::string_view key) { return current().deleteKey(key); }
  static bool deleteAll() { return current().deleteAll(); }
  static bool flush() { return current().flush(); }
};

}  // namespace engine
