#pragma once
// The context/ folder: the run-time context of a transformation: scopes, variables, parameters and template matching state.
//
// The run-time context every compiled instruction executes in: the run's
// tables (through the top-level context), the result-tree writer, the
// stylesheet element it runs, the current node list, the local variables and
// the current template rule. Through it an instruction evaluates
// expressions, writes result events, binds variables, resolves names and
// URIs and reports errors, all as the element it runs: prefixes resolve at
// that element, and errors name it.
//
// A context runs one element at a time. An element that binds nothing in a
// context may run in it for a while (CRunAs); any other runs in a child.
// Which element runs where is decided in one place, RunElement
// (run/instructions/Execute.h). A context keeps the ended children it made
// last (for its instructions, its template bodies, and a built-in rule or a
// node list) and makes them anew when nothing else holds them: a loop that
// does the same work for each of its nodes, or a recursion that descends the
// same way each time, makes its contexts once. Its documents are loaded by
// CDocumentLoader.
//
// Each context is also a scope. It opens when the context is made (a scope of
// the local variables for contexts that have their own, a scope of loaded
// documents, a scope of the package contexts, started once package code runs
// in it) and ends with EndScope, called by whoever made the context when its
// work is done: package contexts that started finish, documents nobody keeps
// are unloaded, the variable scope is popped and a binding the instruction
// left pending (xsl:variable, xsl:param) is committed to the enclosing scope.
// The destructor ends a scope still open (an exception unwound its maker) and
// never throws.
//
// Contexts are counted and made on the heap: XPath values made in a context
// (lazy node sets) keep it through their function library. A child holds
// uses of what it shares with its parent, never of the parent itself.
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Array.h"
#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xpath/Context.h"
#include "xpath/Expr.h"
#include "xpath/NodeSet.h"
#include "xpath/Number.h"
#include "xpath/Value.h"
#include "xslt/run/output/OutputEvents.h"
#include "xslt/stylesheet/StylesheetElement.h"

namespace Xslt {
class CAvt;
class CExtensionContext;
} // namespace Xslt

namespace XsltPrivate {

class CDocumentScope;
class CExpandedName;
class CExtensionInstruction;
class CInstruction;
class CNamespaceMap;
class COutputElementStack;
class CResultTreeFragmentValue;
class CTemplate;
class CTopLevelContext;
class CVariableTable;
class CXsltFunctionLibrary;

using CExpandedNameList = std::vector<Core::XInterface<CExpandedName>>;

class CContext : public TOutputEvents<CContext, Core::CInterface> {
public:
  enum : uint32_t {
    ScopeOpen = 0x1,
    // The context made its own variable table (the caller's locals are out of sight).
    FreshVariableTable = 0x2,
    // The context pushes a scope of the variable table and pops it at EndScope.
    OwnVariableScope = 0x4,
    // Documents loaded in this scope pass to the enclosing scope (a value computed here is bound outside it).
    DocumentsForEnclosingScope = 0x8,
    // Documents loaded in this scope stay to the end of the run (a global variable's value).
    DocumentsForRun = 0x10,
    // Only text may be written; inherited by every child.
    TextOnly = 0x20,
  };

  // The root context of a run: a fresh variable table over the run's global
  // table, the principal stylesheet as current element, no current node yet.
  CContext(CTopLevelContext* topLevel, COutputElementStack* output);
  // A child running element: an instruction of a content list (fresh false),
  // a template body, an attribute of an attribute set or a global variable
  // (fresh true). It has its own variable scope unless the element binds
  // nothing in it (ownScope false): then nothing is pushed or popped.
  CContext(CContext& parent, CStylesheetElement* element, bool freshVariableTable, bool ownScope = true);
  // A child over a node list: the iterator's current node is the current node.
  CContext(CContext& parent, Xpath::CIterator* iterator);
  // A child whose result events go to another stack (fragments, messages,
  // the text of a processing instruction).
  CContext(CContext& parent, COutputElementStack* output);
  ~CContext() override;
  CContext(const CContext&) = delete;
  CContext& operator=(const CContext&) = delete;

  // Scope and flags.

