#pragma once
// Node tests of location steps: name tests (*, prefix:*, QName) and node-type
// tests. Prefixes are resolved through the evaluation context when a
// candidate node needs it, so one compiled test serves any context.
#include <cstdint>

#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xpath/Context.h"

namespace Xpath {

class CContext;

class CNodeTest : public Core::CInterface {
public:
  enum : int32_t {
    Wildcard = 0,
    NamespaceWildcard = 1,
    QName = 2,
    Comment = 3,
    Text = 4,
    ProcessingInstruction = 5,
    ProcessingInstructionWithLiteral = 6,
    Node = 7,
  };

  virtual int32_t GetKind() const = 0;
  // Raises Xpath::CXpathException 13 when a prefix that the node needs is
  // not declared in the context.
  virtual bool Match(CContext* context, const Dom::CNode* node) const = 0;
  bool Match(CContext* context, const Dom::XNode& node) const { return Match(context, node.Get()); }
  // The local name of a QName test; empty for every other kind.
  virtual Core::String GetLocalName() const { return {}; }
};

} // namespace Xpath

namespace XpathPrivate {

// A prefix's URI, resolved once per namespace declaration set: the set is
// held, so that another set is never taken for it.
class CResolvedPrefix {
public:
  const Core::String& Get(Xpath::CContext* context, const Core::String& prefix) const;

private:
  mutable Core::XInterface<Xpath::CNamespaceDeclarationSet> m_resolvedIn;
  mutable Core::String m_uri;
};

// Name tests match only nodes of their axis's principal node type (see
// Xpath::PrincipalNodeType), given when the test is made.
class CWildcardNodeTest final : public Xpath::CNodeTest {
public:
  explicit CWildcardNodeTest(int32_t principalType = Dom::ELEMENT_NODE) : m_principalType(principalType) {}
  int32_t GetKind() const override { return Wildcard; }
  bool Match(Xpath::CContext* context, const Dom::CNode* node) const override;
  using Xpath::CNodeTest::Match;

private:
  int32_t m_principalType;
};

class CNamespaceNodeTest final : public Xpath::CNodeTest {
public:
  explicit CNamespaceNodeTest(Core::String prefix, int32_t principalType = Dom::ELEMENT_NODE)
      : m_prefix(std::move(prefix)), m_principalType(principalType) {}
  int32_t GetKind() const override { return NamespaceWildcard; }
  bool Match(Xpath::CContext* context, const Dom::CNode* node) const override;
  using Xpath::CNodeTest::Match;
  const Core::String& GetPrefix() const { return m_prefix; }

private:
  Core::String m_prefix;
  int32_t m_principalType;
  CResolvedPrefix m_uri;
};

// Names without a prefix are told apart by the hash of their name record
// first; a prefix is resolved once per namespace declaration set.
class CNameNodeTest final : public Xpath::CNodeTest {
public:
  CNameNodeTest(Core::String prefix, Core::String localName, int32_t principalType = Dom::ELEMENT_NODE);
  int32_t GetKind() const override { return QName; }
  bool Match(Xpath::CContext* context, const Dom::CNode* node) const override;
  using Xpath::CNodeTest::Match;
  Core::String GetLocalName() const override { return m_localName; }
  Core::StringView GetLocalNameView() const { return m_localName; }
  const Core::String& GetPrefix() const { return m_prefix; }
  // The hash of the name tables' key of an unprefixed name.
  uint32_t GetNameHash() const { return m_hash; }
  int32_t GetPrincipalType() const { return m_principalType; }

private:
  Core::String m_prefix;
  Core::String m_localName;
  uint32_t m_hash;  // of the name record of an unprefixed name
  int32_t m_principalType;
  CResolvedPrefix m_uri;
};

// A node test for the walks of many nodes: an element or attribute name is
// resolved once per complete document to the document's records of it, so
// that a node passes by one comparison of its kind and one of its name
// record's address, with no load of the name's text. A prefixed name is
// resolved in the namespace context first, again whenever the context
// changes; as one expanded name may stand in several records (one per
// prefix the document writes it with), its records are learnt as nodes
// show them, and the last records found to differ are remembered too. A
// short walk never pays for the lookup: the name is resolved at the first
// node past the first few of a document. Any other test, a prefix the
// context does not declare and a tree still being built are asked as usual.
class CNameMatch {
public:
  // test may be null for a match never asked.
  explicit CNameMatch(const Xpath::CNodeTest* test);
  // Readies the test for the nodes of node's document; called before the
  // nodes of each parent are tested (cheap when the document is the same).
  void Ready(const Dom::CNode* node) {
    if (m_name && node->kind->ownerDocument != m_documentNode) {
      m_kind = nullptr;
      m_documentNode = node->kind->ownerDocument;
      m_untilResolved = kTestsBeforeResolving;
    }
  }
  // For nodes of the document readied for.
  bool Match(Xpath::CContext* context, const Dom::CNode* node) {
    if (m_kind) {
      if (!m_prefixed || NamespacesOf(context) == m_namespaces.Get()) return Passes(node);
      Resolve(context, node);
      if (m_kind) return Passes(node);
    } else if ((m_untilResolved > 0 && --m_untilResolved == 0) ||
               (m_untilResolved < 0 && NamespacesOf(context) != m_namespaces.Get())) {
      Resolve(context, node);
      if (m_kind) return Passes(node);
    }
    return m_test->Match(context, node);
  }
  bool IsResolved() const { return m_kind != nullptr; }
  static constexpr int32_t kTestsBeforeResolving = 8;

private:
  static constexpr size_t kKnown = 4;
  static Xpath::CNamespaceDeclarationSet* NamespacesOf(Xpath::CContext* context) {
    return context ? context->GetNamespaceDeclarationSet() : nullptr;
  }
  bool Passes(const Dom::CNode* node) {
    if (node->kind != m_kind) return false;
    const Dom::CName* name = m_kind->nodeType == Dom::ELEMENT_NODE
                                 ? static_cast<const Dom::CElementNode*>(node)->name
                                 : static_cast<const Dom::CAttributeNode*>(node)->name;
    if (name == m_record) return true;
    return m_prefixed && PassesOther(name);
  }
  bool PassesOther(const Dom::CName* name);
  void Resolve(Xpath::CContext* context, const Dom::CNode* node);

