#include "xpath/PrimaryExpr.h"

#include <new>

#include "xpath/Context.h"
#include "xpath/CoreFunctionTable.h"
#include "xpath/Function.h"
#include "xpath/NodeTest.h"
#include "xpath/Value.h"
#include "xpath/XpathException.h"

namespace XpathPrivate {

using Core::XInterface;
using Xpath::CContext;
using Xpath::CValue;
using Xpath::CXpathException;

namespace {

// The namespace URI of a prefixed name; no default namespace applies.
Core::String NamespaceOf(CContext* context, const Core::String& prefix) {
  if (prefix.empty()) return {};
  return ResolvePrefix(context, prefix);
}

} // namespace

// A chain of globals, each computed from the next, nests this evaluation
// once per link: the common unprefixed name keeps no string and no
// exception on the frame.
XInterface<CValue> CVariableReferenceExpr::Evaluate(CContext* context) const {
  if (!m_prefix.empty()) return EvaluatePrefixed(context);
  Xpath::CVariableBindingSet* variables = context->GetVariableBindingSet();
  XInterface<CValue> value = variables ? variables->GetValue({}, m_localName) : nullptr;
  if (!value) ThrowNotBound({});
  return value;
}

XInterface<CValue> CVariableReferenceExpr::EvaluatePrefixed(CContext* context) const {
  Core::String uri = NamespaceOf(context, m_prefix);
  Xpath::CVariableBindingSet* variables = context->GetVariableBindingSet();
  XInterface<CValue> value = variables ? variables->GetValue(uri, m_localName) : nullptr;
  if (!value) ThrowNotBound(uri);
  return value;
}

void CVariableReferenceExpr::ThrowNotBound(Core::StringView uri) const {
  throw CXpathException(CXpathException::VariableNotBound, m_prefix, m_localName, Core::String(uri));
}

CLiteralExpr::CLiteralExpr(Core::String text) : Xpath::CExpr(Kind), m_text(std::move(text)), m_value(new Xpath::CStringValue(m_text)) {}

XInterface<CValue> CLiteralExpr::Evaluate(CContext*) const { return m_value; }

CNumberExpr::CNumberExpr(Xpath::CNumber value) : Xpath::CExpr(Kind), m_number(value), m_value(new Xpath::CNumberValue(value)) {}

XInterface<CValue> CNumberExpr::Evaluate(CContext*) const { return m_value; }

CFunctionCallExpr::CFunctionCallExpr(Core::String prefix, Core::String localName)
    : Xpath::CExpr(Kind), m_prefix(std::move(prefix)), m_localName(std::move(localName)) {
  if (m_prefix.empty()) m_core = FindCoreFunction(m_localName);
}

CFunctionCallExpr::~CFunctionCallExpr() {
  while (!m_arguments.empty()) {
    ReleaseExpr(m_arguments.back());
    m_arguments.pop_back();
  }
}

namespace {

// Argument lists of ended calls, emptied, their room kept: a call takes one
// for its arguments and gives it back, so that calls take no memory.
thread_local std::vector<Xpath::CArgumentList> t_spareArguments;

class CArguments {
public:
  CArguments() {
    if (t_spareArguments.empty()) return;
    list = std::move(t_spareArguments.back());
    t_spareArguments.pop_back();
  }
  ~CArguments() {
    list.clear();
    // Keeping the room is only a saving: a list that cannot be kept is freed.
    try {
      t_spareArguments.push_back(std::move(list));
    } catch (const std::bad_alloc&) {
    }
  }
  CArguments(const CArguments&) = delete;
  CArguments& operator=(const CArguments&) = delete;

  Xpath::CArgumentList list;
};

} // namespace

// A core call of up to three arguments, most calls, holds their values on
// its frame, in the room a list of them would take there.
XInterface<CValue> CFunctionCallExpr::Evaluate(CContext* context) const {
  Xpath::CFunctionLibrary* library = context->GetFunctionLibrary();
  size_t count = m_arguments.size();
  if (m_core && count <= 3 && (!library || library->AnswersCoreNames())) {
    XInterface<CValue> values[3];
    for (size_t i = 0; i < count; ++i) values[i] = m_sites[i].Evaluate(m_arguments[i].Get(), context);
    return m_core->Call(context, {values, count});
  }
  return EvaluateInList(context);
}

XInterface<CValue> CFunctionCallExpr::EvaluateInList(CContext* context) const {
  Xpath::CFunctionLibrary* library = context->GetFunctionLibrary();
  CArguments arguments;
  if (m_core && (!library || library->AnswersCoreNames())) {
    EvaluateArguments(context, arguments.list);
    return m_core->Call(context, arguments.list);
  }
  XInterface<Xpath::CFunction> function = LibraryFunction(context, library);
  EvaluateArguments(context, arguments.list);
  return function->Evaluate(context, arguments.list);
}

XInterface<Xpath::CFunction> CFunctionCallExpr::LibraryFunction(CContext* context,
                                                               Xpath::CFunctionLibrary* library) const {
  Core::String uri = NamespaceOf(context, m_prefix);
  XInterface<Xpath::CFunction> function;
  if (library) function = library->GetFunction(uri, m_localName);
  if (!function) throw CXpathException(CXpathException::FunctionNotFound, m_prefix, m_localName, uri);
  return function;
}

XInterface<CValue> CFunctionCallExpr::Call(CContext* context, const Xpath::CArgumentList& arguments) const {
  Xpath::CFunctionLibrary* library = context->GetFunctionLibrary();
  if (m_core && (!library || library->AnswersCoreNames())) return m_core->Call(context, arguments);
  return LibraryFunction(context, library)->Evaluate(context, arguments);
}

void CFunctionCallExpr::EvaluateArguments(CContext* context, Xpath::CArgumentList& arguments) const {
  for (size_t i = 0; i < m_arguments.size(); ++i) arguments.push_back(m_sites[i].Evaluate(m_arguments[i].Get(), context));
}

} // namespace XpathPrivate