  // Ends the scope (once; later calls do nothing). Throws fatal error 34 when
  // the pending binding's name is already bound in the enclosing scope, and
  // whatever a package context's Finish throws, after everything else was
  // closed.
  void EndScope();
  bool IsScopeOpen() const { return (m_flags & ScopeOpen) != 0; }
  void KeepDocumentsForEnclosingScope() { m_flags |= DocumentsForEnclosingScope; }
  void KeepDocumentsForRun() { m_flags |= DocumentsForRun; }
  void SetTextOnly() { m_flags |= TextOnly; }
  void ClearTextOnly() { m_flags &= ~uint32_t(TextOnly); }
  bool IsTextOnly() const { return (m_flags & TextOnly) != 0; }
  uint32_t GetFlags() const { return m_flags; }
  // The binding EndScope commits to the enclosing variable scope.
  void SetPendingVariable(Core::StringView namespaceUri, Core::StringView localName, Xpath::CValue* value);
  // The same with the declaration's name, kept as it is.
  void SetPendingVariable(CExpandedName* name, Xpath::CValue* value);
  // Binds a value that needs no keeping (IsKeptAsItIs) in the variable
  // table's current scope, as the end of a child's scope commits a pending
  // one; false, binding nothing, when the name is bound there already.
  bool BindVariable(CExpandedName* name, Xpath::CValue* value);

  // Accessors.

  // The current iterator's current node; null without one.
  Dom::XNode GetCurrentNode() const;
  // The current iterator's node set (no use added); null without an iterator.
  Xpath::CNodeSet* GetCurrentNodeList() const;
  Xpath::CIterator* GetCurrentIterator() const { return m_iterator.Get(); }
  CStylesheetElement* GetCurrentStylesheetElement() const { return m_element.Get(); }
  // The namespace declarations in scope at the current stylesheet element.
  CNamespaceMap* GetNamespaceDeclarations() const;
  CTemplate* GetCurrentTemplateRule() const { return m_template.Get(); }
  // Set by a template to itself before its body runs, cleared by xsl:for-each.
  void SetCurrentTemplateRule(CTemplate* rule);
  CVariableTable* GetVariableTable() const { return m_variables.Get(); }

  COutputElementStack* GetOutputElementStack() const { return m_output.Get(); }
  CTopLevelContext* GetTopLevelContext() const { return m_topLevel.Get(); }

  // The element it runs, and its children.

  // Runs the context as another element while it lives, and as the one it
  // ran before once it goes, also when unwound: what is evaluated and
  // reported meanwhile is that element's. For an element that binds nothing
  // in the context (RunElement), and for a value read later at the element
  // it was selected at.
  class CRunAs {
  public:
    CRunAs(CContext& context, CStylesheetElement* element) : m_context(context), m_before(context.m_element.Get()) {
      context.Run(element);
    }
    ~CRunAs() { m_context.Run(m_before); }
    CRunAs(const CRunAs&) = delete;
    CRunAs& operator=(const CRunAs&) = delete;

  private:
    CContext& m_context;
    CStylesheetElement* m_before;  // the stylesheet outlives its runs
  };
  // Runs body(child) in the child this context keeps for the elements it
  // runs, made anew to run element (with a scope of the variable table of
  // its own when ownScope), ends the child's scope and returns what body
  // returns. Unwound, the child ends there, before this context.
  template <class Body>
  decltype(auto) RunInChild(CStylesheetElement* element, bool ownScope, Body&& body) {
    return RunKept<false>(m_kept.instruction, element, ownScope, body);
  }
  // The same for a template body, in a child with a variable table of its
  // own, made anew with its table when the table binds nothing any more: a
  // loop that instantiates a template for each of its nodes makes one
  // context and one table, not one of each per node.
  template <class Body>
  void RunInTemplateChild(CStylesheetElement* element, bool ownScope, Body&& body) {
    RunKept<true>(m_kept.body, element, ownScope, body);
  }
  // The two contexts of a built-in rule: the child running element (the
  // stylesheet), which binds nothing, and the child of that over the node's
  // children; and the child over a node list selected from the tree. Each
  // parent keeps the one it made last; its maker ends it.
  Core::XInterface<CContext> RuleChild(CStylesheetElement* element);
  Core::XInterface<CContext> ListChild(Xpath::CIterator* iterator);
  // This context no longer keeps the child (one whose maker is unwound).
  void ForgetRuleChild(CContext* child) {
    if (m_kept.rule.Get() == child) m_kept.rule = nullptr;
  }
  // The ended child in holder made anew to run element, or a new one put
  // there: a child kept apart from the ones this context keeps.
  CContext& ChildIn(Core::XInterface<CContext>& holder, CStylesheetElement* element, bool ownScope = true);
  // How many contexts this thread has made, for tests that check a walk
  // makes none per node.
  static int64_t MadeOnThisThread() { return s_made; }
  // Kept children looked at to learn whether a template's table is free.
  static int64_t KeptLinksSeenOnThisThread() { return s_keptLinksSeen; }

