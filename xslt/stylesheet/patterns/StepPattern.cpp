#include "xslt/stylesheet/patterns/StepPattern.h"

#include <vector>

#include "xpath/NodeSet.h"
#include "xpath/Shape.h"
#include "xpath/evaluation/EvaluationCache.h"
#include "xslt/stylesheet/patterns/MatchContext.h"
#include "xslt/stylesheet/patterns/PlainStep.h"

namespace XsltPrivate {

using Core::XInterface;

namespace {

bool IsPrincipalType(const Dom::CNode* node) {
  int32_t type = node->GetNodeType();
  return type == Dom::ELEMENT_NODE || type == Dom::ATTRIBUTE_NODE || type == Dom::NAMESPACE_NODE;
}

// Nodes in a list: the nodes of one predicate of a step, in the order the
// step selects them.
class CListNodeSet final : public Xpath::CNodeSet {
public:
  bool IsDocumentOrder() override { return true; }
  bool IsReverseOrder() override { return false; }
  int32_t GetCount() override { return int32_t(nodes.size()); }
  Dom::XNode GetFirstNode() override { return nodes.empty() ? Dom::XNode() : nodes.front(); }
  XInterface<Xpath::CIterator> CreateIterator() override;
  bool MayRaise() override { return false; }

  std::vector<Dom::XNode> nodes;
};

class CListIterator final : public Xpath::CIterator {
public:
  explicit CListIterator(CListNodeSet* nodeSet) : m_nodeSet(nodeSet) {}

  Xpath::CNodeSet* GetNodeSet() override { return m_nodeSet.Get(); }
  Dom::XNode GetNode() override { return m_index < m_nodeSet->nodes.size() ? m_nodeSet->nodes[m_index] : Dom::XNode(); }
  int32_t GetPosition() override { return m_index < m_nodeSet->nodes.size() ? int32_t(m_index) + 1 : 0; }
  void Next() override {
    if (m_index < m_nodeSet->nodes.size()) ++m_index;
  }

private:
  XInterface<CListNodeSet> m_nodeSet;
  size_t m_index = 0;
};

XInterface<Xpath::CIterator> CListNodeSet::CreateIterator() { return new CListIterator(this); }

// The nodes over which predicate i of a step is evaluated for one candidate
// node: those the step selects from the candidate's parent with predicates
// 0 to i - 1. Only the size and the candidate's position are asked for;
// each is worked out on first request and kept until the index changes.
// The indexes come in rising order, and the nodes of predicate i are made
// from those of the predicate before, kept: a step with many predicates
// costs one pass per predicate, not one over all the predicates before it.
class CMatchNodeSet final : public Xpath::CNodeSet {
public:
  CMatchNodeSet(const CTestStepPattern& step, Xpath::CContext* host, const Dom::CNode* node)
      : m_step(step), m_host(host), m_node(const_cast<Dom::CNode*>(node)), m_nodes(new CListNodeSet()) {}

  void SetPredicateIndex(size_t index) {
    m_index = index;
    m_size = -1;
    m_position = -1;
  }
  const Dom::XNode& GetCandidate() const { return m_node; }

  bool IsDocumentOrder() override { return true; }
  bool IsReverseOrder() override { return false; }
  int32_t GetCount() override {
    if (m_size < 0) m_size = Candidates()->GetCount();
    return m_size;
  }
  Dom::XNode GetFirstNode() override { return Candidates()->GetFirstNode(); }
  XInterface<Xpath::CIterator> CreateIterator() override { return Candidates()->CreateIterator(); }

  int32_t GetPosition() {
    if (m_position >= 0) return m_position;
    m_position = 0;
    // The nodes of the first predicate are read only as far as the candidate.
    if (m_index > 0) Candidates();
    const std::vector<Dom::XNode>& nodes = m_nodes->nodes;
    for (size_t i = 0; i < nodes.size() || (m_level == 0 && ReadOne()); ++i) {
      if (nodes[i] == m_node) {
        m_position = int32_t(i) + 1;
        break;
      }
    }
    return m_position;
  }

private:
  // Reads one more node of the first predicate's nodes; false at their end.
  bool ReadOne() {
    if (m_read) return false;
    if (!m_source) {
      Dom::XNode parent(m_node->Parent());
      m_source = m_step.GetNodeTestStep()->CreateNodeSet(m_host.Get(), parent)->CreateIterator();
    } else {
      m_source->Next();
    }
    Dom::XNode node = m_source->GetNode();
    if (!node) {
      m_read = true;
      m_source = nullptr;
      return false;
    }
    m_nodes->nodes.push_back(std::move(node));
    return true;
  }

