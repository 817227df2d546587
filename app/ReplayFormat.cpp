/*
 * Turns the things fed to the game before a frame into text lines and back, and computes the
 * version string that names the executable and its authored data. EventLine and ReadEvent are
 * inverses that share one table of code letters, so a kind of input is written and recognised by
 * the same entry. ReadEvent splits a line with Words, checks the word count and the numbers, then
 * appends to the caller's Frame. The version side stands apart: BuildVersion joins the linker's
 * build id with a hash over the asset tree.
 */
#include "app/ReplayFormat.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"

namespace replay {
namespace {

// The GNU build id the linker puts into the executable: it changes with any change of the code.
std::string BuildId() {
  std::string id;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& header = info->dlpi_phdr[i];
          if (header.p_type != PT_NOTE) continue;
          const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
          const char* end = at + header.p_memsz;
          while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const char* name = at + sizeof(ElfW(Nhdr));
            // Name and descriptor are padded to multiples of 4, so a name of 5 bytes takes (5 + 3)
            // & ~3 = 8.
            const auto* desc =
                reinterpret_cast<const unsigned char*>(name + ((note->n_namesz + 3) & ~3u));
            // The name size of 4 counts the terminating zero of "GNU", which memcmp compares as
            // well.
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0) {
              auto& text = *static_cast<std::string*>(out);
              for (size_t b = 0; b < note->n_descsz; ++b) {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02x", desc[b]);
                text += hex;
              }
              // A non-zero result ends dl_iterate_phdr's walk over the loaded objects.
              return 1;
            }
            at = reinterpret_cast<const char*>(desc) + ((note->n_descsz + 3) & ~3u);
          }
        }
        return 1;  // the first object is the executable: look no further
      },
      &id);
  // An executable linked without a build id still gets a non-empty first half, but then code
  // changes no longer show in the version.
  return id.empty() ? "no-build-id" : id;
}

// Every authored file the game reads, by path and content.
std::string AssetsHash() {
  const std::filesystem::path root = engine::Assets::root();
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  // Directory iteration has no defined order and the hash depends on order, so the paths are
  // sorted first.
  std::sort(files.begin(), files.end());
  Fnv hash;
  for (const auto& file : files) {
    // The path is taken relative to the root, with forward slashes, so moving the asset folder
    // does not change the hash.
    hash.Add(std::filesystem::relative(file, root, ec).generic_string());
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    hash.Add(bytes.str());
  }
  return hash.Hex();
}

using Kind = engine::InputEvent::Kind;

// Read in both directions, so codes must stay unique. They must also avoid s, S, p and q, which
// ReadEvent tests before it looks here.
constexpr std::pair<Kind, char> kInputCodes[] = {
    {Kind::pointerDown, 'd'}, {Kind::pointerMove, 'm'},    {Kind::pointerUp, 'u'},
    {Kind::keyDown, 'k'},     {Kind::keyUp, 'K'},          {Kind::buttonDown, 'b'},
    {Kind::buttonUp, 'B'},    {Kind::stick, 'a'},          {Kind::text, 't'},
    {Kind::releaseAll, 'r'},  {Kind::releaseGamepad, 'g'},
};

char CodeOf(Kind kind) {
  for (const auto& [k, code] : kInputCodes)
    if (k == kind) return code;
  // No table entry has this code, so ReadEvent refuses a line that starts with it.
  return '?';
}

}  // namespace