  // Evaluation.

  // A new XPath context of this context: the current node list, the local
  // variables visible now (a later binding does not reach it), the XSLT
  // function library, the namespaces of the current element, the run's data
  // set and XPath implementation.
  Core::XInterface<Xpath::CContext> GetXpathContext();
  // Hands back a context GetXpathContext made, once its evaluation is done:
  // when nothing made in it kept it, the next one is made from it rather
  // than anew. xpath is null afterwards.
  void GiveBackXpathContext(Core::XInterface<Xpath::CContext>& xpath);
  // XPath contexts made (not reused) on this thread.
  static int64_t XpathContextsMadeOnThisThread() { return s_xpathMade; }
  // An XPath error becomes fatal error 43.
  Core::XInterface<Xpath::CValue> Evaluate(const Xpath::CExpr* expr);
  // Evaluate in xpath, the XPath context of the evaluation before in this
  // context, or a new one when there was none or it no longer serves; the
  // caller gives it back after the last. Between the two nothing may bind.
  Core::XInterface<Xpath::CValue> EvaluateNext(const Xpath::CExpr* expr, Core::XInterface<Xpath::CContext>& xpath);
  // Evaluate, then EvaluateBoolean of the value; the value is dropped before
  // the XPath context goes back, so that the next evaluation reuses it.
  bool EvaluateTest(const Xpath::CExpr* expr);
  // Evaluate, then OutputValueAsText of the value, the same way.
  void OutputSelectedText(const Xpath::CExpr* expr, bool disableOutputEscaping);
  // An XPath error becomes fatal error 42.
  Core::String EvaluateAvt(const Xslt::CAvt* avt);
  // Conversions of a value already held; an XPath error becomes fatal error 44.
  Core::String EvaluateString(const Xpath::CValue& value);
  Xpath::CNumber EvaluateNumber(const Xpath::CValue& value);
  bool EvaluateBoolean(const Xpath::CValue& value);
  // Runs the content into a new result tree fragment.
  Core::XInterface<CResultTreeFragmentValue> EvaluateToResultTreeFragment(const CContentList& content);

  // Names, namespaces and URIs.

  // Splits at the first ':' and resolves the prefix at the current element;
  // with useDefault an unprefixed name takes the default namespace. An
  // undeclared prefix is fatal error 9.
  void ResolveQName(Core::StringView qualifiedName, Core::String& namespaceUri, Core::String& localName,
                    bool useDefault);
  // The same with the prefixes declared in namespaces: those in scope where
  // an expression was written (a pattern's predicates are written on their
  // template, not on the instruction that dispatched).
  void ResolveQName(Core::StringView qualifiedName, Core::String& namespaceUri, Core::String& localName,
                    bool useDefault, Xpath::CNamespaceDeclarationSet* namespaces);
  // Makes the reference absolute against the base URI of the base node, or
  // of the current element when baseNode is null. Failures are reported as
  // recoverable errors 17 and 18 and answer false.
  bool ResolveUri(Core::StringView reference, const Dom::XNode& baseNode, Core::String& result);

  // Output (TOutputEvents): forwarded to the output element stack; an event
  // the stack refuses is fatal error 50.
  // Writes a value at the current output position: a node set as copies of
  // its nodes, a fragment by replaying it, any other value as its text.
  void OutputValue(const Xpath::CValue& value);
  // The string value as text (nothing for the empty string).
  void OutputValueAsText(const Xpath::CValue& value, bool disableOutputEscaping = false);

  // Errors. Reports carry the current element and, when there is one, the
  // current node. Recoverable errors are reported with severity 1 and
  // processing goes on; fatal ones with severity 2 and then thrown.
  void ReportError(int32_t code, Core::StringView arg1 = {}, Core::StringView arg2 = {});
  [[noreturn]] void ThrowError(int32_t code, Core::StringView arg1 = {}, Core::StringView arg2 = {});
  // The text of an extension as error 55, without location, not thrown.
  void ReportExtensionWarning(Core::StringView text);
  void ReportExtensionError(Core::StringView text);

