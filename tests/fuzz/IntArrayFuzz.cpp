// The stored int arrays: any text under an int array key decodes to an array or to nothing
// (logged), and an array read back encodes to the text it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/core/StoredSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<int> values = StoredSettings::DecodeIntArray("AnimalSkinLevel", text);
  const std::string written = StoredSettings::EncodeIntArray(values);
  if (StoredSettings::DecodeIntArray("AnimalSkinLevel", written) != values) std::abort();
  return 0;
}
