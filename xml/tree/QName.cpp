/*
 * Checks whether UTF-16 text is an NCName or a QName. A surrogate pair counts as one name
 * character, and IsQName checks both sides of the first colon with IsNCName.
 */
#include "xml/tree/QName.h"

#include "xml/parser/CharacterClasses.h"

namespace Dom {

using XmlParserPrivate::CCharacterClasses;

bool IsNCName(Core::StringView name) {
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    // ASCII after the first unit uses the quick table, while the first unit always takes the
    // name-start test.
    if (c < 0x80 && i > 0) {
      if (c == u':' || !CCharacterClasses::IsAsciiNameChar(c)) return false;
      continue;
    }
    // Characters U+10000 to U+EFFFF start and continue names.
    if (c >= 0xD800 && c <= 0xDB7F) {
      if (i + 1 == name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c == u':' || !(i == 0 ? CCharacterClasses::IsNameStart(c) : CCharacterClasses::IsNameChar(c))) {
      return false;
    }
  }
  return !name.empty();
}

bool IsQName(Core::StringView name) {
  CQNameParts parts = SplitQName(name);
  // A colon always shortens the local part, so ":a" and "a:" count as prefixed and fail on their
  // empty side.
  bool prefixed = parts.localName.size() != name.size();
  return (!prefixed || IsNCName(parts.prefix)) && IsNCName(parts.localName);
}

} // namespace Dom
