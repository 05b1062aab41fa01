/*
 * Holds a program's top-level elements and its function definitions, and runs the elements in
 * order. A function definition caches facts derived from its fixed body and parameters on first
 * use: the sole return statement and the name-to-argument bindings. A definition may also keep a
 * bounded pool of spare activation objects.
 */
#include "script/engine/Program.h"

#include <iterator>

#include <unordered_map>

#include "core/KeyedHash.h"
#include "script/engine/GlobalObjectBase.h"
#include "script/engine/ScriptExceptions.h"
#include "script/engine/Statements.h"

namespace EcmaScript {

// Each definition takes a new serial, one above the last one issued.
CFunctionDefinition::CFunctionDefinition(const CPropertyName& name) : m_name(name), m_serial(++s_lastSerial) {}
CFunctionDefinition::~CFunctionDefinition() = default;

void CFunctionDefinition::TrimSpareActivations() const {
  m_spareExcess = false;
  // The flag is cleared even when nothing is trimmed.
  if (m_spareActivations.size() <= kMostSpareActivations) return;
  // Taken out first: freeing them may run code that parks or unparks.
  std::vector<XObject> extra(std::make_move_iterator(m_spareActivations.begin() + kMostSpareActivations),
                             std::make_move_iterator(m_spareActivations.end()));
  // The surplus leaves the pool before `extra` is destroyed at the end of the function, so any
  // code run by that destruction sees a pool already cut to size.
  m_spareActivations.resize(kMostSpareActivations);
}

void CFunctionDefinition::FindSoleReturn() const {
  m_soleReturnKnown = true;
  // Only a body consisting of exactly one return statement with an expression qualifies; otherwise
  // m_soleReturn stays unset, although the result is marked known.
  if (m_body.GetSize() != 1) return;
  auto* statement = dynamic_cast<EcmaScriptPrivate::CReturnStatement*>(m_body.GetAt(0));
  if (statement && statement->GetExpression()) m_soleReturn = statement;
}

// Parameters come first, in order. A repeated parameter name keeps its first slot but takes the
// later index, so for f(a, a) the binding a reads argument 1. A variable sharing a parameter's
// name adds nothing, and any binding named arguments marks the bindings as not plain.
const std::vector<CFunctionDefinition::CBinding>& CFunctionDefinition::MakeBindings() const {
  std::unordered_map<Core::String, size_t, Core::CKeyedStringHash, std::equal_to<>> index;
  bool plain = true;
  auto add = [&](const CPropertyName& name, int32_t argument, bool replace) {
    Core::String text = name.GetText();
    if (text == u"arguments") plain = false;
    auto [at, added] = index.emplace(std::move(text), m_bindings.size());
    if (added) m_bindings.push_back({name, argument});
    else if (replace) m_bindings[at->second].argument = argument;
  };
  for (int32_t i = 0; i < m_parameters.GetSize(); ++i) add(m_parameters[i], i, true);
  for (const CPropertyName& name : m_variables) add(name, -1, false);
  m_plainBindings = plain;
  m_bound = true;
  return m_bindings;
}

XObject CFunctionDefinition::CreateFunctionObject(CExecutionContext& context) {
  return context.GetGlobalObject()->CreateScriptFunction(this);
}

Core::String CFunctionDefinition::GetSourceText() const {
  Core::String text = u"function ";
  m_name.AppendText(text);
  text += u'(';
  for (int32_t i = 0; i < m_parameters.GetSize(); ++i) {
    if (i > 0) text += u", ";
    m_parameters[i].AppendText(text);
  }
  text += u") { ";
  if (!m_body.IsEmpty()) {
    m_body.PrintTo(text);
    text += u' ';
  }
  text += u'}';
  return text;
}

CCompletion CProgramElement::Execute(CExecutionContext& context) {
  if (!m_statement) return {};
  return EcmaScriptPrivate::CStatementList::ExecuteStatement(context, m_statement.Get());
}

void CProgram::AddStatement(EcmaScriptPrivate::CStatement* statement) {
  m_elements.Append(Core::XInterface<CProgramElement>(new CProgramElement(statement)));
}

void CProgram::AddFunction(CFunctionDefinition* definition) {
  definition->SetProgramName(m_name);
  m_functions.Append(XFunctionDefinition(definition));
  m_elements.Append(Core::XInterface<CProgramElement>(new CProgramElement(definition)));
}

CCompletion CProgram::Execute(CExecutionContext& context) {
  CCompletion current;
  try {
    for (int32_t i = 0; i < m_elements.GetSize(); ++i) {
      CCompletion next = m_elements[i]->Execute(context);
      // The first element's completion is always kept, and later ones replace it only when they
      // carry a value, so a trailing valueless statement keeps the earlier value.
      if (i == 0 || next.value) current = std::move(next);
    }
  } catch (CEcmaScriptException& failure) {
    // Only an exception that has no program name yet gets this one, so a name set by nested code
    // is left alone.
    if (failure.GetProgramName().empty()) failure.SetProgramName(m_name);
    throw;
  }
  return current;
}

} // namespace EcmaScript
