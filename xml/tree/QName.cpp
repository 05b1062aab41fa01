#include "xml/tree/QName.h"

#include "xml/parser/CharacterClasses.h"

namespace Dom {

using XmlParserPrivate::CCharacterClasses;

namespace {

// Characters U+10000 to U+EFFFF start and continue names.
bool IsNamePair(Core::StringView name, size_t i) {
  return i + 1 < name.size() && name[i] >= 0xD800 && name[i] <= 0xDB7F && name[i + 1] >= 0xDC00 &&
         name[i + 1] <= 0xDFFF;
}

} // namespace

bool IsNCName(Core::StringView name) {
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    if (IsNamePair(name, i)) {
      ++i;
      continue;
    }
    if (c == u':') return false;
    if (i == 0 ? !CCharacterClasses::IsNameStart(c) : !CCharacterClasses::IsNameChar(c)) return false;
  }
  return !name.empty();
}

bool IsQName(Core::StringView name) {
  CQNameParts parts = SplitQName(name);
  bool prefixed = parts.localName.size() != name.size();
  return (!prefixed || IsNCName(parts.prefix)) && IsNCName(parts.localName);
}

} // namespace Dom
