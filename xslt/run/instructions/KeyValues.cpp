#include "xslt/run/instructions/KeyValues.h"

#include "xml/tree/Names.h"
#include "xpath/CommonNodeSet.h"
#include "xslt/stylesheet/Key.h"
#include "xslt/stylesheet/NamespaceMap.h"
#include "xslt/run/context/Context.h"
#include "xslt/stylesheet/patterns/MatchContext.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/data/DataSet.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

namespace {

// The view of one node being indexed. The match and the use run at the
// declaration (its namespaces, its place in error reports) with the node as
// the current node, so current() in them is that node. That run-time context
// is made only when something needs it: a plain name test, the usual match of
// a key, needs none, and most nodes of a document do not match.
class CIndexedNode final : public CMatchContext {
public:
  CIndexedNode(CKey& key, CContext& run, const Dom::XNode& node, Core::XInterface<CContext>& declaration)
      : m_key(key), m_run(run), m_node(node), m_declaration(declaration) {}
  // Where a failure unwound the call before EndScope, the scopes end here,
  // innermost first, as the contexts would end them if they went with this
  // view; after EndScope this repeats it, which does nothing. The
  // declaration's context stays with its holder.
  ~CIndexedNode() override {
    if (!m_context) return;
    try {
      m_context->EndScope();
    } catch (...) {
    }
    try {
      m_declaration->EndScope();
    } catch (...) {
    }
  }

  CContext& GetContext() {
    if (!m_context) {
      CContext& declaration = m_run.ChildIn(m_declaration, &m_key);
      Core::XInterface<Xpath::CNodeSet> single(new Xpath::CSingleNodeSet(m_node));
      Core::XInterface<Xpath::CIterator> iterator = single->CreateIterator();
      m_context = new CContext(declaration, iterator.Get());
    }
    return *m_context;
  }
  void EndScope() {
    if (!m_context) return;
    m_context->EndScope();
    m_declaration->EndScope();
  }

  Xpath::CContext* GetXpathContext() override {
    if (!m_xpathContext) m_xpathContext = GetContext().GetXpathContext();
    return m_xpathContext.Get();
  }
  Dom::XNode GetCurrentNode() override { return m_node; }
  bool GetNamespaceUri(Core::StringView prefix, Core::String& namespaceUri) override {
    CNamespaceMap* namespaces = m_key.GetNamespaceMap();
    return namespaces && namespaces->GetNamespaceUri(prefix, namespaceUri);
  }
  bool HasId(const Dom::XNode& node, Core::StringView id) override {
    return m_run.GetTopLevelContext()->GetDataSet()->HasId(node, id);
  }
  bool IsInKey(const Dom::XNode& node, Core::StringView keyNamespaceUri, Core::StringView keyLocalName,
               Core::StringView value) override {
    return m_run.GetTopLevelContext()->GetDataSet()->IsInKey(node, keyNamespaceUri, keyLocalName, value);
  }
  int32_t GetNameHash() override {
    return m_node->GetNodeType() == Dom::ELEMENT_NODE ? int32_t(m_node->Name()->localHash) : -1;
  }

private:
  CKey& m_key;
  CContext& m_run;
  Dom::XNode m_node;
  Core::XInterface<CContext>& m_declaration;
  Core::XInterface<CContext> m_context;
  Core::XInterface<Xpath::CContext> m_xpathContext;
};

} // namespace

CKeyValues::CKeyValues(CKey* key, CContext* runContext) : m_key(key), m_runContext(runContext) {}

CKeyValues::~CKeyValues() = default;

void CKeyValues::GetKeyValues(const Dom::XNode& node, std::vector<Core::String>& values) {
  if (m_active) ThrowCircular(m_active);
  struct CActive {
    Dom::XNode& active;
    CActive(Dom::XNode& a, const Dom::XNode& node) : active(a) { active = node; }
    ~CActive() { active = Dom::XNode(); }
  } active(m_active, node);
  values.clear();
  CKey& key = *m_key;
  CIndexedNode indexed(key, *m_runContext, node, m_declaration);
  if (!key.GetMatch()->Match(indexed, node)) {
    // Nothing to read.
  } else if (key.IsPlain()) {
    key.ReadPlainUse(node.Get(), values);
  } else {
    CContext& at = indexed.GetContext();
    // A use that looks up another key builds that key's index in here: a
    // chain of keys nests as deep as it is long.
    CNestingLevel level(at, key.GetName()->LocalName());
    Core::XInterface<Xpath::CValue> value = at.Evaluate(key.GetUse());
    // A node set whose walk may fail comes guarded: the failure is error 43.
    if (value->GetType() == Xpath::CValue::NodeSetType) {
      Xpath::CNodeSet* nodes = value->GetNodeSet();
      for (auto it = nodes->CreateIterator(); Dom::XNode n = it->GetNode(); it->Next())
        values.push_back(n->GetStringValue());
    } else {
      values.push_back(at.EvaluateString(*value));
    }
  }
  indexed.EndScope();
}

void CKeyValues::ThrowCircular(const Dom::XNode& node) {
  Core::XInterface<CContext> declaration;
  CIndexedNode indexed(*m_key, *m_runContext, node, declaration);
  indexed.GetContext().ThrowError(Xslt::CXsltException::CircularKeyDefinitions, m_key->GetName()->NamespaceUri(),
                                  m_key->GetName()->LocalName());
}

void CKeyValues::EndRun() { m_declaration = nullptr; }

} // namespace XsltPrivate
