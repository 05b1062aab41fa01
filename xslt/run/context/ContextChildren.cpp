// The run-time context's making: the root, its children, and the ended
// children a context keeps to make anew rather than allocate.
#include "xslt/run/context/ContextChildren.h"

#include <vector>

#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/context/VariableTable.h"
#include "xslt/run/data/DocumentCache.h"
#include "xslt/run/functions/XsltFunctionLibrary.h"
#include "xslt/run/output/OutputElementStack.h"
#include "xslt/stylesheet/Stylesheet.h"
#include "xslt/stylesheet/StylesheetElement.h"
#include "xslt/stylesheet/Template.h"

namespace XsltPrivate {

// ---- construction and scope -------------------------------------------

CContext::CContext(CTopLevelContext* topLevel, COutputElementStack* output)
    : m_flags(FreshVariableTable | OwnVariableScope),
      m_topLevel(topLevel),
      m_output(output),
      m_element(topLevel->GetStylesheet()),
      m_variables(new CVariableTable(topLevel->GetTopLevelVariableTable())) {
  ++CContextChildren::s_made;
  BeginScope();
}

CContext::CContext(CContext& parent, CStylesheetElement* element, bool freshVariableTable, bool ownScope)
    : m_flags((parent.m_flags & TextOnly) | (ownScope ? uint32_t(OwnVariableScope) : 0u) |
              (freshVariableTable ? uint32_t(FreshVariableTable) : 0u)),
      m_topLevel(parent.m_topLevel),
      m_output(parent.m_output),
      m_element(element),
      m_iterator(parent.m_iterator),
      m_variables(freshVariableTable ? new CVariableTable(parent.m_topLevel->GetTopLevelVariableTable())
                                     : parent.m_variables.Get()),
      m_template(parent.m_template),
      m_enclosingDocuments(parent.m_documents ? parent.m_documents : parent.m_enclosingDocuments) {
  ++CContextChildren::s_made;
  BeginScope();
}

CContext::CContext(CContext& parent, Xpath::CIterator* iterator)
    : m_flags(parent.m_flags & TextOnly),
      m_topLevel(parent.m_topLevel),
      m_output(parent.m_output),
      m_element(parent.m_element),
      m_iterator(iterator),
      m_variables(parent.m_variables),
      m_template(parent.m_template),
      m_enclosingDocuments(parent.m_documents ? parent.m_documents : parent.m_enclosingDocuments) {
  ++CContextChildren::s_made;
  BeginScope();
}

CContext::CContext(CContext& parent, COutputElementStack* output)
    : m_flags(parent.m_flags & TextOnly),
      m_topLevel(parent.m_topLevel),
      m_output(output),
      m_element(parent.m_element),
      m_iterator(parent.m_iterator),
      m_variables(parent.m_variables),
      m_template(parent.m_template),
      m_enclosingDocuments(parent.m_documents ? parent.m_documents : parent.m_enclosingDocuments) {
  ++CContextChildren::s_made;
  BeginScope();
}

namespace {

template <class T>
void Share(Core::XInterface<T>& to, const Core::XInterface<T>& from) {
  if (to.Get() != from.Get()) to = from;
}

} // namespace

void CContextChildren::Renew(CContext& child, CContext& parent, uint32_t flags, CStylesheetElement* element,
                             Xpath::CIterator* iterator, bool shareVariables) {
  // As the constructor makes it.
  child.m_flags = (parent.m_flags & CContext::TextOnly) | flags;
  Share(child.m_output, parent.m_output);
  if (child.m_element.Get() != element) child.m_element = element;
  if (child.m_iterator.Get() != iterator) child.m_iterator = iterator;
  if (shareVariables) Share(child.m_variables, parent.m_variables);
  Share(child.m_template, parent.m_template);
  child.m_documents = nullptr;
  Share(child.m_enclosingDocuments, parent.m_documents ? parent.m_documents : parent.m_enclosingDocuments);
  child.BeginScope();
}

CContext& CContextChildren::ChildFor(Core::XInterface<CContext>& holder, CContext& parent, CStylesheetElement* element,
                                     bool ownScope) {
  CContext* child = holder.Get();
  if (!child || child->GetUseCount() != 1 || child->IsScopeOpen()) {
    holder = new CContext(parent, element, false, ownScope);
    return *holder;
  }
  // The ended scope left no pending binding.
  Share(child->m_topLevel, parent.m_topLevel);
  Renew(*child, parent, ownScope ? uint32_t(CContext::OwnVariableScope) : 0u, element, parent.m_iterator.Get(), true);
  return *child;
}

Core::XInterface<CContext> CContextChildren::TemplateChildFor(CContext& parent, CStylesheetElement* element,
                                                              bool ownScope) {
  Core::XInterface<CContext>& holder = parent.m_childHolder;
  CContext* child = holder.Get();
  // One still running stays where it is.
  if (child && child->IsScopeOpen()) return new CContext(parent, element, true, ownScope);
  if (!child || child->GetUseCount() != 1 || child->m_topLevel != parent.m_topLevel ||
      child->m_variables->GetUseCount() != KeptTableUses(*child) || !child->m_variables->IsEmpty()) {
    holder = new CContext(parent, element, true, ownScope);
    return holder;
  }
  // The ended scope left no pending binding, and the table, popped to its
  // start, binds nothing.
  Renew(*child, parent, (ownScope ? uint32_t(CContext::OwnVariableScope) : 0u) | CContext::FreshVariableTable, element,
        parent.m_iterator.Get(), false);
  return holder;
}

int32_t CContextChildren::KeptTableUses(const CContext& context) {
  // A built-in walk keeps a chain as deep as the tree it went down; past a
  // few links a new child is cheaper than counting the chain on every call.
  int32_t budget = 64;
  int32_t uses = KeptUsesOf(context, context.m_variables.Get(), budget);
  return uses < 0 ? -1 : 1 + uses;
}

int32_t CContextChildren::KeptUsesOf(const CContext& context, const CVariableTable* table, int32_t& budget) {
  // A template child has a table of its own: what it keeps is not counted.
  int32_t uses = 0;
  for (const CContext* kept : {context.m_instructionHolder.Get(), context.m_ruleHolder.Get()}) {
    if (!kept || kept->m_variables.Get() != table || kept->GetUseCount() != 1 || kept->IsScopeOpen()) continue;
    ++s_keptLinksSeen;
    if (--budget < 0) return -1;
    int32_t below = KeptUsesOf(*kept, table, budget);
    if (below < 0) return -1;
    uses += 1 + below;
  }
  return uses;
}

template <class Make>
Core::XInterface<CContext> CContextChildren::Reuse(Core::XInterface<CContext>& holder, CContext& parent, uint32_t flags,
                                                   CStylesheetElement* element, Xpath::CIterator* iterator, Make make) {
  CContext* child = holder.Get();
  // One still running stays where it is.
  if (child && child->IsScopeOpen()) return make();
  if (!child || child->GetUseCount() != 1 || child->m_topLevel != parent.m_topLevel) {
    holder = make();
    return holder;
  }
  // The ended scope left no pending binding.
  Renew(*child, parent, flags, element, iterator, true);
  return holder;
}

Core::XInterface<CContext> CContextChildren::RuleChildFor(CContext& parent, CStylesheetElement* element) {
  return Reuse(parent.m_ruleHolder, parent, 0, element, parent.m_iterator.Get(),
               [&] { return Core::XInterface<CContext>(new CContext(parent, element, false, false)); });
}

Core::XInterface<CContext> CContextChildren::ListChildFor(CContext& parent, Xpath::CIterator* iterator) {
  return Reuse(parent.m_ruleHolder, parent, 0, parent.m_element.Get(), iterator,
               [&] { return Core::XInterface<CContext>(new CContext(parent, iterator)); });
}

CContext::~CContext() {
  if (IsScopeOpen()) {
    // The maker was unwound by an exception; that exception is the one that
    // counts, so nothing is thrown from here.
    try {
      EndScope();
    } catch (...) {
    }
  }
  CContextChildren::ReleaseKept(*this);
}

namespace {

// An ended child that only its holder holds; one still open ends with its
// holder, inner scope first.
bool KeepsAny(const Core::XInterface<CContext>& holder) {
  return holder && holder->GetUseCount() == 1 && !holder->IsScopeOpen();
}

} // namespace

bool CContextChildren::KeepsChildren(const CContext& context) {
  return KeepsAny(context.m_childHolder) || KeepsAny(context.m_ruleHolder) || KeepsAny(context.m_instructionHolder);
}

void CContextChildren::ReleaseKept(CContext& context) {
  // Ended children kept for reuse keep theirs: a chain as deep as the
  // deepest recursion the run reached. It is let go link by link, not by
  // nested destructors.
  auto deep = [](const Core::XInterface<CContext>& holder) {
    return KeepsAny(holder) && KeepsChildren(*holder);
  };
  if (!deep(context.m_childHolder) && !deep(context.m_ruleHolder) && !deep(context.m_instructionHolder)) return;
  std::vector<Core::XInterface<CContext>> work;
  auto take = [&](Core::XInterface<CContext>& holder) {
    if (KeepsAny(holder)) work.push_back(std::move(holder));
  };
  take(context.m_childHolder);
  take(context.m_ruleHolder);
  take(context.m_instructionHolder);
  while (!work.empty()) {
    Core::XInterface<CContext> kept = std::move(work.back());
    work.pop_back();
    take(kept->m_childHolder);
    take(kept->m_ruleHolder);
    take(kept->m_instructionHolder);
  }
}

thread_local int64_t CContextChildren::s_made = 0;
thread_local int64_t CContextChildren::s_keptLinksSeen = 0;
thread_local int64_t CContext::s_xpathMade = 0;

void CContext::BeginScope() {
  m_bindingPending = false;
  if (m_flags & OwnVariableScope) m_variables->PushScope();
  m_topLevel->OpenPackageScope((m_flags & FreshVariableTable) != 0);
  m_flags |= ScopeOpen;
}

} // namespace XsltPrivate
