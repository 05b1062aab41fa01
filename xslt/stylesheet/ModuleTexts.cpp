#include "xslt/stylesheet/ModuleTexts.h"

#include "core/StringHelpers.h"

namespace XsltPrivate {

void CModuleTexts::Add(Core::StringView uri, Xslt::CDocumentText* text) {
  if (text) m_texts.try_emplace(Core::String(uri), text);
}

Xslt::CDocumentText* CModuleTexts::Find(Core::StringView uri) const {
  auto found = m_texts.find(uri);
  return found == m_texts.end() ? nullptr : found->second.Get();
}

void CModuleTexts::Settle() {
  if (!m_wanted) m_texts.clear();
}

namespace {

size_t SkipSpace(Core::StringView text, size_t at) {
  while (at < text.size() && Core::IsXmlSpace(text[at])) ++at;
  return at;
}

// Read from just after the name: whether "(", a non-empty literal and ")"
// follow, with space between them. A literal cannot hold its own quote, so
// a call of one is read exactly.
bool IsCallOfOneLiteral(Core::StringView text, size_t at) {
  at = SkipSpace(text, at);
  if (at >= text.size() || text[at] != u'(') return false;
  at = SkipSpace(text, at + 1);
  if (at >= text.size() || (text[at] != u'\'' && text[at] != u'"')) return false;
  size_t end = text.find(text[at], at + 1);
  if (end == Core::StringView::npos || end == at + 1) return false;
  at = SkipSpace(text, end + 1);
  return at < text.size() && text[at] == u')';
}

bool WritesModuleLoad(Core::StringView text) {
  static constexpr Core::StringView kName = u"document";
  for (size_t at = text.find(kName); at != Core::StringView::npos; at = text.find(kName, at + 1)) {
    // A name that is no call ("document" as an element name) is passed.
    size_t open = SkipSpace(text, at + kName.size());
    if (open < text.size() && text[open] == u'(' && !IsCallOfOneLiteral(text, at + kName.size())) return true;
  }
  return false;
}

} // namespace

bool MayLoadModule(const Dom::CNode* document) {
  // Walked without recursion: a stylesheet may nest as deep as it likes.
  const Dom::CNode* node = document ? document->FirstChild() : nullptr;
  while (node) {
    for (int32_t i = 0, n = node->AttributeCount(); i < n; ++i)
      if (WritesModuleLoad(node->AttributeAt(i)->ValueView())) return true;
    if (const Dom::CNode* child = node->FirstChild()) {
      node = child;
      continue;
    }
    while (node && node != document && !node->NextSibling()) node = node->Parent();
    node = node && node != document ? node->NextSibling() : nullptr;
  }
  return false;
}

} // namespace XsltPrivate
