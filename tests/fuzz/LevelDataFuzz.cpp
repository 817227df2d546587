// The level data files: any text read as a level sequence, a segment layout or a course layout
// (bonus courses, props) loads or is refused with a content error, as the asset loader takes it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/content/ContentJson.h"
#include "game/content/LayoutJson.h"
#include "game/content/SegmentLayout.h"
#include "game/content/SequenceFile.h"

namespace {

// A read either gives its record or throws the loader's content or JSON error.
template <typename Read>
void loadedOrRefused(Read&& read) {
  try {
    read();
  } catch (const ContentError&) {
  } catch (const nlohmann::json::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Json json;
  try {
    json = content::ParseJsonText(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const ContentError&) {
    return 0;
  }
  loadedOrRefused([&] {
    std::string error;
    content::ParseSequence(json, error);
  });
  loadedOrRefused([&] { json.get<SegmentLayout>(); });
  loadedOrRefused([&] { json.get<LayoutNode>(); });
  return 0;
}
