// Writes the four level sequences, assets/Sequence/Sequence 1.json ... Sequence 4.json, from the
// design in assets/design/sequences.json.
//   generate_levels [--check] [ASSET_DIR]
// ASSET_DIR defaults to ./assets. With --check nothing is written: the exit status is 1 when a
// checked-in sequence differs from what the design builds.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "game/content/ContentJson.h"
#include "game/content/LevelDesign.h"
#include "game/content/SequenceFile.h"

namespace {

// Builds the text of each level sequence from the design and either writes it to its asset file
// or, with --check, compares it with the file already there. main loads the design once and sends
// both modes through the same building and formatting, so a check compares exactly what a write
// would produce. ReadText supplies the file's side of that comparison.
std::string ReadText(const std::filesystem::path& path) {
  // Binary mode keeps line endings as they are, so the comparison is byte for byte. A file that
  // cannot be opened yields empty text and is then reported as differing.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

int Usage() {
  std::fprintf(stderr, "usage: generate_levels [--check] [ASSET_DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::filesystem::path assetRoot = "assets";
  bool rootGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--check") {
      check = true;
    } else if (!argument.empty() && argument.front() != '-' && !rootGiven) {
      assetRoot = argument;
      rootGiven = true;
    } else {
      // Reached by an unknown option, an empty argument or a second folder.
      return Usage();
    }
  }

  std::string error;
  const auto design = LevelDesign::Load(assetRoot, error);
  if (!design) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  int differing = 0;
  for (const LevelDesign::Sequence& sequence : design->sequences) {
    std::string text;
    try {
      // A ContentError here ends the run at once; sequences written in earlier rounds stay on
      // disk.
      text = content::FormatJson(content::SequenceToJson(design->Build(sequence)));
    } catch (const ContentError& fault) {
      std::fprintf(stderr, "design/sequences: %s\n", fault.what());
      return 1;
    }
    const auto path = content::SequenceFilePath(assetRoot, sequence.number);
    const std::string name = content::SequenceAssetName(sequence.number);
    if (check) {
      if (ReadText(path) != text) {
        std::fprintf(stderr, "%s differs from its design\n", name.c_str());
        // Counts instead of returning, so one check names all the sequences that differ.
        ++differing;
      }
    } else if (!content::WriteTextFile(path, text, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    } else {
      std::printf("wrote %s (%s)\n", path.string().c_str(), sequence.label.c_str());
    }
  }
  // Without --check the count stays 0, so a run that wrote everything ends with 0.
  return differing == 0 ? 0 : 1;
}
