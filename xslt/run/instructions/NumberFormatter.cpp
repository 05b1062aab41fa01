/*
 * Turns the numbers of xsl:number into text by a format string. SetFormat uses NextToken to split
 * the format into runs of alphanumeric and other characters. Alphanumeric runs become tokens, the
 * other runs become the separators between them, and the first and last of those become the prefix
 * and suffix. Format writes each number through FormatOne, which chooses decimal, alphabetic or
 * roman by the token. Negative numbers and values outside a form's range fall back to plain
 * decimal text from Int64Text.
 */
#include "xslt/run/instructions/NumberFormatter.h"

#include <algorithm>

namespace XsltPrivate {

namespace {

Core::String Int64Text(int64_t n) {
  Core::String text;
  // The negation is done in unsigned arithmetic, so even the most negative value converts; no
  // int64_t can hold its magnitude.
  uint64_t magnitude = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
  do {
    text.push_back(char16_t(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude > 0);
  // Digits were pushed least significant first, so the sign is pushed last before the reverse: -45
  // builds 54- and reads -45.
  if (n < 0) text.push_back(u'-');
  std::reverse(text.begin(), text.end());
  return text;
}

// "1", "01", "001"...: zeros ending in a one.
bool IsDecimalToken(Core::StringView token) {
  if (token.empty() || token.back() != u'1') return false;
  return std::all_of(token.begin(), token.end() - 1, [](char16_t c) { return c == u'0'; });
}

} // namespace

void CNumberFormatter::SetFormat(Core::StringView format) {
  if (std::any_of(format.begin(), format.end(), [](char16_t c) { return c > 0xFF; })) format = u"1";
  // Every setting is reset here, letter value and grouping included, so SetLetterValue,
  // SetGroupingSeparator and SetGroupingSize must follow this call.
  m_tokens.clear();
  m_separators.clear();
  m_prefix.clear();
  m_suffix.clear();
  m_letterValue = Alphabetic;
  m_groupingSeparator.clear();
  m_groupingSize = 0;

  Core::String token;
  bool alphanumeric = false;
  for (int32_t position = 0; (position = NextToken(format, position, token, alphanumeric)) >= 0;) {
    if (alphanumeric) {
      // A leading token gets a "." separator, so m_separators[i] stays the one before m_tokens[i].
      if (m_separators.empty()) m_separators.emplace_back(u".");
      m_tokens.push_back(token);
    } else {
      m_separators.push_back(token);
      // A run before any token is the prefix and also stays as separator 0.
      if (m_tokens.empty()) m_prefix = token;
    }
  }
  if (m_tokens.empty()) {
    if (m_separators.empty()) m_separators.emplace_back(u".");
    m_tokens.emplace_back(u"1");
  }
  // One separator more than tokens means the format ended in one, which becomes the suffix:
  // "(1.a)" keeps "(" and "." and has ")" as suffix.
  if (m_separators.size() > m_tokens.size()) {
    m_suffix = m_separators.back();
    m_separators.pop_back();
  }
}

int32_t CNumberFormatter::NextToken(Core::StringView format, int32_t position, Core::String& token,
                                    bool& alphanumeric) {
  // Returns the end of the run just read, where the next call starts, or -1 once the format is
  // used up.
  if (position < 0 || size_t(position) >= format.size()) return -1;
  alphanumeric = IsAlphanumeric(format[position]);
  size_t end = position;
  while (end < format.size() && IsAlphanumeric(format[end]) == alphanumeric) ++end;
  token.assign(format.substr(position, end - position));
  return static_cast<int32_t>(end);
}

Core::String CNumberFormatter::Format(const std::vector<int64_t>& numbers) const {
  Core::String result = m_prefix;
  // SetFormat must have run, since it leaves at least one token. Numbers past the last token reuse
  // it and its separator, so "1.a" writes 3, 2, 5 as 3.b.e.
  const size_t last = m_tokens.size() - 1;
  for (size_t i = 0; i < numbers.size(); ++i) {
    size_t t = std::min(i, last);
    // With one token the text before it is the prefix, not a separator.
    if (i > 0) result += t == 0 ? Core::StringView(u".") : Core::StringView(m_separators[t]);
    result += FormatOne(m_tokens[t], numbers[i]);
  }
  result += m_suffix;
  return result;
}

Core::String CNumberFormatter::FormatText(Core::StringView text) const {
  Core::String result = m_prefix;
  result += text;
  result += m_suffix;
  return result;
}

Core::String CNumberFormatter::FormatOne(Core::StringView token, int64_t n) const {
  // No token shows a negative number; its text is what XPath string() gives.
  if (n < 0) return Int64Text(n);
  if (IsDecimalToken(token)) return FormatDecimal(token, n);
  if (token == u"A" || token == u"a") return FormatAlphabetic(token, n);
  if (token == u"I" || token == u"i") return FormatRoman(token, n);
  return FormatDecimal(u"1", n);
}

Core::String CNumberFormatter::FormatDecimal(Core::StringView token, int64_t n) const {
  // Only tokens ending in a digit one reach here, so zero is the digit before it. The token's
  // length is the minimum width, and zero itself is written once, unpadded.
  const char16_t zero = char16_t(token.back() - 1);
  if (n <= 0) return n == 0 ? Core::String(1, zero) : Int64Text(n);
  const size_t width = token.size();
  // Built from the least significant digit and reversed at the end; the
  // separator goes in reversed so that it reads forwards in the result.
  Core::String reversedSeparator(m_groupingSeparator.rbegin(), m_groupingSeparator.rend());
  Core::String digits;
  size_t produced = 0, sinceSeparator = 0;
  // Padding zeros are grouped too: 1234567 with "," every 3 gives 1,234,567, and 5 under "0001"
  // with size 2 gives 00,05.
  while (n > 0 || produced < width) {
    if (m_groupingSize >= 1 && sinceSeparator == size_t(m_groupingSize)) {
      digits += reversedSeparator;
      sinceSeparator = 0;
    }
    digits.push_back(char16_t(zero + n % 10));
    n /= 10;
    ++produced;
    ++sinceSeparator;
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

Core::String CNumberFormatter::FormatAlphabetic(Core::StringView token, int64_t n) {
  if (n <= 0) return Int64Text(n);
  const char16_t first = token == u"a" ? u'a' : u'A';
  Core::String letters;
  // Bijective base 26: there is no zero digit, so z is followed by aa.
  while (n > 0) {
    // Shifting to zero-based first makes 26 give z and 27 give aa.
    --n;
    letters.push_back(char16_t(first + n % 26));
    n /= 26;
  }
  std::reverse(letters.begin(), letters.end());
  return letters;
}

Core::String CNumberFormatter::FormatRoman(Core::StringView token, int64_t n) {
  // Only 1 to 3999 have a roman form. Thousands are repeated M letters, so 1994 becomes M, CM, XC,
  // IV.
  if (n < 1 || n >= 4000) return Int64Text(n);
  const char16_t* letters = token == u"i" ? u"mdclxvi" : u"MDCLXVI";
  Core::String result(size_t(n / 1000), letters[0]);
  // Each decimal digit as a pattern of its place's one, five and ten letters.
  static const char* const kForms[10] = {"", "1", "11", "111", "15", "5", "51", "511", "5111", "1T"};
  const int64_t divisors[3] = {100, 10, 1};
  const int oneIndex[3] = {2, 4, 6};  // the one letters C, X, I; five and ten precede them
  for (int place = 0; place < 3; ++place) {
    int digit = int(n / divisors[place] % 10);
    char16_t one = letters[oneIndex[place]];
    char16_t five = letters[oneIndex[place] - 1];
    char16_t ten = letters[oneIndex[place] - 2];
    for (const char* f = kForms[digit]; *f; ++f) result.push_back(*f == '1' ? one : (*f == '5' ? five : ten));
  }
  return result;
}

} // namespace XsltPrivate