  // The view of this context given to extension code; an extension element
  // passes itself, an extension function null.
  Core::XInterface<Xslt::CExtensionContext> CreateExtensionContext(CExtensionInstruction* instruction);

private:
  friend class TOutputEvents<CContext, Core::CInterface>;
  friend class CDocumentLoader;
  template <class Call>
  void ForwardOutput(Call call);
  void BeginScope();
  void Run(CStylesheetElement* element) {
    if (m_element.Get() != element) m_element = element;
  }
  // Evaluate in xpath, made here unless given, and left with the caller.
  Core::XInterface<Xpath::CValue> EvaluateIn(const Xpath::CExpr* expr, Core::XInterface<Xpath::CContext>& xpath);
  // The conversions of a value held, in the XPath context it was evaluated in.
  bool ToBoolean(const Xpath::CValue& value, Xpath::CContext* xpath);
  Core::String ToString(const Xpath::CValue& value, Xpath::CContext* xpath);

  // The kept children (KeptChildren.cpp).

  // Takes the child kept in slot, made anew (ChildIn, TemplateChildIn), runs
  // body in it, ends its scope and keeps it in slot again. While it runs the
  // slot is empty: work this context runs meanwhile makes a child of its own.
  template <bool FreshTable, class Body>
  decltype(auto) RunKept(Core::XInterface<CContext>& slot, CStylesheetElement* element, bool ownScope, Body& body) {
    Core::XInterface<CContext> holder = std::move(slot);
    // The child is found in holder again after body: a recursion through
    // here keeps no register for it on each level's frame.
    CContext& child = FreshTable ? TemplateChildIn(holder, element, ownScope) : ChildIn(holder, element, ownScope);
    if constexpr (std::is_void_v<std::invoke_result_t<Body&, CContext&>>) {
      body(child);
      holder->EndScope();
      slot = std::move(holder);
    } else {
      auto result = body(child);
      holder->EndScope();
      slot = std::move(holder);
      return result;
    }
  }
  // ChildIn for a child with a variable table of its own, made anew with
  // the child when, popped to its start, it binds nothing and nothing else
  // holds it.
  CContext& TemplateChildIn(Core::XInterface<CContext>& holder, CStylesheetElement* element, bool ownScope);
  // RuleChild and ListChild: the child kept for a rule or a list, made anew
  // to run element over iterator, without a scope of its own.
  Core::XInterface<CContext> KeptRuleChild(CStylesheetElement* element, Xpath::CIterator* iterator);
  void Renew(CContext& parent, uint32_t flags, CStylesheetElement* element, Xpath::CIterator* iterator,
             bool shareVariables);
  // The uses of the variable table that this context and the ended children
  // it keeps (for its instructions, lists and rules, and theirs) hold: any
  // other holds it beside them; -1 when the budget of links runs out first.
  int32_t KeptTableUses() const;
  int32_t KeptUsesOf(const CVariableTable* table, int32_t& budget) const;
  bool KeepsChildren() const;
  // Lets go of the kept children of a context that goes.
  void ReleaseKept();

  uint32_t m_flags = 0;
  Core::XInterface<CTopLevelContext> m_topLevel;
  Core::XInterface<COutputElementStack> m_output;
  Core::XInterface<CStylesheetElement> m_element;
  Core::XInterface<Xpath::CIterator> m_iterator;
  Core::XInterface<CVariableTable> m_variables;
  Core::XInterface<CTemplate> m_template;
  // Documents loaded in this scope; made on the first load. The enclosing
  // scope is the nearest one an ancestor had when this context was made.
  Core::XInterface<CDocumentScope> m_documents;
  Core::XInterface<CDocumentScope> m_enclosingDocuments;
  // The ended children kept to be made anew, here rather than in a loop's
  // frame, which every level of a deep recursion repeats.
  struct CKeptChildren {
    Core::XInterface<CContext> instruction;
    Core::XInterface<CContext> body;
    Core::XInterface<CContext> rule;  // a built-in rule's or a node list's
  };
  CKeptChildren m_kept;
  static thread_local int64_t s_made;
  static thread_local int64_t s_keptLinksSeen;
  static thread_local int64_t s_xpathMade;
  bool m_bindingPending = false;
  Core::XInterface<CExpandedName> m_pendingName;
  Core::XInterface<Xpath::CValue> m_pendingValue;
};

// The output events are instantiated in Context.cpp.
extern template class TOutputEvents<CContext, Core::CInterface>;

} // namespace XsltPrivate
