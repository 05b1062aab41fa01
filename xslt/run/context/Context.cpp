/*
 * Makes and ends the scopes of contexts, commits pending variable bindings, resolves names and
 * URIs, forwards output and reports errors. Each constructor copies what a child shares from its
 * parent and keeps only the parent's TextOnly flag. It then takes the nearest document scope as
 * the enclosing one, and BeginScope opens the new scope. EndScope undoes those steps in reverse
 * order, then commits the binding left pending. Output passes through ForwardOutput, which turns
 * an output stack exception into a thrown XSLT error, and coded errors get their location from
 * MakeError.
 */
#include "xslt/run/context/Context.h"

#include <exception>

#include "core/Uri.h"
#include "xml/tree/QName.h"
#include "xml/writer/OutputOptions.h"
#include "xml/xslt/LocationHandler.h"
#include "xslt/base/ErrorHandler.h"
#include "xslt/base/ExtensionHandler.h"
#include "xslt/base/OutputException.h"
#include "xslt/base/XsltException.h"
#include "xslt/base/XsltImplementation.h"
#include "xslt/run/context/ContextReporter.h"
#include "xslt/run/context/KeptNodeSet.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/context/TopLevelTables.h"
#include "xslt/run/context/VariableTable.h"
#include "xslt/run/data/DocumentCache.h"
#include "xslt/run/output/OutputElementStack.h"
#include "xslt/run/output/OutputEventsImpl.h"
#include "xslt/run/output/ResultTreeFragment.h"
#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/Instruction.h"
#include "xslt/stylesheet/NamespaceMap.h"
#include "xslt/stylesheet/Stylesheet.h"
#include "xslt/stylesheet/StylesheetElement.h"
#include "xslt/stylesheet/Template.h"
#include "xslt/stylesheet/instructions/CopyInstructions.h"

namespace XsltPrivate {

using Xslt::CXsltException;

// ---- construction and scope -------------------------------------------

CContext::CContext(CTopLevelContext* topLevel, COutputElementStack* output)
    : m_flags(FreshVariableTable | OwnVariableScope),
      m_topLevel(topLevel),
      m_output(output),
      m_element(topLevel->GetStylesheet()),
      m_variables(new CVariableTable(topLevel->GetTopLevelVariableTable())) {
  ++s_made;
  // BeginScope uses m_variables and m_topLevel, which the initializer list has already set; the
  // root has OwnVariableScope, so it pushes a scope of its fresh table.
  BeginScope();
}

// ScopeOpen and the document flags belong to each scope alone and are not inherited. With a fresh
// table, the child sees the run's globals but none of the parent's locals.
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
  ++s_made;
  BeginScope();
}

// A node-list child shares the table without OwnVariableScope, so a binding pending in it at
// EndScope lands in the parent's current variable scope.
CContext::CContext(CContext& parent, Xpath::CIterator* iterator)
    : m_flags(parent.m_flags & TextOnly),
      m_topLevel(parent.m_topLevel),
      m_output(parent.m_output),
      m_element(parent.m_element),
      m_iterator(iterator),
      m_variables(parent.m_variables),
      m_template(parent.m_template),
      m_enclosingDocuments(parent.m_documents ? parent.m_documents : parent.m_enclosingDocuments) {
  ++s_made;
  BeginScope();
}

// Shares everything like the iterator child except the output stack. The enclosing document scope
// is the parent's own when it has loaded any, otherwise the one the parent inherited.
CContext::CContext(CContext& parent, COutputElementStack* output)
    : m_flags(parent.m_flags & TextOnly),
      m_topLevel(parent.m_topLevel),
      m_output(output),
      m_element(parent.m_element),
      m_iterator(parent.m_iterator),
      m_variables(parent.m_variables),
      m_template(parent.m_template),
      m_enclosingDocuments(parent.m_documents ? parent.m_documents : parent.m_enclosingDocuments) {
  ++s_made;
  BeginScope();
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
  // The kept children are let go whether or not the scope was still open.
  ReleaseKept();
}

