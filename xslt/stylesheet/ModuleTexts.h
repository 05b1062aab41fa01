#pragma once
// The text of each module of a stylesheet as it was read, kept past the
// compile only where the stylesheet may load a module as a document: then
// document('') and every reference to a module give the module that was
// compiled, even when its file was a pipe or has changed since. Elsewhere
// nothing is kept, not even the text.
#include <unordered_map>

#include "core/Interface.h"
#include "core/KeyedHash.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xslt/base/InputHandler.h"

namespace XsltPrivate {

class CModuleTexts : public Core::CInterface {
public:
  // The first text read under a URI stays.
  void Add(Core::StringView uri, Xslt::CDocumentText* text);
  // Null when none is kept under the URI.
  Xslt::CDocumentText* Find(Core::StringView uri) const;

  // Some module may name a module through document(): the texts stay.
  void SetWanted() { m_wanted = true; }
  bool IsWanted() const { return m_wanted; }
  // Once every module is compiled: the texts go unless they are wanted.
  void Settle();

private:
  std::unordered_map<Core::String, Core::XInterface<Xslt::CDocumentText>, Core::CKeyedStringHash, std::equal_to<>>
      m_texts;
  bool m_wanted = false;
};

// Whether an attribute of the tree may call document() with a reference
// that names a module: any call but one of a single non-empty literal
// ("document('')", "document($uri)", "document(@href)", "document('a', /)").
// Attribute values are read as written, expressions, patterns and attribute
// value templates alike; text that only looks like such a call counts too.
bool MayLoadModule(const Dom::CNode* document);

} // namespace XsltPrivate
