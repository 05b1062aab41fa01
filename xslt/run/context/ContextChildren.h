#pragma once
// The children of a run-time context that run its instructions, template
// bodies, built-in rules and node lists. A context keeps the ended child it
// made last of each kind and makes it anew when nothing else holds it (no
// value or extension kept it): a loop that does the same work for each of
// its nodes makes its contexts once, not once per node.
#include <cstdint>
#include <utility>

#include "core/Interface.h"
#include "xslt/run/context/Context.h"

namespace XsltPrivate {

class CContextChildren {
public:
  // A child running element without a fresh variable table, in holder: the
  // ended child that holder has is made anew, otherwise a new child.
  static CContext& ChildFor(Core::XInterface<CContext>& holder, CContext& parent, CStylesheetElement* element,
                            bool ownScope = true);
  // An open context runs element from here on, for work that binds nothing
  // and ends with the context's scope: it needs no child of its own.
  static void MoveTo(CContext& context, CStylesheetElement* element) {
    if (context.m_element.Get() != element) context.m_element = element;
  }
  // Runs the context as the element it runs now again when it goes, also
  // when an exception unwinds it.
  class CMoveBack {
  public:
    explicit CMoveBack(CContext& context) : m_context(context), m_element(context.m_element.Get()) {}
    ~CMoveBack() { MoveTo(m_context, m_element); }
    CMoveBack(const CMoveBack&) = delete;
    CMoveBack& operator=(const CMoveBack&) = delete;

  private:
    CContext& m_context;
    CStylesheetElement* m_element;
  };
  // A child running a template body (a fresh variable table). The parent
  // keeps the child it made last, and makes it anew, with its table, when
  // its scope has ended and nothing else holds it: a loop that instantiates
  // a template for each of its nodes makes one context and one table, not
  // one of each per node.
  static Core::XInterface<CContext> TemplateChildFor(CContext& parent, CStylesheetElement* element,
                                                     bool ownScope = true);
  // Runs body(child) in a template child of parent and ends the child's
  // scope; unwound, the child ends here, before its parent, as one not kept
  // does.
  template <class Body>
  static void RunInTemplateChild(CContext& parent, CStylesheetElement* element, bool ownScope, Body body) {
    Core::XInterface<CContext> child = TemplateChildFor(parent, element, ownScope);
    try {
      body(*child);
    } catch (...) {
      if (parent.m_childHolder.Get() == child.Get()) parent.m_childHolder = nullptr;
      throw;
    }
    child->EndScope();
  }
  // The two contexts of a built-in rule: the child running element (the
  // stylesheet), which binds nothing, and the child of that over the node's
  // children. Each parent keeps the one it made last.
  static Core::XInterface<CContext> RuleChildFor(CContext& parent, CStylesheetElement* element);
  static Core::XInterface<CContext> ListChildFor(CContext& parent, Xpath::CIterator* iterator);
  // The parent no longer keeps the child (one whose maker is unwound).
  static void ForgetRuleChild(CContext& parent, CContext* child) {
    if (parent.m_ruleHolder.Get() == child) parent.m_ruleHolder = nullptr;
  }
  // The child for the instructions of a content list run in context, kept
  // from the list before: taken while a list runs (a list run inside it in
  // the same context makes its own), given back when it is done.
  static Core::XInterface<CContext> TakeInstructionChild(CContext& context) {
    return std::move(context.m_instructionHolder);
  }
  static void KeepInstructionChild(CContext& context, Core::XInterface<CContext>&& child) {
    context.m_instructionHolder = std::move(child);
  }

  // How many contexts this thread has made, for tests that check a walk
  // makes none per node.
  static int64_t MadeOnThisThread() { return s_made; }
  // Kept children looked at to learn whether a template's table is free.
  static int64_t KeptLinksSeenOnThisThread() { return s_keptLinksSeen; }

private:
  friend class CContext;
  // Makes the ended child over parent again, as the constructors make a
  // child; a template child keeps its own variable table.
  static void Renew(CContext& child, CContext& parent, uint32_t flags, CStylesheetElement* element,
                    Xpath::CIterator* iterator, bool shareVariables);
  // Makes an ended child kept in holder anew for parent, or a new one (kept
  // in holder unless the kept one still runs) through make.
  template <class Make>
  static Core::XInterface<CContext> Reuse(Core::XInterface<CContext>& holder, CContext& parent, uint32_t flags,
                                          CStylesheetElement* element, Xpath::CIterator* iterator, Make make);
  // The uses of the variable table that context and the ended children it
  // keeps (for its instructions, lists and rules, and theirs) hold: any
  // other holds it beside them.
  static int32_t KeptTableUses(const CContext& context);
  // -1 when the budget of links runs out first.
  static int32_t KeptUsesOf(const CContext& context, const CVariableTable* table, int32_t& budget);
  static bool KeepsChildren(const CContext& context);
  // Lets go of the kept children of a context that goes.
  static void ReleaseKept(CContext& context);

  static thread_local int64_t s_made;
  static thread_local int64_t s_keptLinksSeen;
};

} // namespace XsltPrivate
