/*
 * Keeps one program-wide store pointer, not owned, behind the static calls.
 */
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

PrefsStore* installed = nullptr;

PrefsStore& memoryStore() {
  // Built on first use, then shared.
  static PrefsStore store;
  return store;
}

}  // namespace

void Prefs::use(PrefsStore* store) {
  installed = store;
}

PrefsStore& Prefs::current() {
  return installed ? *installed : memoryStore();
}

}  // namespace engine