std::string EventLine(const Fed& fed) {
  switch (fed.kind) {
    case Fed::Kind::screen:
      return "s " + std::to_string(fed.size.x) + " " + std::to_string(fed.size.y);
    case Fed::Kind::pause:
      return fed.paused ? "p 1" : "p 0";
    case Fed::Kind::quit:
      return "q";
    case Fed::Kind::input:
      // Input events have their own layouts by kind, written by the second switch below.
      break;
  }
  const engine::InputEvent& e = fed.input;
  std::string line(1, CodeOf(e.kind));
  switch (e.kind) {
    case Kind::pointerDown:
    case Kind::pointerMove:
    case Kind::pointerUp:
      return line + " " + std::to_string(e.code) + " " + Exact(e.position.x) + " " +
             Exact(e.position.y);
    case Kind::keyDown:
      return line + " " + std::to_string(e.code) + (e.repeat ? " 1" : " 0");
    case Kind::keyUp:
    case Kind::buttonDown:
    case Kind::buttonUp:
      return line + " " + std::to_string(e.code);
    case Kind::stick:
      return line + " " + std::to_string(e.code) + " " + Exact(e.value);
    case Kind::text:
      // JSON escapes quotes and line breaks, so typed text stays on one line of the recording.
      return line + " " + nlohmann::json(e.text).dump();
    case Kind::releaseAll:
    case Kind::releaseGamepad:
      return line;
  }
  return line;
}

// Reads an event line into frame; false when it is not one.
bool ReadEvent(std::string_view line, Frame& frame) {
  const std::vector<std::string_view> w = Words(line);
  if (w.empty() || w[0].size() != 1) return false;
  const char code = w[0][0];
  Fed fed;
  if (code == 's' || code == 'S') {
    if (w.size() != 3 || !Read(w[1], fed.size.x) || !Read(w[2], fed.size.y)) return false;
    // A size set by drawing goes to the frame's drawn list, apart from what the platform fed
    // before the frame.
    if (code == 'S') {
      frame.drawn.push_back(fed.size);
      return true;
    }
    fed.kind = Fed::Kind::screen;
  } else if (code == 'p') {
    if (w.size() != 2 || (w[1] != "0" && w[1] != "1")) return false;
    fed.kind = Fed::Kind::pause;
    fed.paused = w[1] == "1";
  } else if (code == 'q') {
    if (w.size() != 1) return false;
    fed.kind = Fed::Kind::quit;
  } else {
    const auto* known = std::find_if(std::begin(kInputCodes), std::end(kInputCodes),
                                     [code](const auto& entry) { return entry.second == code; });
    if (known == std::end(kInputCodes)) return false;
    engine::InputEvent& e = fed.input;
    e.kind = known->first;
    bool ok = true;
    switch (e.kind) {
      case Kind::pointerDown:
      case Kind::pointerMove:
      case Kind::pointerUp:
        ok = w.size() == 4 && Read(w[1], e.code) && Read(w[2], e.position.x) &&
             Read(w[3], e.position.y);
        break;
      case Kind::keyDown:
        ok = w.size() == 3 && Read(w[1], e.code) && (w[2] == "0" || w[2] == "1");
        // Testing ok first keeps w[2] from being read when the line has too few words.
        e.repeat = ok && w[2] == "1";
        break;
      case Kind::keyUp:
      case Kind::buttonDown:
      case Kind::buttonUp:
        ok = w.size() == 2 && Read(w[1], e.code);
        break;
      case Kind::stick:
        ok = w.size() == 3 && Read(w[1], e.code) && Read(w[2], e.value);
        break;
      case Kind::text: {
        const auto text = nlohmann::json::parse(line.substr(2), nullptr, false);
        ok = line.size() > 2 && text.is_string();
        if (ok) e.text = text.get<std::string>();
        break;
      }
      case Kind::releaseAll:
      case Kind::releaseGamepad:
        ok = w.size() == 1;
        break;
    }
    if (!ok) return false;
  }
  // Reached once the line has passed its checks, so a refused line leaves the frame as it was.
  // Appending keeps the events in the order of their lines.
  frame.before.push_back(std::move(fed));
  return true;
}

// Splits at single spaces: "s 800 600" gives "s", "800" and "600", while two spaces in a row give
// an empty word between them. The words are views into line, so its text must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    // Without a further space find returns npos, which min turns into the end of the line.
    const size_t end = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

std::string BuildVersion() {
  return BuildId() + "+" + AssetsHash();
}

}  // namespace replay