  // All the nodes of the current predicate.
  CListNodeSet* Candidates() {
    if (m_level == 0)
      while (ReadOne()) {
      }
    const Xpath::CPredicateList& predicates = m_step.GetStepExpr()->GetPredicates();
    while (m_level < m_index) {
      XInterface<CListNodeSet> kept(new CListNodeSet());
      XInterface<CListIterator> iterator(new CListIterator(m_nodes.Get()));
      XInterface<Xpath::CContext> context(new Xpath::CContext(m_host.Get(), iterator.Get()));
      for (; Dom::XNode node = iterator->GetNode(); iterator->Next())
        if (predicates[m_level]->Test(context.Get())) kept->nodes.push_back(std::move(node));
      m_nodes = kept;
      ++m_level;
    }
    return m_nodes.Get();
  }

  // The step pattern outlives the match that makes this set.
  const CTestStepPattern& m_step;
  XInterface<Xpath::CContext> m_host;
  Dom::XNode m_node;
  size_t m_index = 0;
  int32_t m_size = -1;
  int32_t m_position = -1;
  // The nodes of predicate m_level (never above m_index); for level 0 read
  // from m_source as far as needed.
  XInterface<CListNodeSet> m_nodes;
  size_t m_level = 0;
  XInterface<Xpath::CIterator> m_source;
  bool m_read = false;
};

class CMatchIterator final : public Xpath::CIterator {
public:
  explicit CMatchIterator(CMatchNodeSet* nodeSet) : m_nodeSet(nodeSet) {}

  Xpath::CNodeSet* GetNodeSet() override { return m_nodeSet.Get(); }
  Dom::XNode GetNode() override { return m_nodeSet->GetCandidate(); }
  int32_t GetPosition() override { return m_nodeSet->GetPosition(); }
  void Next() override {}

private:
  XInterface<CMatchNodeSet> m_nodeSet;
};

// The node list a predicate tested in place sees: the node itself at its
// position among the siblings that count; their number is counted only
// when a predicate asks for it. Predicates cannot walk the context node
// list, so the set walks as the node alone.
class CPlaceNodeSet final : public Xpath::CNodeSet {
public:
  CPlaceNodeSet(const CTestStepPattern& step, Xpath::CContext* host, Xpath::CEvaluationCache* cache)
      : m_step(step), m_host(host), m_cache(cache) {}

  void Set(const Dom::CNode* node, int32_t position, int32_t size) {
    m_node = const_cast<Dom::CNode*>(node);
    m_position = position;
    m_size = size;
  }
  const Dom::XNode& GetNode() const { return m_node; }
  int32_t GetPosition() const { return m_position; }
  int32_t KnownSize() const { return m_size; }

  bool IsDocumentOrder() override { return true; }
  bool IsReverseOrder() override { return false; }
  int32_t GetCount() override {
    if (m_size < 0) m_size = m_step.CountPassing(m_host.Get(), m_cache.Get(), m_node->Parent()->FirstChild(), nullptr, -1);
    return m_size;
  }
  Dom::XNode GetFirstNode() override { return m_node; }
  XInterface<Xpath::CIterator> CreateIterator() override;

private:
  // The step pattern outlives the match that makes this set.
  const CTestStepPattern& m_step;
  XInterface<Xpath::CContext> m_host;
  XInterface<Xpath::CEvaluationCache> m_cache;
  Dom::XNode m_node;
  int32_t m_position = 1;
  int32_t m_size = -1;
};

class CPlaceIterator final : public Xpath::CIterator {
public:
  explicit CPlaceIterator(CPlaceNodeSet* nodeSet) : m_nodeSet(nodeSet) {}

  Xpath::CNodeSet* GetNodeSet() override { return m_nodeSet.Get(); }
  Dom::XNode GetNode() override { return m_nodeSet->GetNode(); }
  int32_t GetPosition() override { return m_nodeSet->GetPosition(); }
  void Next() override {}

private:
  XInterface<CPlaceNodeSet> m_nodeSet;
};

XInterface<Xpath::CIterator> CPlaceNodeSet::CreateIterator() { return new CPlaceIterator(this); }

} // namespace

// The contexts of the predicates tested in place, made on first need for
// one step test and pointed at each node in turn.
struct CTestStepPattern::CPlace {
  CPlace(const CTestStepPattern& step, Xpath::CContext* host, Xpath::CEvaluationCache* cache,
         XInterface<Xpath::CContext>* shared = nullptr)
      : step(step), host(host), cache(cache), bare(shared ? *shared : own) {}