  const Xpath::CNodeTest* m_test;
  const CNameNodeTest* m_name = nullptr;  // an element or attribute name
  bool m_prefixed = false;
  // The document readied for; held once resolved, so that its records stay
  // where they are while they are compared.
  const Dom::CDocumentNode* m_documentNode = nullptr;
  Dom::XNode m_document;
  int32_t m_untilResolved = 0;  // -1: the prefix was not declared in m_namespaces
  const Dom::CNodeKind* m_kind = nullptr;  // of the nodes of the test's type in it
  const Dom::CName* m_record = nullptr;    // null: the name is not in the document (or not met yet)
  // Of a prefixed name: the context it was resolved in (held, so that
  // another is never taken for it), its URI, more records of the name, and
  // records of other names by the bits of their address.
  Core::XInterface<Xpath::CNamespaceDeclarationSet> m_namespaces;
  Core::String m_uri;
  const Dom::CName* m_others[kKnown] = {};
  const Dom::CName* m_misses[kKnown] = {};
};

class CCommentNodeTest final : public Xpath::CNodeTest {
public:
  int32_t GetKind() const override { return Comment; }
  bool Match(Xpath::CContext* context, const Dom::CNode* node) const override;
  using Xpath::CNodeTest::Match;
};

class CTextNodeTest final : public Xpath::CNodeTest {
public:
  int32_t GetKind() const override { return Text; }
  bool Match(Xpath::CContext* context, const Dom::CNode* node) const override;
  using Xpath::CNodeTest::Match;
};

class CProcessingInstructionNodeTest final : public Xpath::CNodeTest {
public:
  CProcessingInstructionNodeTest() = default;
  explicit CProcessingInstructionNodeTest(Core::String literal) : m_hasLiteral(true), m_literal(std::move(literal)) {}
  int32_t GetKind() const override { return m_hasLiteral ? ProcessingInstructionWithLiteral : ProcessingInstruction; }
  bool Match(Xpath::CContext* context, const Dom::CNode* node) const override;
  using Xpath::CNodeTest::Match;

private:
  bool m_hasLiteral = false;
  Core::String m_literal;
};

class CNodeNodeTest final : public Xpath::CNodeTest {
public:
  int32_t GetKind() const override { return Node; }
  bool Match(Xpath::CContext* context, const Dom::CNode* node) const override;
  using Xpath::CNodeTest::Match;
};

// The URI of a prefix in the context's namespace declarations; raises
// Xpath::CXpathException 13 when it is not declared.
Core::String ResolvePrefix(Xpath::CContext* context, const Core::String& prefix);

// The prefix a name test or a namespace test must resolve, null for any
// other test or an unprefixed name.
const Core::String* TestPrefix(const Xpath::CNodeTest* test);

// True unless the test has a prefix that the context does not declare (a
// walk would raise at the first node of its local name).
bool PrefixDeclared(Xpath::CContext* context, const Xpath::CNodeTest* test);

// One of the engine's own name tests, without a prefix: what it passes is
// the same in every context (another test may read its context).
bool IsUnprefixedName(const Xpath::CNodeTest* test);

// The local part of the node's expanded name, as local-name() gives it: a
// processing instruction's is its target, a namespace node's its prefix.
inline Core::StringView XpathLocalName(const Dom::CNode* node) {
  return node->GetNodeType() == Dom::PROCESSING_INSTRUCTION_NODE ? node->NodeNameView() : node->LocalNameView();
}

// The node's expanded name as name() gives it: the qualified name of an
// element or attribute, a processing instruction's target, a namespace
// node's prefix; empty for the kinds that have no expanded name.
inline Core::StringView XpathName(const Dom::CNode* node) {
  switch (node->GetNodeType()) {
  case Dom::ELEMENT_NODE:
  case Dom::ATTRIBUTE_NODE:
  case Dom::PROCESSING_INSTRUCTION_NODE:
  case Dom::NAMESPACE_NODE:
    return node->NodeNameView();
  default:
    return {};
  }
}

} // namespace XpathPrivate

namespace Xpath {
// A node's names as name() and local-name() give them, for hosts that name
// nodes the same way (sort keys, messages).
using XpathPrivate::XpathLocalName;
using XpathPrivate::XpathName;
} // namespace Xpath
