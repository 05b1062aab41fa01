/*
 * Implements the UTF-16 helpers of the header: ASCII case mapping, surrogate-aware counting,
 * trimming, XPath space normalisation, byte-width conversion and locale-free number text.
 * FindSurrogate skips plain units four at a time, so CountCharacters and UnitsOfCharacters walk
 * only the part of the text that may hold pairs. ParseDouble checks the whole text against
 * MatchNumber before any conversion is tried.
 */
#include "core/StringHelpers.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace Core {

void ToUpper(String& text) {
  for (char16_t& c : text) c = UpperUnit(c);
}

void ToLower(String& text) {
  for (char16_t& c : text) c = LowerUnit(c);
}

void Reverse(String& text) { std::reverse(text.begin(), text.end()); }

size_t FindSurrogate(StringView text) {
  const char16_t* units = text.data();
  size_t n = text.size(), i = 0;
  // Four units at a time: a unit is a surrogate when its top five bits are
  // 11011, so some lane of (word & top) ^ surrogate is zero, which the
  // subtraction shows in that lane's high bit.
  constexpr uint64_t kLanes = 0x0001000100010001ull, kHighs = 0x8000800080008000ull;
  // Four units go into one word through memcpy, so no aligned or typed load is needed. The break
  // only marks the block: the unit loop below rescans it from its first unit, so the lane that
  // matched need not be found here.
  for (; i + 4 <= n; i += 4) {
    uint64_t word;
    std::memcpy(&word, units + i, sizeof word);
    uint64_t v = (word & (0xF800 * kLanes)) ^ (0xD800 * kLanes);
    if ((v - kLanes) & ~v & kHighs) break;
  }
  for (; i < n; ++i)
    if (IsSurrogate(units[i])) return i;
  return n;
}

size_t CountCharacters(StringView text) {
  size_t n = text.size(), pairs = 0;
  // Units before the first surrogate are one character each, so counting starts there. Example:
  // u"a\U0001F600" is three units holding one pair, giving 2.
  for (size_t i = FindSurrogate(text); i + 1 < n; ++i) {
    if (IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1])) {
      ++pairs;
      ++i;
    }
  }
  return n - pairs;
}

size_t UnitsOfCharacters(StringView text, size_t count) {
  // Each character takes at least one unit, so such a count covers the whole text.
  if (count >= text.size()) return text.size();
  // Before the first surrogate, units and characters are equal, so i counts both. Example:
  // u"a\U0001F600b" with count 2 starts at 1, the pair adds 2 units, and 3 is returned.
  size_t i = FindSurrogate(text.substr(0, count));
  for (size_t characters = i, units = 0; characters < count && i < text.size(); ++characters) {
    CharacterAt(text, i, units);
    i += units;
  }
  return i;
}

void TrimLeft(String& text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  text.erase(0, i);
}

void TrimRight(String& text) {
  size_t n = text.size();
  while (n > 0 && IsSpace(text[n - 1])) --n;
  text.resize(n);
}

StringView NormalizeSpace(StringView text, String& scratch) {
  bool normal = text.empty() || (!IsXmlSpace(text.front()) && !IsXmlSpace(text.back()));
  // text[i + 1] is read only after a space, and the end checks keep a space from being the last
  // unit, so the read stays inside the text. A tab, CR, LF or doubled space forces a rebuild.
  for (size_t i = 0; normal && i < text.size(); ++i)
    if (IsXmlSpace(text[i]) && (text[i] != u' ' || IsXmlSpace(text[i + 1]))) normal = false;
  if (normal) return text;
  String result;
  result.reserve(text.size());
  bool pendingSpace = false;
  for (char16_t c : text) {
    if (IsXmlSpace(c)) {
      // A space is pending only after kept text and is written only before more kept text, so runs
      // at either end vanish.
      pendingSpace = !result.empty();
      continue;
    }
    if (pendingSpace) result += u' ';
    pendingSpace = false;
    result += c;
  }
  scratch = std::move(result);
  return scratch;
}

void AssignNarrow(String& text, const char* narrow) {
  text.clear();
  for (; *narrow; ++narrow) text.push_back(static_cast<unsigned char>(*narrow));
}

std::optional<std::string> NarrowString(StringView text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c > 0xFF) return std::nullopt;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

int32_t CompareNoCase(StringView a, StringView b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (i >= b.size()) return 1;
    int32_t d = int32_t(UpperUnit(a[i])) - int32_t(UpperUnit(b[i]));
    if (d != 0) return d;
  }
  return a.size() == b.size() ? 0 : -1;
}

String IntToWideString(int32_t value) {
  char buf[16];
  // Sixteen bytes hold any int32_t ("-2147483648" is eleven), so to_chars succeeds; each char
  // widens to one unit.
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return String(buf, r.ptr);
}

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The whole text is [+-] (digits [. [digits]] | . digits) [(e|E) [+-] digits].
bool MatchNumber(StringView s) {
  size_t i = 0, n = s.size();
  if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
  size_t intDigits = 0, fracDigits = 0;
  while (i < n && IsDigit(s[i])) ++i, ++intDigits;
  if (i < n && s[i] == u'.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++fracDigits;
  }
  // ".5" and "1." pass; "." and a lone sign fail.
  if (intDigits + fracDigits == 0) return false;
  if (i < n && (s[i] == u'e' || s[i] == u'E')) {
    ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    size_t expDigits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == n;
}

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
  return loc;
}

} // namespace

bool ParseDouble(StringView text, double& value) {
  size_t b = 0, e = text.size();
  while (b < e && IsSpace(text[b])) ++b;
  while (e > b && IsSpace(text[e - 1])) --e;
  StringView s = text.substr(b, e - b);
  // Empty or blank text fails here, so first below always points at a character.
  if (!MatchNumber(s)) return false;
  // The grammar admits ASCII only, so narrowing is exact.
  std::string narrow(s.begin(), s.end());
  const char* first = narrow.data();
  const char* last = first + narrow.size();
  // from_chars takes no leading '+', so it is stepped over; strtod_l below still gets the full
  // text.
  if (*first == '+') ++first;
  auto r = std::from_chars(first, last, value);
  if (r.ec == std::errc() && r.ptr == last) return true;
  // Out of range: overflow gives an infinity and underflow zero or a
  // denormal, as the C runtime's conversion does.
  value = strtod_l(narrow.c_str(), nullptr, CLocale());
  return true;
}

} // namespace Core