  // For a predicate that reads only the node it is given.
  Xpath::CContext* Bare() {
    if (!bare) bare = new Xpath::CContext(host, static_cast<Xpath::CIterator*>(nullptr), cache);
    return bare.Get();
  }
  // For any other: the node as the context node list's current one.
  Xpath::CContext* View(const Dom::CNode* node, int32_t position, int32_t size) {
    if (!view) {
      nodes = new CPlaceNodeSet(step, host, cache);
      view = new Xpath::CContext(host, XInterface<Xpath::CIterator>(new CPlaceIterator(nodes.Get())).Get(), cache);
    }
    nodes->Set(node, position, size);
    return view.Get();
  }

  const CTestStepPattern& step;
  Xpath::CContext* host;
  Xpath::CEvaluationCache* cache;
  XInterface<Xpath::CContext> own;
  // Kept by the match context when the place is made for a match.
  XInterface<Xpath::CContext>& bare;
  XInterface<CPlaceNodeSet> nodes;
  XInterface<Xpath::CContext> view;
};

bool CExpandedNameTest::Match(Xpath::CContext*, const Dom::CNode* node) const {
  if (!IsPrincipalType(node)) return false;
  if (!m_wildcard && node->LocalNameView() != m_localName) return false;
  return node->NamespaceUriView() == m_namespaceUri;
}

CTestStepPattern::CTestStepPattern(const XInterface<Xpath::CStepExpr>& step)
    : m_step(step), m_nodeTestStep(step->WithoutPredicates()) {
  m_testNeedsContext = !NeedsNoContext(step->GetNodeTest().Get());

  const Xpath::CPredicateList& predicates = step->GetPredicates();
  m_inPlace = true;
  for (size_t i = 0; i < predicates.size() && m_inPlace; ++i) {
    if (Xpath::IsPositionFreeTest(predicates[i]->GetExpr().Get())) continue;
    // Positions are counted on the tree among children only, for one
    // predicate.
    if (m_positional >= 0 || step->GetAxisCode() != Xpath::CAxis::Child) {
      m_inPlace = false;
      break;
    }
    m_positional = int32_t(i);
  }
  if (m_positional >= 0) {
    const Xpath::CPredicate& positional = *predicates[size_t(m_positional)];
    m_lastPosition = positional.GetLastPosition();
    // A position kept from the last match holds only while the predicates
    // that count it read nothing that changes between matches: xsl:number
    // tests its patterns with variables in scope.
    m_keepPositions = true;
    for (int32_t i = 0; i <= m_positional && m_keepPositions; ++i)
      m_keepPositions = !Xpath::ReadsVariables(predicates[size_t(i)]->GetExpr().Get());
    m_isNumber = Xpath::IsNumberLiteral(positional.GetExpr().Get(), m_number);
  }
}

int32_t CTestStepPattern::CountPassing(Xpath::CContext* host, Xpath::CEvaluationCache* cache,
                                       const Dom::CNode* first, const Dom::CNode* stop, int32_t limit) const {
  const Xpath::CNodeTest* test = m_step->GetNodeTest().Get();
  Xpath::CContext* testContext = m_testNeedsContext ? host : nullptr;
  const Xpath::CPredicateList& predicates = m_step->GetPredicates();
  size_t before = m_positional >= 0 ? size_t(m_positional) : predicates.size();
  CPlace place(*this, host, cache);
  int32_t count = 0;
  if (limit == 0) return 0;
  for (const Dom::CNode* sibling = first; sibling && sibling != stop; sibling = sibling->NextSibling()) {
    if (!test->Match(testContext, sibling)) continue;
    size_t i = 0;
    while (i < before && TestInPlace(place, *predicates[i], sibling)) ++i;
    if (i == before && ++count == limit) break;
  }
  return count;
}

bool CTestStepPattern::TestInPlace(CPlace& place, const Xpath::CPredicate& predicate, const Dom::CNode* node) const {
  if (predicate.GetCondition()) return predicate.Test(place.Bare(), node);
  return predicate.Test(place.View(node, 1, 1));
}

bool CTestStepPattern::TestPosition(CMatchContext& context, CPlace& place, const Dom::CNode* node,
                                    const Dom::CNode* parent) const {
  CSiblingPositions* kept = m_keepPositions ? context.GetSiblingPositions() : nullptr;
  CSiblingPositions::CEntry* entry = kept ? &kept->At(this) : nullptr;
  const Dom::CNode* document = reinterpret_cast<const Dom::CNode*>(node->kind->ownerDocument);
  int32_t position;
  int32_t size = -1;
  if (entry && document && entry->document.Get() == document && entry->parent.Get() == parent &&
      entry->node->GetOrderKey() <= node->GetOrderKey()) {
    // Counted on from the sibling placed last.
    position = entry->node == node
                   ? entry->position
                   : entry->position + CountPassing(place.host, place.cache, entry->node->NextSibling(), node, -1) + 1;
    size = entry->size;
  } else {
    int32_t before = CountPassing(place.host, place.cache, parent->FirstChild(), node, m_lastPosition);
    // Past the last position the predicate can keep: its value is known.
    if (m_lastPosition >= 0 && before >= m_lastPosition) return false;
    position = before + 1;
  }
  if (entry && document) {
    entry->document = Dom::XNode(const_cast<Dom::CNode*>(document));
    entry->parent = Dom::XNode(const_cast<Dom::CNode*>(parent));
    entry->node = node;
    entry->position = position;
    entry->size = size;
  }
  if (m_lastPosition >= 0 && position > m_lastPosition) return false;
  if (m_isNumber) return m_number == Xpath::CNumber(position);
  Xpath::CContext* view = place.View(node, position, size);
  bool passed = m_step->GetPredicates()[size_t(m_positional)]->Test(view);
  if (entry && document && entry->node == node) entry->size = place.nodes->KnownSize();
  return passed;
}

bool CTestStepPattern::Test(CMatchContext& context, const Dom::CNode* node,
                            Xpath::CNamespaceDeclarationSet* namespaces) const {
  const Xpath::CNodeTest* test = m_step->GetNodeTest().Get();
  const Xpath::CPredicateList& predicates = m_step->GetPredicates();
  if (!m_testNeedsContext && predicates.empty()) return test->Match(nullptr, node);

  // The run's host interfaces, with the prefixes of the element that owns
  // the pattern in place of those of whatever element is current.
  CMatchContext::CPatternHost& kept = context.PatternHostFor(namespaces);
  if (!kept.host) {
    Xpath::CContext* run = context.GetXpathContext();
    if (run) {
      kept.host = new Xpath::CContext(nullptr, run->GetVariableBindingSet(), run->GetFunctionLibrary(),
                                      namespaces ? namespaces : run->GetNamespaceDeclarationSet(), run->GetDataSet(),
                                      run->GetXpathImplementation());
    } else {
      kept.host = new Xpath::CContext(nullptr, nullptr, nullptr, namespaces, nullptr, nullptr);
    }
  }
  Xpath::CContext* host = kept.host.Get();
  if (!test->Match(m_testNeedsContext ? host : nullptr, node)) return false;
  if (predicates.empty()) return true;

  // With the pattern's own prefixes, what an operand reads besides variables
  // is the same in every test of the run.
  Xpath::CEvaluationCache* cache = namespaces ? context.GetPatternCache() : nullptr;
  const Dom::CNode* parent = node->Parent();
  if (!m_inPlace || (m_positional >= 0 && !parent)) return TestOverLists(host, cache, node);
  CPlace place(*this, host, cache, &kept.bare);
  for (size_t i = 0; i < predicates.size(); ++i) {
    bool passed = int32_t(i) == m_positional ? TestPosition(context, place, node, parent)
                                             : TestInPlace(place, *predicates[i], node);
    if (!passed) return false;
  }
  return true;
}

bool CTestStepPattern::TestOverLists(Xpath::CContext* host, Xpath::CEvaluationCache* cache,
                                     const Dom::CNode* node) const {
  const Xpath::CPredicateList& predicates = m_step->GetPredicates();
  XInterface<CMatchNodeSet> nodeSet = new CMatchNodeSet(*this, host, node);
  XInterface<Xpath::CIterator> iterator = new CMatchIterator(nodeSet.Get());
  XInterface<Xpath::CContext> predicateContext = new Xpath::CContext(host, iterator.Get(), cache);
  for (size_t i = 0; i < predicates.size(); ++i) {
    nodeSet->SetPredicateIndex(i);
    if (!predicates[i]->Test(predicateContext.Get())) return false;
  }
  return true;
}

bool CChildStepPattern::Match(CMatchContext& context, const Dom::CNode* node,
                              Xpath::CNamespaceDeclarationSet* namespaces) const {
  switch (node->GetNodeType()) {
  case Dom::ELEMENT_NODE:
  case Dom::TEXT_NODE:
  case Dom::CDATA_SECTION_NODE:
  case Dom::PROCESSING_INSTRUCTION_NODE:
  case Dom::COMMENT_NODE:
    return Test(context, node, namespaces);
  default:
    return false;
  }
}

bool CAttributeStepPattern::Match(CMatchContext& context, const Dom::CNode* node,
                                  Xpath::CNamespaceDeclarationSet* namespaces) const {
  return node->GetNodeType() == Dom::ATTRIBUTE_NODE && Test(context, node, namespaces);
}

} // namespace XsltPrivate
