// The stored JSON records: any text under "SkinData" or "FeedAnimals" reads as records or as none
// (logged), and records read back are written and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/JsonHelper.h"
#include "game/progression/FeedAnimals.h"
#include "game/progression/SkinData.h"

namespace {

template <typename T>
void readAndRewrite(std::string_view text) {
  const std::vector<T> records = JsonHelper::FromJson<T>(text);
  if (records.empty()) return;
  const std::string written = JsonHelper::ToJson(records, true);
  if (JsonHelper::ToJson(JsonHelper::FromJson<T>(written), true) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  readAndRewrite<SkinData>(text);
  readAndRewrite<FeedAnimals>(text);
  return 0;
}
