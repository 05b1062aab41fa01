/*
 * Matches nodes against the node tests of location steps and resolves the prefixes those tests use
 * through the context's namespace declarations, raising CXpathException when a needed prefix is
 * undeclared. Prefixed tests cache their URI per declaration set in CResolvedPrefix. CNameMatch is
 * the fast path for walks: Ready is called per parent and Match per node. Once a count of nodes
 * has been tested in a complete document, Resolve looks the name up in the document's name tables.
 * After that, nodes pass by comparing the addresses of their kind and name record, and PassesOther
 * learns further records of a prefixed name. The remaining helpers report whether a test carries a
 * prefix and whether it is declared.
 */
#include "xpath/NodeTest.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "xml/tree/DocumentStore.h"
#include "xml/tree/Names.h"
#include "xpath/Context.h"
#include "xpath/XpathException.h"

namespace XpathPrivate {

Core::String ResolvePrefix(Xpath::CContext* context, const Core::String& prefix) {
  Core::String uri;
  // A missing context counts as having no declarations, so it raises too.
  Xpath::CNamespaceDeclarationSet* namespaces = context ? context->GetNamespaceDeclarationSet() : nullptr;
  if (!namespaces || !namespaces->GetNamespaceUri(prefix, uri)) {
    throw Xpath::CXpathException(Xpath::CXpathException::PrefixNotFound, prefix);
  }
  return uri;
}

bool CWildcardNodeTest::Match(Xpath::CContext*, const Dom::CNode* node) const {
  // * passes every node of the principal type, whatever its name.
  return node->GetNodeType() == m_principalType;
}

bool CNamespaceNodeTest::Match(Xpath::CContext* context, const Dom::CNode* node) const {
  if (node->GetNodeType() != m_principalType) return false;
  // The type is checked first, so the URI, whose resolution may raise, is sought only for nodes of
  // the principal type.
  return Core::SameText(node->NamespaceUriView(), m_uri.Get(context, m_prefix));
}

// m_hash is computed from m_localName. This works only because m_localName is declared before
// m_hash and so is initialized first.
CNameNodeTest::CNameNodeTest(Core::String prefix, Core::String localName, int32_t principalType)
    : m_prefix(std::move(prefix)), m_localName(std::move(localName)), m_hash(Dom::HashName(m_localName, {})),
      m_principalType(principalType) {}

// Elements and attributes, nearly every node a name test meets, are read
// straight from their name record.
bool CNameNodeTest::Match(Xpath::CContext* context, const Dom::CNode* node) const {
  if (node->GetNodeType() != m_principalType) return false;
  Core::StringView localName, namespaceUri;
  if (const Dom::CName* name = node->Name()) {
    // An unprefixed name in no namespace is its own qualified name.
    if (m_prefix.empty()) return name->hash == m_hash && name->namespaceUri.empty() && name->localName == m_localName;
    localName = name->localName;
    namespaceUri = name->namespaceUri;
  } else if (node->GetNodeType() == Dom::NAMESPACE_NODE) {
    // A namespace node has no name record, and its namespaceUri stays empty. An unprefixed test
    // therefore compares only its local name.
    localName = node->LocalNameView();
  } else {
    return false;
  }
  // The local name is compared before the prefix is resolved, so an undeclared prefix raises only
  // at nodes with the test's local name.
  if (!Core::SameText(localName, m_localName)) return false;
  if (m_prefix.empty()) return namespaceUri.empty();
  return Core::SameText(namespaceUri, m_uri.Get(context, m_prefix));
}

CNameMatch::CNameMatch(const Xpath::CNodeTest* test) : m_test(test) {
  if (!test || test->GetKind() != Xpath::CNodeTest::QName) return;
  auto* name = dynamic_cast<const CNameNodeTest*>(test);
  // Only element and attribute name tests get the fast path. For any other test, m_name stays
  // null, Ready does nothing, and Match keeps asking m_test because m_kind stays null and
  // m_untilResolved stays 0.
  if (name && (name->GetPrincipalType() == Dom::ELEMENT_NODE || name->GetPrincipalType() == Dom::ATTRIBUTE_NODE)) {
    m_name = name;
    m_prefixed = !name->GetPrefix().empty();
  }
}

void CNameMatch::Resolve(Xpath::CContext* context, const Dom::CNode* node) {
  m_kind = nullptr;
  Dom::CDocumentNode* document = node->kind->ownerDocument;
  Dom::CDocumentStore* store = document ? document->store : nullptr;
  if (!store || !store->complete) {
    // Readied again for the next parent: the tree may be complete by then.
    m_document = Dom::XNode();
    // With m_documentNode cleared, the next Ready sees a new document and restarts the countdown.
    m_documentNode = nullptr;
    return;
  }
  bool element = m_name->GetPrincipalType() == Dom::ELEMENT_NODE;
  const Dom::CNameTable& table = element ? store->elementNames : store->attributeNames;
  // Learnt records and misses belong to the previous document's tables, so they are forgotten.
  std::fill(std::begin(m_others), std::end(m_others), nullptr);
  std::fill(std::begin(m_misses), std::end(m_misses), nullptr);
  if (!m_prefixed) {
    m_record = table.Find(m_name->GetLocalNameView(), {}, m_name->GetNameHash());
  } else {
    // An undeclared prefix raises at the nodes the test raises at.
    Xpath::CNamespaceDeclarationSet* namespaces = NamespacesOf(context);
    // The set is held before the check, so an undeclared prefix is retried only when the context
    // brings a different set.
    m_namespaces = namespaces;
    if (!namespaces || !namespaces->GetNamespaceUri(m_name->GetPrefix(), m_uri)) {
      // With -1 and m_kind null, Match uses the plain test, which raises at the nodes it should.
      m_untilResolved = -1;
      return;
    }
    // The document most often writes the name as the test does.
    Core::String qualified = m_name->GetPrefix() + u":" + m_name->GetLocalName();
    // For example, test x:item with x bound looks up the record "x:item" under that URI. A record
    // written with another prefix is learnt later by PassesOther, so m_record may be null here.
    m_record = table.Find(qualified, m_uri, Dom::HashName(qualified, m_uri));
  }
  m_document = Dom::XNode(document);
  // m_kind is set last and only on success; it is what IsResolved and Match read.
  m_kind = store->Kind(element ? Dom::ELEMENT_KIND : Dom::ATTRIBUTE_KIND);
}

bool CNameMatch::PassesOther(const Dom::CName* name) {
  for (const Dom::CName* other : m_others) {
    if (other == name) return true;
  }
  // For example, address 0x1230 shifted right by 4 is 0x123, which modulo 4 is slot 3. A later
  // miss in the same slot overwrites it.
  const Dom::CName*& miss = m_misses[(reinterpret_cast<uintptr_t>(name) >> 4) % kKnown];
  if (miss == name) return false;
  // Records are compared as expanded names, by local part and resolved URI, whatever prefix the
  // document wrote.
  if (!Core::SameText(name->localName, m_name->GetLocalNameView()) || !Core::SameText(name->namespaceUri, m_uri)) {
    miss = name;
    return false;
  }
  if (!m_record) {
    m_record = name;
  } else {
    // When all four slots are full, the record is not remembered but still passes, by this slower
    // comparison each time.
    for (const Dom::CName*& other : m_others) {
      if (!other) {
        other = name;
        break;
      }
    }
  }
  return true;
}

const Core::String& CResolvedPrefix::Get(Xpath::CContext* context, const Core::String& prefix) const {
  Xpath::CNamespaceDeclarationSet* namespaces = context ? context->GetNamespaceDeclarationSet() : nullptr;
  // A null set never equals the held one, so every call re-resolves and therefore raises.
  if (!namespaces || namespaces != m_resolvedIn.Get()) {
    m_uri = ResolvePrefix(context, prefix);
    m_resolvedIn = namespaces;
  }
  return m_uri;
}

bool CCommentNodeTest::Match(Xpath::CContext*, const Dom::CNode* node) const {
  return node->GetNodeType() == Dom::COMMENT_NODE;
}

bool CTextNodeTest::Match(Xpath::CContext*, const Dom::CNode* node) const {
  int32_t type = node->GetNodeType();
  // CDATA sections count as text.
  return type == Dom::TEXT_NODE || type == Dom::CDATA_SECTION_NODE;
}

bool CProcessingInstructionNodeTest::Match(Xpath::CContext*, const Dom::CNode* node) const {
  if (node->GetNodeType() != Dom::PROCESSING_INSTRUCTION_NODE) return false;
  // Without a literal, every processing instruction passes.
  return !m_hasLiteral || node->NodeNameView() == m_literal;
}

bool CNodeNodeTest::Match(Xpath::CContext*, const Dom::CNode*) const { return true; }

// Only those two classes claim their kinds among the engine's tests; the kind
// is read first, as it costs less than asking for the class.
const Core::String* TestPrefix(const Xpath::CNodeTest* test) {
  int32_t kind = test->GetKind();
  if (kind == Xpath::CNodeTest::QName) {
    auto* name = dynamic_cast<const CNameNodeTest*>(test);
    // An unprefixed QName needs no resolution, so it answers null.
    return name && !name->GetPrefix().empty() ? &name->GetPrefix() : nullptr;
  }
  if (kind == Xpath::CNodeTest::NamespaceWildcard) {
    auto* space = dynamic_cast<const CNamespaceNodeTest*>(test);
    // A namespace test answers its prefix without checking whether it is empty.
    return space ? &space->GetPrefix() : nullptr;
  }
  return nullptr;
}

bool PrefixDeclared(Xpath::CContext* context, const Xpath::CNodeTest* test) {
  const Core::String* prefix = TestPrefix(test);
  if (!prefix) return true;
  // The context is read without a null check, so callers must pass one whenever the test carries a
  // prefix.
  Xpath::CNamespaceDeclarationSet* namespaces = context->GetNamespaceDeclarationSet();
  Core::String uri;
  return namespaces && namespaces->GetNamespaceUri(*prefix, uri);
}

bool IsUnprefixedName(const Xpath::CNodeTest* test) {
  // The class is checked rather than the kind, so a host test of kind QName answers false.
  auto* name = dynamic_cast<const CNameNodeTest*>(test);
  return name && name->GetPrefix().empty();
}

} // namespace XpathPrivate
