// The ended children a context keeps to make anew rather than allocate.
#include <vector>

#include "xslt/run/context/Context.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/context/VariableTable.h"
#include "xslt/run/data/DocumentCache.h"
#include "xslt/run/output/OutputElementStack.h"
#include "xslt/stylesheet/Template.h"

namespace XsltPrivate {

namespace {

template <class T>
void Share(Core::XInterface<T>& to, const Core::XInterface<T>& from) {
  if (to.Get() != from.Get()) to = from;
}

// An ended child that only its holder holds; one still open ends with its
// holder, inner scope first.
bool KeepsAny(const Core::XInterface<CContext>& holder) {
  return holder && holder->GetUseCount() == 1 && !holder->IsScopeOpen();
}

} // namespace

void CContext::Renew(CContext& parent, uint32_t flags, CStylesheetElement* element, Xpath::CIterator* iterator,
                     bool shareVariables) {
  // As the constructor makes it; the ended scope left no pending binding.
  m_flags = (parent.m_flags & TextOnly) | flags;
  Share(m_output, parent.m_output);
  Run(element);
  if (m_iterator.Get() != iterator) m_iterator = iterator;
  if (shareVariables) Share(m_variables, parent.m_variables);
  Share(m_template, parent.m_template);
  m_documents = nullptr;
  Share(m_enclosingDocuments, parent.m_documents ? parent.m_documents : parent.m_enclosingDocuments);
  BeginScope();
}

CContext& CContext::ChildIn(Core::XInterface<CContext>& holder, CStylesheetElement* element, bool ownScope) {
  CContext* child = holder.Get();
  if (!child || child->GetUseCount() != 1 || child->IsScopeOpen()) {
    holder = new CContext(*this, element, false, ownScope);
    return *holder;
  }
  Share(child->m_topLevel, m_topLevel);
  child->Renew(*this, ownScope ? uint32_t(OwnVariableScope) : 0u, element, m_iterator.Get(), true);
  return *child;
}

CContext& CContext::TemplateChildIn(Core::XInterface<CContext>& holder, CStylesheetElement* element, bool ownScope) {
  CContext* child = holder.Get();
  if (!child || child->GetUseCount() != 1 || child->IsScopeOpen() || child->m_topLevel != m_topLevel ||
      child->m_variables->GetUseCount() != child->KeptTableUses() || !child->m_variables->IsEmpty()) {
    holder = new CContext(*this, element, true, ownScope);
    return *holder;
  }
  child->Renew(*this, (ownScope ? uint32_t(OwnVariableScope) : 0u) | FreshVariableTable, element, m_iterator.Get(),
               false);
  return *child;
}

int32_t CContext::KeptTableUses() const {
  // A built-in walk keeps a chain as deep as the tree it went down; past a
  // few links a new child is cheaper than counting the chain on every call.
  int32_t budget = 64;
  int32_t uses = KeptUsesOf(m_variables.Get(), budget);
  return uses < 0 ? -1 : 1 + uses;
}

int32_t CContext::KeptUsesOf(const CVariableTable* table, int32_t& budget) const {
  // A template child has a table of its own: what it keeps is not counted.
  int32_t uses = 0;
  for (const CContext* kept : {m_kept.instruction.Get(), m_kept.rule.Get()}) {
    if (!kept || kept->m_variables.Get() != table || kept->GetUseCount() != 1 || kept->IsScopeOpen()) continue;
    ++s_keptLinksSeen;
    if (--budget < 0) return -1;
    int32_t below = kept->KeptUsesOf(table, budget);
    if (below < 0) return -1;
    uses += 1 + below;
  }
  return uses;
}

Core::XInterface<CContext> CContext::RuleChild(CStylesheetElement* element) {
  return KeptRuleChild(element, m_iterator.Get());
}

Core::XInterface<CContext> CContext::ListChild(Xpath::CIterator* iterator) {
  return KeptRuleChild(m_element.Get(), iterator);
}

Core::XInterface<CContext> CContext::KeptRuleChild(CStylesheetElement* element, Xpath::CIterator* iterator) {
  CContext* child = m_kept.rule.Get();
  auto make = [&] {
    Core::XInterface<CContext> made(new CContext(*this, iterator));
    made->Run(element);
    return made;
  };
  // One still running stays where it is.
  if (child && child->IsScopeOpen()) return make();
  if (!child || child->GetUseCount() != 1 || child->m_topLevel != m_topLevel) {
    m_kept.rule = make();
    return m_kept.rule;
  }
  child->Renew(*this, 0, element, iterator, true);
  return m_kept.rule;
}

bool CContext::KeepsChildren() const {
  return KeepsAny(m_kept.body) || KeepsAny(m_kept.rule) || KeepsAny(m_kept.instruction);
}

void CContext::ReleaseKept() {
  // Ended children kept for reuse keep theirs: a chain as deep as the
  // deepest recursion the run reached. It is let go link by link, not by
  // nested destructors.
  auto deep = [](const Core::XInterface<CContext>& holder) { return KeepsAny(holder) && holder->KeepsChildren(); };
  if (!deep(m_kept.body) && !deep(m_kept.rule) && !deep(m_kept.instruction)) return;
  std::vector<Core::XInterface<CContext>> work;
  auto take = [&](Core::XInterface<CContext>& holder) {
    if (KeepsAny(holder)) work.push_back(std::move(holder));
  };
  take(m_kept.body);
  take(m_kept.rule);
  take(m_kept.instruction);
  while (!work.empty()) {
    Core::XInterface<CContext> kept = std::move(work.back());
    work.pop_back();
    take(kept->m_kept.body);
    take(kept->m_kept.rule);
    take(kept->m_kept.instruction);
  }
}

thread_local int64_t CContext::s_made = 0;
thread_local int64_t CContext::s_keptLinksSeen = 0;

} // namespace XsltPrivate
