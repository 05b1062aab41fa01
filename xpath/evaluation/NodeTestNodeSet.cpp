#include "xpath/evaluation/NodeTestNodeSet.h"

#include "xpath/CommonNodeSet.h"
#include "xpath/Context.h"
#include "xpath/evaluation/ChildWalk.h"

namespace XpathPrivate {

using Core::XInterface;
using Xpath::CContext;
using Xpath::CIterator;
using Xpath::CNodeSet;

namespace {

// The nodes of a source that pass the test, or the children or siblings of
// a node that pass it: those are walked in place, with no axis between.
class CNodeTestNodeSet final : public CCommonNodeSet {
public:
  CNodeTestNodeSet(CContext* context, const XInterface<CNodeSet>& source, const XInterface<Xpath::CNodeTest>& test)
      : m_context(context), m_source(source), m_test(test), m_match(test.Get()) {}
  CNodeTestNodeSet(CContext* context, const Dom::XNode& origin, ESiblingWalk walk,
                   const XInterface<Xpath::CNodeTest>& test)
      : m_context(context), m_origin(origin), m_walk(walk), m_test(test), m_match(test.Get()) {
    m_match.Ready(origin.Get());
  }

  bool IsDocumentOrder() override { return m_source ? m_source->IsDocumentOrder() : m_walk != PrecedingSiblings; }
  bool IsReverseOrder() override { return m_source ? m_source->IsReverseOrder() : m_walk == PrecedingSiblings; }
  // The test itself raises only for a prefix the context does not declare.
  bool MayRaise() override {
    if (m_mayRaise < 0) {
      m_mayRaise = (m_source && m_source->MayRaise()) || !PrefixDeclared(m_context.Get(), m_test.Get()) ? 1 : 0;
    }
    return m_mayRaise == 1;
  }
  int32_t GetCount() override {
    if (m_count < 0 && !m_source) {
      int32_t count = 0;
      Walk().Any(m_origin.Get(), [&count](const Dom::CNode*) {
        ++count;
        return false;
      });
      m_count = count;
    }
    return CCommonNodeSet::GetCount();
  }
  CChildWalk<CNameMatch> Walk() { return CChildWalk<CNameMatch>(m_context.Get(), m_walk, m_match); }
  XInterface<CIterator> CreateIterator() override;

  XInterface<CContext> m_context;
  XInterface<CNodeSet> m_source;  // null for a walk from m_origin
  Dom::XNode m_origin;
  ESiblingWalk m_walk = Children;
  XInterface<Xpath::CNodeTest> m_test;
  // The test readied for m_origin's document; for a source, the test itself.
  CNameMatch m_match;

private:
  int8_t m_mayRaise = -1;
};

class CNodeTestIterator final : public CCommonIterator {
public:
  explicit CNodeTestIterator(CNodeTestNodeSet* nodeSet) : CCommonIterator(nodeSet), m_owner(nodeSet) {
    if (nodeSet->m_source) {
      m_source = nodeSet->m_source->CreateIterator();
      m_common = m_source->AsCommon();
      Seek();
    } else {
      m_node = nodeSet->Walk().First(nodeSet->m_origin.Get());
    }
    m_position = m_node ? 1 : 0;
  }

  void Next() override {
    if (!m_node) return;
    if (m_source) {
      m_source->Next();
      Seek();
    } else {
      m_node = m_owner->Walk().Next(m_node.Get());
    }
    m_position = m_node ? m_position + 1 : 0;
  }

private:
  // Most sources are our own iterators: their current node is read in
  // place, without a handle made and dropped for every node passed over.
  void Seek() {
    if (m_common) {
      for (;;) {
        Dom::CNode* node = m_common->CurrentNode().Get();
        if (!node || m_owner->m_test->Match(m_owner->m_context.Get(), node)) {
          m_node = node;
          return;
        }
        m_source->Next();
      }
    }
    for (;;) {
      Dom::XNode node = m_source->GetNode();
      if (!node || m_owner->m_test->Match(m_owner->m_context.Get(), node.Get())) {
        m_node = std::move(node);
        return;
      }
      m_source->Next();
    }
  }

  CNodeTestNodeSet* m_owner;
  XInterface<CIterator> m_source;
  CCommonIterator* m_common = nullptr;  // m_source when it is one of ours
};

XInterface<CIterator> CNodeTestNodeSet::CreateIterator() { return new CNodeTestIterator(this); }

} // namespace

XInterface<CNodeSet> CreateNodeTestNodeSet(CContext* context, const XInterface<CNodeSet>& source,
                                           const XInterface<Xpath::CNodeTest>& nodeTest) {
  // node() keeps every node.
  if (nodeTest->GetKind() == Xpath::CNodeTest::Node) return source;
  return new CNodeTestNodeSet(context, source, nodeTest);
}

XInterface<CNodeSet> CreateSiblingNodeTestNodeSet(CContext* context, const Dom::XNode& origin, ESiblingWalk walk,
                                                  const XInterface<Xpath::CNodeTest>& nodeTest) {
  return new CNodeTestNodeSet(context, origin, walk, nodeTest);
}

} // namespace XpathPrivate
