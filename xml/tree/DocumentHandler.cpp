#include "xml/tree/DocumentHandler.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <tuple>

#include "core/KeyedHash.h"
#include "core/StringHelpers.h"
#include "xml/parser/XmlException.h"
#include "xml/tree/QName.h"

namespace SxpXdm {

using Core::StringView;
using namespace Dom;

namespace {

constexpr StringView kXmlNamespace = u"http://www.w3.org/XML/1998/namespace";


inline bool AllXmlSpace(const char16_t* units, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (!Core::IsXmlSpace(units[i])) return false;
  return true;
}

constexpr char16_t kNoText[] = u"";

} // namespace

CXdmDocumentHandler::CXdmDocumentHandler(CDocumentNode* document, Xslt::CSpaceHandler* spaceHandler,
                                         Xslt::CLocationHandler* locationHandler)
    : m_document(document), m_spaceHandler(spaceHandler), m_locationHandler(locationHandler) {}

CXdmDocumentHandler::~CXdmDocumentHandler() = default;

void CXdmDocumentHandler::Report(const CNode* node) {
  if (m_reportNodes) m_locationHandler->NodeCreated(node);
}

void CXdmDocumentHandler::SetDocumentLocator(Sxp::ILocator* locator) {
  m_locator = locator;
  // The ids stay the same for the whole parse: only the line and column are
  // taken at each start tag.
  if (locator) {
    m_publicId = locator->GetPublicId();
    m_systemId = locator->GetSystemId();
  }
  if (m_locationHandler) m_locationHandler->SetDocumentLocator(locator);
}

// ---- records and links ---------------------------------------------------

template <class T>
T* CXdmDocumentHandler::AllocateRecord(EKindSlot kind) {
  if (size_t(m_nodeEnd - m_nodeFill) < sizeof(T)) {
    size_t size = m_store->nodeBlockSize;
    m_nodeBlock = m_nodeFill = m_store->NewNodeBlock(size);
    m_nodeEnd = m_nodeFill + size;
  }
  T* record = new (m_nodeFill) T{};
  m_nodeFill += sizeof(T);
  m_nodeBytes += sizeof(T);
  record->kind = m_store->Kind(kind);
  record->nodeIndex = m_nextNodeIndex++;
  return record;
}

// The last record made is given back when a parse only places nodes.
void CXdmDocumentHandler::GiveBack(const void* record, size_t size) {
  if (m_placeOnly && static_cast<const char*>(record) + size == m_nodeFill)
    m_nodeFill = const_cast<char*>(static_cast<const char*>(record));
}

void CXdmDocumentHandler::SetNextSibling(CNode* node, CNode* next) {
  switch (node->GetNodeType()) {
    case ELEMENT_NODE:
      static_cast<CElementNode*>(node)->nextSibling = next;
      break;
    case PROCESSING_INSTRUCTION_NODE:
      static_cast<CProcessingInstructionNode*>(node)->nextSibling = next;
      break;
    default:
      static_cast<CCharacterDataNode*>(node)->nextSibling = next;
      break;
  }
}

template <class T>
void CXdmDocumentHandler::LinkChild(T* record) {
  record->parent = m_parent;
  if (!m_firstChild) m_firstChild = record;
  m_lastChild = record;
  record->previousSibling = m_previousSibling;
  // A sibling given back is not written to.
  if (m_previousSibling && !m_placeOnly) SetNextSibling(m_previousSibling, record);
  record->nextSibling = nullptr;
}

// ---- text ------------------------------------------------------------------------

// Room for count more units and a NUL behind the open run; a run that does
// not fit moves whole into a new block. A block that held nothing but the
// run is given back, so that a huge text costs its size once, not the sum of
// every block it outgrew.
void CXdmDocumentHandler::ReserveText(size_t count) {
  size_t runLength = m_runStart ? size_t(m_textFill - m_runStart) : 0;
  // A node's text is counted in 31 bits.
  if (count > size_t(INT32_MAX) - runLength) throw CDomException(2);
  if (size_t(m_textEnd - m_textFill) >= count + 1) return;
  size_t need = runLength + count + 1;
  size_t size = need >= m_store->textBlockSize ? need + need / 8 : m_store->textBlockSize;
  char16_t* oldBlock = m_store->textBlocks.empty() ? nullptr : m_store->textBlocks.back().data;
  char16_t* block;
  if (m_runStart && m_runStart == oldBlock) {
    // The run is all the block holds: grown where it lies, not copied.
    block = m_store->GrowLastTextBlock(size, runLength);
  } else {
    block = m_store->NewTextBlock(size);
    if (runLength) std::memcpy(block, m_runStart, runLength * sizeof(char16_t));
  }
  if (m_runStart) m_runStart = block;
  m_textFill = block + runLength;
  m_textEnd = block + size;
}

void CXdmDocumentHandler::OpenRun() {
  if (m_runStart) return;
  ReserveText(0);
  m_runStart = m_textFill;
  m_runAllSpace = true;
}

const char16_t* CXdmDocumentHandler::CopyText(StringView text) {
  if (text.size() > size_t(INT32_MAX)) throw CDomException(2);
  if (size_t(m_textEnd - m_textFill) < text.size() + 1) {
    size_t size = std::max(m_store->textBlockSize, text.size() + 1);
    m_textFill = m_store->NewTextBlock(size);
    m_textEnd = m_textFill + size;
  }
  char16_t* copy = m_textFill;
  if (!text.empty()) std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
  copy[text.size()] = 0;
  m_textFill += text.size() + 1;
  m_textUnits += text.size() + 1;
  return copy;
}

// Indentation repeats the same few runs of whitespace all through a
// document: a run equal to one kept lately shares its units. A text's units
// are never written after its node is made.
const char16_t* CXdmDocumentHandler::SameSpace(const char16_t* run, int32_t length) {
  if (length > kLongestSharedSpace) return nullptr;
  CSpaceRun& kept = m_spaceRuns[size_t(length) % m_spaceRuns.size()];
  if (kept.data && kept.length == length && std::memcmp(kept.data, run, size_t(length) * sizeof(char16_t)) == 0)
    return kept.data;
  kept = CSpaceRun{run, length};
  return nullptr;
}

void CXdmDocumentHandler::FlushText() {
  if (!m_textPending) return;
  m_textPending = false;
  if (!m_keepWhitespace && m_runAllSpace) {
    m_textFill = m_runStart;
    m_runStart = nullptr;
    return;
  }
  auto* text = AllocateRecord<CTextNode>(TEXT_KIND);
  text->length = int32_t(m_textFill - m_runStart);
  if (m_placeOnly) {
    text->data = kNoText;
    m_textFill = m_runStart;
  } else if (const char16_t* same = m_runAllSpace ? SameSpace(m_runStart, text->length) : nullptr) {
    text->data = same;
    m_textFill = m_runStart;
  } else {
    *m_textFill = 0;
    text->data = m_runStart;
    ++m_textFill;
    m_textUnits += size_t(text->length) + 1;
  }
  m_runStart = nullptr;
  LinkChild(text);
  Report(text);
  m_previousSibling = text;
  GiveBack(text, sizeof(CTextNode));
}

// ---- names -----------------------------------------------------------------------

const CName* CXdmDocumentHandler::ResolveName(StringView qualifiedName, bool element, bool forbidUndeclared) {
  StringView uri;
  Dom::CQNameParts parts = Dom::SplitQName(qualifiedName);
  StringView localName = parts.localName;
  if (localName.size() != qualifiedName.size()) {
    if (const CNamespaceNode* ns = m_scope->Find(parts.prefix)) {
      uri = StringView(ns->namespaceUri, ns->uriLength);
    } else if (forbidUndeclared) {
      ThrowUndeclaredPrefix();
    } else {
      m_unresolvedPrefix = true;
    }
  } else if (element) {
    if (const CNamespaceNode* ns = m_scope->Find(StringView()))
      uri = StringView(ns->namespaceUri, ns->uriLength);
  }
  if (qualifiedName.empty()) {
    CNameTable& table = element ? m_store->elementNames : m_store->attributeNames;
    return table.Lookup(qualifiedName, uri, localName);
  }
  // A document repeats few names: one met lately is found by a compare,
  // without the table's keyed hash.
  size_t slot = (qualifiedName.size() * 7 + qualifiedName[0] + qualifiedName.back() * 3) % kRecentNames;
  const CName*& recent = (element ? m_recentElementNames : m_recentAttributeNames)[slot];
  if (recent && recent->qualifiedName == qualifiedName && recent->namespaceUri == uri) return recent;
  CNameTable& table = element ? m_store->elementNames : m_store->attributeNames;
  recent = table.Lookup(qualifiedName, uri, localName);
  return recent;
}

// ---- start tags ------------------------------------------------------------------

void CXdmDocumentHandler::CloseStartTag() {
  if (!m_startTagOpen) return;
  CElementNode* element = m_openElement;
  CAttributeNode* attributes = element->Attributes();
  if (m_elementMoved) {
    for (int32_t i = 0; i < element->attributeCount; ++i) attributes[i].ownerElement = element;
  }
  if (m_ownScope) {
    // Prefixes declared anywhere in the tag count for every name in it.
    m_scope->Seal(element);
    element->name = ResolveName(element->name->qualifiedName, true, true);
    for (int32_t i = 0; i < element->attributeCount; ++i)
      attributes[i].name = ResolveName(attributes[i].name->qualifiedName, false, true);
  } else if (m_unresolvedPrefix) {
    ThrowUndeclaredPrefix();
  }
  if (element->attributeCount > 1) CheckExpandedNames(element);
  if (m_spaceHandler) {
    m_keepWhitespace = m_preserveInEffect;
    if (!m_keepWhitespace) m_keepWhitespace = IsSpacePreserved(element->name);
  }
  m_startTagOpen = false;
}

bool CXdmDocumentHandler::IsSpacePreserved(const CName* name) {
  uint64_t bits = uint64_t(reinterpret_cast<uintptr_t>(name));
  CSpaceAnswer& answer = m_spaceAnswers[size_t((bits * 0x9E3779B97F4A7C15ull) >> 58)];
  if (answer.name != name) answer = {name, m_spaceHandler->IsSpacePreserved(name->namespaceUri, name->localName)};
  return answer.preserve;
}

// Two prefixes bound to one namespace make two written names of one
// expanded name, which a start tag may not hold. Names are shared per
// (qualified name, URI) and URIs once per document, so only attributes of a
// namespace can meet, and a URI is told by its address.
void CXdmDocumentHandler::CheckExpandedNames(const CElementNode* element) {
  const CAttributeNode* attributes = element->Attributes();
  m_namespaced.clear();
  for (int32_t i = 0; i < element->attributeCount; ++i) {
    if (!attributes[i].name->namespaceUri.empty()) m_namespaced.push_back(i);
  }
  size_t count = m_namespaced.size();
  if (count < 2) return;
  auto same = [&](int32_t a, int32_t b) {
    const CName* x = attributes[a].name;
    const CName* y = attributes[b].name;
    return x->namespaceUri.data() == y->namespaceUri.data() && x->localName == y->localName;
  };
  constexpr size_t kScanLimit = 16;
  if (count <= kScanLimit) {
    for (size_t i = 1; i < count; ++i) {
      for (size_t j = 0; j < i; ++j) {
        if (same(m_namespaced[i], m_namespaced[j])) ThrowParseError(XmlParserPrivate::ErrorRepeatedAttribute);
      }
    }
    return;
  }
  // Open addressing under the keyed hash of the local name and the URI.
  size_t size = 1;
  while (size < 2 * count) size *= 2;
  m_expandedSlots.assign(size, -1);
  for (int32_t index : m_namespaced) {
    const CName* name = attributes[index].name;
    Core::CKeyedHasher hasher(Core::ProcessHashKey());
    hasher.AddNumber(reinterpret_cast<uintptr_t>(name->namespaceUri.data()));
    hasher.Add(name->localName);
    size_t k = size_t(hasher.Finish()) & (size - 1);
    for (; m_expandedSlots[k] >= 0; k = (k + 1) & (size - 1)) {
      if (same(index, m_expandedSlots[k])) ThrowParseError(XmlParserPrivate::ErrorRepeatedAttribute);
    }
    m_expandedSlots[k] = index;
  }
}

void CXdmDocumentHandler::ThrowParseError(int32_t code) {
  using XmlParserPrivate::CXmlException;
  if (!m_locator) throw CXmlException(code, {}, {}, 0, 0);
  throw CXmlException(code, Core::String(m_locator->GetPublicId()), Core::String(m_locator->GetSystemId()),
                      m_locator->GetLineNumber(), m_locator->GetColumnNumber());
}

// A prefix is known to be undeclared only when the start tag is complete,
// and the parser has moved on by then: the error is placed at the start tag.
// Events that come from no parser have no place to give.
void CXdmDocumentHandler::ThrowUndeclaredPrefix() {
  if (!m_locator) throw CDomException(8);
  Core::String message = u"Undeclared namespace prefix in element '";
  message.append(m_openElement->name->qualifiedName);
  message += u'\'';
  throw Sxp::CParseException(std::move(message), m_publicId, m_systemId, m_tagLine, m_tagColumn);
}

// An attribute must sit behind its element and the attributes before it:
// when the block is full, the element and its attributes so far move to a
// new block and everything that pointed to the old place follows. The new
// block has room for as many attributes again, so that a start tag with a
// huge number of attributes moves a logarithmic number of times; a block
// that held nothing but the element is given back.
void CXdmDocumentHandler::MoveOpenElement() {
  CElementNode* old = m_openElement;
  size_t used = sizeof(CElementNode) + size_t(old->attributeCount) * sizeof(CAttributeNode);
  size_t size = std::max(m_store->nodeBlockSize, 2 * used + sizeof(CAttributeNode));
  char* oldBlock = m_store->nodeBlocks.empty() ? nullptr : m_store->nodeBlocks.back().data;
  char* block = m_store->NewNodeBlock(size);
  m_nodeBlock = block;
  std::memcpy(static_cast<void*>(block), static_cast<const void*>(old), used);
  if (reinterpret_cast<char*>(old) == oldBlock) m_store->DropNodeBlock(oldBlock);
  auto* element = reinterpret_cast<CElementNode*>(block);
  m_nodeFill = block + used;
  m_nodeEnd = block + size;
  if (m_parent == old) m_parent = element;
  if (element->firstChild == old) element->firstChild = element;
  element->lastChild = element;
  if (element->previousSibling && !m_placeOnly) SetNextSibling(element->previousSibling, element);
  m_openElement = element;
  m_elementMoved = true;
}

// The entry of a prefix declared in the open start tag, in the element's own
// scope. A document whose scopes outgrow their allowance, which grows with
// the nodes built so far, is rejected as a parse error, at the declaration
// that would pass it.
CNamespaceNode* CXdmDocumentHandler::DeclarePrefix(StringView prefix) {
  try {
    m_scope->SetByteLimit(ScopeByteLimit(m_nextNodeIndex - 1));
    if (!m_ownScope) {
      m_scope = CNamespaceScope::CreateDerived(m_store->arena, *m_scope, m_store->scopes);
      m_ownScope = true;
    }
    return m_scope->Add(prefix);
  } catch (const CScopeLimitException&) {
    ThrowParseError(XmlParserPrivate::ErrorTooManyNamespaces);
  }
}

// ---- events ----------------------------------------------------------------------

void CXdmDocumentHandler::StartDocument() {
  m_inInternalSubset = false;
  m_store = m_document->store;
  m_recentElementNames.fill(nullptr);
  m_recentAttributeNames.fill(nullptr);
  m_spaceRuns.fill(CSpaceRun{});
  m_spaceAnswers.fill(CSpaceAnswer{});
  m_nextNodeIndex = m_store->nextNodeIndex;
  m_nodeBlock = m_nodeFill = m_nodeEnd = nullptr;
  m_textFill = m_textEnd = nullptr;
  m_parent = m_document;
  m_firstChild = m_lastChild = m_previousSibling = nullptr;
  m_openElement = nullptr;
  m_attribute = nullptr;
  m_namespaceNode = nullptr;
  m_comment = nullptr;
  m_runStart = nullptr;
  m_textPending = false;

  m_scope = CNamespaceScope::CreateRoot(m_store->arena, m_store->Kind(NAMESPACE_KIND), m_store->scopes);
  // xml is in scope before anything else, then the default namespace (bound
  // to none until declared): every element lists them first, in this order.
  CNamespaceNode* xml = m_scope->Add(u"xml");
  StringView xmlUri = m_store->arena.Intern(kXmlNamespace);
  xml->namespaceUri = xmlUri.data();
  xml->uriLength = uint32_t(xmlUri.size());
  CNamespaceNode* empty = m_scope->Add(StringView());
  StringView none = m_store->arena.Intern(StringView());
  empty->namespaceUri = none.data();
  empty->uriLength = 0;
  m_scope->Seal(m_document);

  m_ownScope = m_unresolvedPrefix = m_startTagOpen = m_elementMoved = false;
  m_stripEnabled = m_spaceHandler && m_spaceHandler->IsEnabled();
  m_preserveInEffect = m_keepWhitespace = !m_stripEnabled;
  m_whitespaceStack.clear();
  m_reportNodes = m_locationHandler && m_locationHandler->DocumentStarted(m_document);
  Report(m_document);
}

void CXdmDocumentHandler::EndDocument() {
  // A tree only placed gave its records back: it keeps no children.
  m_document->firstChild = m_placeOnly ? nullptr : m_firstChild;
  m_document->lastChild = m_placeOnly ? nullptr : m_lastChild;
  m_store->nextNodeIndex = m_nextNodeIndex;
  m_store->complete = true;
  if (m_locationHandler)
    m_locationHandler->DocumentEnded(CNodeIdentity{m_document->GetIdentity().documentNumber, uint32_t(m_nextNodeIndex - 1)});
  if (m_sizeNote) m_sizeNote->NoteBuiltSize({m_nodeBytes, m_textUnits, m_store->arena.GetUsedBytes()});
}

void CXdmDocumentHandler::StartElement(StringView qualifiedName) {
  CloseStartTag();
  FlushText();
  auto* element = AllocateRecord<CElementNode>(ELEMENT_KIND);
  m_openElement = element;
  // Cleared before the element's own name is resolved, so that an undeclared
  // prefix of the element name is caught when the tag closes.
  m_ownScope = m_unresolvedPrefix = m_elementMoved = false;
  element->name = ResolveName(qualifiedName, true, false);
  LinkChild(element);
  // The parent level's state waits in the element until its end tag.
  element->firstChild = m_firstChild;
  element->lastChild = m_lastChild;
  element->scope = m_scope;
  element->attributeCount = 0;
  m_parent = element;
  m_firstChild = m_lastChild = m_previousSibling = nullptr;
  if (m_spaceHandler) m_whitespaceStack.emplace_back(m_preserveInEffect, m_keepWhitespace);
  m_startTagOpen = true;
  if (m_locator) {
    m_tagLine = m_locator->GetLineNumber();
    m_tagColumn = m_locator->GetColumnNumber();
  }
  Report(element);
}

void CXdmDocumentHandler::StartAttribute(StringView qualifiedName) {
  if (!m_startTagOpen) return;  // attributes belong to a start tag
  if (qualifiedName.substr(0, 5) == u"xmlns" && (qualifiedName.size() == 5 || qualifiedName[5] == u':')) {
    StringView prefix = qualifiedName.size() == 5 ? StringView() : qualifiedName.substr(6);
    CNamespaceNode* ns = DeclarePrefix(prefix);
    ns->kind = m_store->Kind(NAMESPACE_KIND);
    ns->parent = m_openElement;
    m_namespaceNode = ns;
    return;
  }
  if (size_t(m_nodeEnd - m_nodeFill) < sizeof(CAttributeNode)) MoveOpenElement();
  auto* attribute = AllocateRecord<CAttributeNode>(ATTRIBUTE_KIND);
  attribute->name = ResolveName(qualifiedName, false, false);
  attribute->ownerElement = m_openElement;
  ++m_openElement->attributeCount;
  m_attribute = attribute;
  Report(attribute);
}

void CXdmDocumentHandler::EndAttribute() {
  if (!m_attribute && !m_namespaceNode) return;  // no attribute is open
  OpenRun();
  if (m_attribute) {
    CAttributeNode* attribute = m_attribute;
    *m_textFill = 0;
    attribute->value = m_runStart;
    attribute->valueLength = int32_t(m_textFill - m_runStart);
    ++m_textFill;
    m_textUnits += size_t(attribute->valueLength) + 1;
    m_runStart = nullptr;
    if (m_stripEnabled && attribute->name->namespaceUri == kXmlNamespace && attribute->name->localName == u"space")
      m_preserveInEffect = StringView(attribute->value, size_t(attribute->valueLength)) == u"preserve";
    if (m_placeOnly) {
      m_textFill = const_cast<char16_t*>(attribute->value);
      attribute->value = kNoText;
      attribute->valueLength = 0;
    }
  } else {
    StringView uri = m_store->arena.Intern(StringView(m_runStart, size_t(m_textFill - m_runStart)));
    m_namespaceNode->namespaceUri = uri.data();
    m_namespaceNode->uriLength = uint32_t(uri.size());
    m_textFill = m_runStart;
    m_runStart = nullptr;
  }
  m_attribute = nullptr;
  m_namespaceNode = nullptr;
}

void CXdmDocumentHandler::Characters(const char16_t* units, int32_t count) {
  if (!m_attribute && !m_namespaceNode) {
    CloseStartTag();
    if (!m_comment) {
      // A comment of the internal subset gets no node, nor its text.
      if (count <= 0 || m_inInternalSubset) return;
      m_textPending = true;
    }
  }
  if (count < 0) count = 0;
  // The text of a node that is only placed is read for whether it is all
  // whitespace, and not kept.
  if (m_placeOnly && !m_attribute && !m_namespaceNode) {
    OpenRun();
    if (m_runAllSpace) m_runAllSpace = AllXmlSpace(units, count);
    return;
  }
  ReserveText(size_t(count));
  if (!m_runStart) {
    m_runStart = m_textFill;
    m_runAllSpace = true;
  }
  if (count == 0) return;
  std::memcpy(m_textFill, units, size_t(count) * sizeof(char16_t));
  if (m_runAllSpace) m_runAllSpace = AllXmlSpace(units, count);
  m_textFill += count;
}

void CXdmDocumentHandler::EndElement() {
  CloseStartTag();
  FlushText();
  if (m_parent->GetNodeType() != ELEMENT_NODE) return;  // no element is open
  auto* element = static_cast<CElementNode*>(m_parent);
  CNode* parentFirst = element->firstChild;
  CNode* parentLast = element->lastChild;
  element->firstChild = m_firstChild;
  element->lastChild = m_lastChild;
  m_firstChild = parentFirst;
  m_lastChild = parentLast;
  std::swap(element->scope, m_scope);
  m_parent = element->parent;
  m_previousSibling = element;
  m_openElement = nullptr;
  if (m_placeOnly) {
    // All made since the element's start tag is unreachable now, and the
    // element with it; whatever it left behind in blocks before the one
    // being filled stays there.
    auto at = reinterpret_cast<uintptr_t>(element);
    bool here = at >= reinterpret_cast<uintptr_t>(m_nodeBlock) && at < reinterpret_cast<uintptr_t>(m_nodeEnd);
    m_nodeFill = here ? reinterpret_cast<char*>(element) : m_nodeBlock;
  }
  if (m_spaceHandler && !m_whitespaceStack.empty()) {
    std::tie(m_preserveInEffect, m_keepWhitespace) = m_whitespaceStack.back();
    m_whitespaceStack.pop_back();
  }
}

void CXdmDocumentHandler::StartComment() {
  if (m_inInternalSubset) return;
  CloseStartTag();
  FlushText();
  auto* comment = AllocateRecord<CCommentNode>(COMMENT_KIND);
  LinkChild(comment);
  Report(comment);
  m_comment = comment;
}

void CXdmDocumentHandler::EndComment() {
  if (!m_comment) return;
  OpenRun();
  *m_textFill = 0;
  m_comment->data = m_runStart;
  m_comment->length = int32_t(m_textFill - m_runStart);
  m_previousSibling = m_comment;
  ++m_textFill;
  m_textUnits += size_t(m_comment->length) + 1;
  if (m_placeOnly) {
    m_comment->data = kNoText;
    m_textFill = m_runStart;
  }
  m_runStart = nullptr;
  GiveBack(m_comment, sizeof(CCommentNode));
  m_comment = nullptr;
}

void CXdmDocumentHandler::ProcessingInstruction(StringView target, StringView data) {
  if (m_inInternalSubset) return;
  CloseStartTag();
  FlushText();
  auto* pi = AllocateRecord<CProcessingInstructionNode>(PROCESSING_INSTRUCTION_KIND);
  LinkChild(pi);
  if (m_placeOnly) {
    pi->target = pi->data = kNoText;
  } else {
    pi->target = CopyText(target);
    pi->targetLength = int32_t(target.size());
    pi->data = CopyText(data);
    pi->dataLength = int32_t(data.size());
  }
  m_previousSibling = pi;
  Report(pi);
  GiveBack(pi, sizeof(CProcessingInstructionNode));
}

} // namespace SxpXdm
