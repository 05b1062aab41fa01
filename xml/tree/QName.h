#pragma once
// Qualified names of Namespaces in XML: the split at the colon and the
// checks of NCName and QName, for every layer that reads names from text.
#include "core/String.h"

namespace Dom {

// The parts of a qualified name, as views into it.
struct CQNameParts {
  Core::StringView prefix;
  Core::StringView localName;
};

// Splits at the first ":"; without one the prefix is empty and the whole
// name is the local part. Neither part is checked for being a name.
inline CQNameParts SplitQName(Core::StringView qualifiedName) {
  size_t colon = qualifiedName.find(u':');
  if (colon == Core::StringView::npos) return {Core::StringView(), qualifiedName};
  return {qualifiedName.substr(0, colon), qualifiedName.substr(colon + 1)};
}

// Whether a name is written with a colon: prefixed, or no NCName at all;
// a name without one is read as a local name alone.
inline bool HasColon(Core::StringView name) { return name.find(u':') != Core::StringView::npos; }

// A name without a colon (characters beyond the BMP as surrogate pairs).
bool IsNCName(Core::StringView name);
// NCName, or NCName ":" NCName.
bool IsQName(Core::StringView name);

} // namespace Dom
