#include "engine/core/Numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsLower(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (lower(text[i]) != word[i]) return false;
  return true;
}

// "nan(" letters, digits or '_' ")".
bool isNanWithPayload(std::string_view text) {
  if (text.size() < 5 || !equalsLower(text.substr(0, 4), "nan(") || text.back() != ')')
    return false;
  for (char c : text.substr(4, text.size() - 5))
    if (!isDigit(c) && !(lower(c) >= 'a' && lower(c) <= 'z') && c != '_') return false;
  return true;
}

// The whole text is one number in from_chars' general format. The C library's conversion accepts
// more (spaces, '+', hexadecimal), so the shape is checked first.
bool wellFormed(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (equalsLower(text, "inf") || equalsLower(text, "infinity") || equalsLower(text, "nan") ||
      isNanWithPayload(text))
    return true;
  size_t i = 0, digits = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && isDigit(text[i]); ++i) ++digits;
  if (digits == 0) return false;
  if (i < text.size() && lower(text[i]) == 'e') {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

// strtod and strtof round correctly, as from_chars does; they read the C locale's decimal point,
// which is the one the game runs in. Out of range is a result of zero or infinity with ERANGE (a
// value that only lost precision to a subnormal is kept, as from_chars keeps it).
template <class T>
std::optional<T> parse(std::string_view text, T (*convert)(const char*, char**)) {
  if (!wellFormed(text)) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const T value = convert(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> parseDouble(std::string_view text) {
  return parse<double>(text, std::strtod);
}

std::optional<float> parseFloat(std::string_view text) {
  return parse<float>(text, std::strtof);
}

}  // namespace engine