void CContext::BeginScope() {
  // Each scope starts with nothing pending, so EndScope commits only what was set while this scope
  // was open.
  m_bindingPending = false;
  if (m_flags & OwnVariableScope) m_variables->PushScope();
  // Opened after the variable scope and closed before it in EndScope, so the two nest.
  m_topLevel->OpenPackageScope((m_flags & FreshVariableTable) != 0);
  m_flags |= ScopeOpen;
}


void CContext::EndScope() {
  if (!IsScopeOpen()) return;
  // A rule's or a list's child kept for reuse that still runs (its maker
  // was unwound) is inner to this scope: it ends first.
  if (m_kept.rule && m_kept.rule->IsScopeOpen()) m_kept.rule = nullptr;
  // Cleared before any step runs, so a step that throws still leaves the scope ended and neither a
  // second call nor the destructor repeats the steps.
  m_flags &= ~ScopeOpen;
  // Every step runs whatever an earlier one threw; the first failure is
  // thrown at the end.
  std::exception_ptr failure;
  try {
    m_topLevel->ClosePackageScope();
  } catch (...) {
    failure = std::current_exception();
  }
  // The document scope exists only once something was loaded here; the two flags say whether its
  // documents pass to the enclosing scope or stay for the run.
  if (m_documents) m_documents->End((m_flags & DocumentsForEnclosingScope) != 0, (m_flags & DocumentsForRun) != 0);
  // Popped before the pending binding is committed, so the binding goes to the enclosing scope
  // rather than the one being dropped. Without OwnVariableScope, nothing is popped and the binding
  // goes to the table's current scope.
  if (m_flags & OwnVariableScope) m_variables->PopScope();
  if (m_bindingPending) {
    m_bindingPending = false;
    // The name and value are moved out of the members, so the ended context holds neither, whether
    // or not Bind succeeds.
    Core::XInterface<Xpath::CValue> value = std::move(m_pendingValue);
    m_pendingValue = nullptr;
    Core::XInterface<CExpandedName> name = std::move(m_pendingName);
    m_pendingName = nullptr;
    // A duplicate is raised only when no earlier step failed, so the first failure is the one
    // rethrown. ThrowError reports the error as fatal before throwing, and the catch keeps it.
    if (!m_variables->Bind(name.Get(), value.Get()) && !failure) {
      try {
        ThrowError(CXsltException::DuplicateVariableName, name->NamespaceUri(), name->LocalName());
      } catch (...) {
        failure = std::current_exception();
      }
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void CContext::SetPendingVariable(Core::StringView namespaceUri, Core::StringView localName, Xpath::CValue* value) {
  // The pending binding holds this new expanded name until EndScope commits it.
  Core::XInterface<CExpandedName> name(new CExpandedName(Core::String(namespaceUri), Core::String(localName)));
  SetPendingVariable(name.Get(), value);
}

void CContext::SetPendingVariable(CExpandedName* name, Xpath::CValue* value) {
  m_bindingPending = true;
  m_pendingName = name;
  // Kept as it is walked: a value used many times is worked out once.
  m_pendingValue = KeepNodeSetValue(value, this, name->NamespaceUri(), name->LocalName());
}

bool CContext::BindVariable(CExpandedName* name, Xpath::CValue* value) { return m_variables->Bind(name, value); }

// ---- accessors ----------------------------------------------------------

Dom::XNode CContext::GetCurrentNode() const { return m_iterator ? m_iterator->GetNode() : Dom::XNode(); }

Xpath::CNodeSet* CContext::GetCurrentNodeList() const { return m_iterator ? m_iterator->GetNodeSet() : nullptr; }


void CContext::SetCurrentTemplateRule(CTemplate* rule) { m_template = rule; }

// ---- names, namespaces and URIs -------------------------------------------

void CContext::ResolveQName(Core::StringView qualifiedName, Core::String& namespaceUri, Core::String& localName,
                            bool useDefault) {
  ResolveQName(qualifiedName, namespaceUri, localName, useDefault, GetNamespaceDeclarations());
}

void CContext::ResolveQName(Core::StringView qualifiedName, Core::String& namespaceUri, Core::String& localName,
                            bool useDefault, Xpath::CNamespaceDeclarationSet* namespaces) {
  Dom::CQNameParts parts = Dom::SplitQName(qualifiedName);
  Core::String prefix(parts.prefix);
  localName.assign(parts.localName);
  namespaceUri.clear();
  // Without useDefault, an unprefixed name stays in no namespace. With it, the empty prefix is
  // looked up, so "item" takes a declared default namespace.
  if (prefix.empty() && !useDefault) return;
  // The map keeps the default namespace under the empty prefix.
  if (namespaces && namespaces->GetNamespaceUri(prefix, namespaceUri)) return;
  // The result is cleared again after a failed lookup. An unprefixed name without a default
  // declared stays in no namespace, while an undeclared prefix is fatal.
  namespaceUri.clear();
  if (prefix.empty()) return;
  ThrowError(CXsltException::UndefinedPrefix, prefix);
}

bool CContext::ResolveUri(Core::StringView reference, const Dom::XNode& baseNode, Core::String& result) {
  // A reference that does not parse is reported and answers false before any base is looked for.
  Uri::CUri parsed;
  try {
    parsed.Parse(reference);
  } catch (const Core::IException& error) {
    ReportError(CXsltException::InvalidUriSyntax, reference, error.GetMessage());
    return false;
  }
  // An absolute reference needs no base and is returned as written.
  if (parsed.IsAbsolute()) {
    result = reference;
    return true;
  }
  // The base comes from the base node when one is given, otherwise from the current stylesheet
  // element. Without a location handler, or a base it knows, nothing can be resolved.
  Dom::CNodeIdentity where = baseNode ? baseNode->GetIdentity() : m_element->GetNodeId();
  Core::String base;
  Xslt::CLocationHandler* locations = m_topLevel->GetLocationHandler();
  if (!locations || !locations->GetBaseUri(where, base)) {
    ReportError(CXsltException::CannotResolveRelativeUri, reference);
    return false;
  }
  // An empty reference names the base document itself (document('') is the
  // stylesheet), not the folder it is in.
  if (reference.empty()) {
    // Only a fragment is cut: "a/b.xsl#x" gives "a/b.xsl", and a base without '#' is kept whole
    // because find returns npos.
    result = base.substr(0, base.find(u'#'));
    return true;
  }
  const Uri::CUri* parsedBase = nullptr;
  try {
    // The parsed base comes from the document cache; a base that does not parse is reported with
    // the base, not the reference, in the message.
    parsedBase = &m_topLevel->GetDocumentCache()->ParsedBase(base);
  } catch (const Core::IException& error) {
    ReportError(CXsltException::InvalidUriSyntax, base, error.GetMessage());
    return false;
  }
  try {
    parsedBase->Resolve(result, parsed);
  } catch (const Core::IException&) {
    ReportError(CXsltException::CannotResolveRelativeUri, reference);
    return false;
  }
  return true;
}

// ---- attribute sets -------------------------------------------------------

// ---- output -----------------------------------------------------------------

template <class Call>
void CContext::ForwardOutput(Call call) {
  // The stack reports through this context only for the length of this call, so its reports carry
  // this context's element and node.
  CContextReporter reporter(*this);
  COutputElementStack::CReporterScope reporterScope(*m_output, &reporter);
  Core::String message;
  try {
    call(*m_output);
    return;
  } catch (const COutputException& error) {
    message = error.GetMessage();
  }
  // Thrown after the catch block has ended, once the output exception is gone; only its message is
  // carried over.
  ThrowError(CXsltException::OutputError, message);
}

// The event methods are instantiated here, matching the extern declaration in the header, so other
// files make no copies of their own.
template class TOutputEvents<CContext, Core::CInterface>;

void CContext::OutputValue(const Xpath::CValue& value) {
  // A node set goes out as a copy of each node its iterator yields, one after another, until the
  // first null node.
  if (value.GetType() == Xpath::CValue::NodeSetType) {
    Xpath::CNodeSet* nodes = value.GetNodeSet();
    for (auto it = nodes->CreateIterator(); Dom::XNode node = it->GetNode(); it->Next()) CCopyOf::CopyNode(node, *this);
    return;
  }
  // A fragment is replayed into the stack through ForwardOutput, so a refused event becomes an
  // XSLT error like any other output event.
  if (const CResultTreeFragmentValue* fragment = CResultTreeFragmentValue::From(value)) {
    ForwardOutput([&](COutputElementStack& stack) { fragment->GetRecording().Replay(stack); });
    return;
  }
  OutputValueAsText(value);
}

void CContext::OutputValueAsText(const Xpath::CValue& value, bool disableOutputEscaping) {
  // A string's text goes out as it is held: it may be the long result of a
  // recursion, not worth a copy.
  if (value.GetType() == Xpath::CValue::StringType) {
    Core::StringView text = static_cast<const Xpath::CStringValue&>(value).GetText();
    if (!text.empty()) Characters(text, disableOutputEscaping);
    return;
  }
  // Other types are converted first; an empty result writes nothing, so no empty text event is
  // made.
  Core::String text = EvaluateString(value);
  if (!text.empty()) Characters(text, disableOutputEscaping);
}

// ---- errors -------------------------------------------------------------------

namespace {

CXsltException MakeError(CContext& context, int32_t code, Core::StringView arg1, Core::StringView arg2) {
  CStylesheetElement* element = context.GetCurrentStylesheetElement();
  // Without a current element the error carries a zero identity and an empty name; without a
  // current node the shorter form, which names no node, is used.
  Dom::CNodeIdentity elementId = element ? element->GetNodeId() : Dom::CNodeIdentity{0, 0};
  Core::String elementName = element ? element->GetNodeName() : Core::String();
  Dom::XNode node = context.GetCurrentNode();
  if (!node) return CXsltException(code, elementId, elementName, Core::String(arg1), Core::String(arg2));
  return CXsltException(code, elementId, elementName, node->GetIdentity(), node->GetNodeName(), Core::String(arg1),
                        Core::String(arg2));
}

void Report(CContext& context, int32_t severity, const CXsltException& error) {
  // With no error handler, the report goes nowhere; ThrowError still throws.
  if (Xslt::CErrorHandler* handler = context.GetTopLevelContext()->GetImplementation()->GetErrorHandler())
    handler->Report(severity, error, context.GetTopLevelContext()->GetLocationHandler());
}

} // namespace

void CContext::ReportError(int32_t code, Core::StringView arg1, Core::StringView arg2) {
  Report(*this, Xslt::CErrorHandler::Recoverable, MakeError(*this, code, arg1, arg2));
}

void CContext::ThrowError(int32_t code, Core::StringView arg1, Core::StringView arg2) {
  CXsltException error = MakeError(*this, code, arg1, arg2);
  // Reported as fatal before it is thrown, so the handler sees it even where a catch above
  // swallows the exception, as the destructor does.
  Report(*this, Xslt::CErrorHandler::Fatal, error);
  throw error;
}

void CContext::ReportExtensionWarning(Core::StringView text) {
  // Built directly with MessageText rather than through MakeError, so neither this nor
  // ReportExtensionError carries an element or node, and neither throws.
  Report(*this, Xslt::CErrorHandler::Recoverable, CXsltException(CXsltException::MessageText, Core::String(text)));
}

void CContext::ReportExtensionError(Core::StringView text) {
  Report(*this, Xslt::CErrorHandler::Fatal, CXsltException(CXsltException::MessageText, Core::String(text)));
}

} // namespace XsltPrivate
