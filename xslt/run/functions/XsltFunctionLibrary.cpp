/*
 * Resolves the functions that XPath expressions in a stylesheet call, and adapts XSLT and
 * extension functions to the XPath function interface. CXsltFunctionTable is a list of XSLT
 * functions keyed by local name, filled when it is constructed. CXsltFunctionLibrary looks a name
 * up in the extension handler, the core library or that table, all reached through the top-level
 * context of its held context. It wraps each XSLT or extension function it finds in a
 * CPrivateFunction that carries that context into the call.
 */
#include "xslt/run/functions/XsltFunctionLibrary.h"

#include "xslt/base/XsltFunctionNames.h"
#include "xslt/run/context/Context.h"
#include "xslt/base/ExtensionHandler.h"
#include "xslt/run/context/PrivateExtensionContext.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

// Registration happens inside the constructor, so the table is complete as soon as it exists.
CXsltFunctionTable::CXsltFunctionTable() { RegisterXsltFunctions(*this); }

CXsltFunctionTable::~CXsltFunctionTable() = default;

// Appends without checking whether the name is already present; because Find returns the first
// match, an earlier registration of a name hides any later one.
void CXsltFunctionTable::Register(Core::StringView localName, CXsltFunction* function) {
  m_items.push_back(CItem{Core::String(localName), function});
}

// A linear search in registration order; a null result tells GetFunction that no XSLT function has
// this name.
CXsltFunction* CXsltFunctionTable::Find(Core::StringView localName) const {
  for (const CItem& item : m_items)
    if (item.name == localName) return item.function.Get();
  return nullptr;
}

CXsltFunctionLibrary::CXsltFunctionLibrary(CContext* context) : m_context(context) {}

CXsltFunctionLibrary::~CXsltFunctionLibrary() = default;

void CXsltFunctionLibrary::SetContext(CContext* context) {
  // Reassigns only when the context actually changes; passing the held context again leaves the
  // held reference as it is.
  if (m_context.Get() != context) m_context = context;
}

bool CXsltFunctionLibrary::HasFunction(Core::StringView namespaceUri, Core::StringView localName) {
  // A namespaced name can only be an extension function, since core and XSLT functions have no
  // namespace; without an extension handler the answer is false.
  if (!namespaceUri.empty()) {
    Xslt::CExtensionHandler* extensions = m_context->GetTopLevelContext()->GetExtensionHandler();
    return extensions && extensions->IsFunctionAvailable(namespaceUri, localName);
  }
  // The XSLT check goes by name alone, through IsXsltFunctionName, rather than searching the table
  // that GetFunction uses.
  if (m_context->GetTopLevelContext()->GetCoreFunctionLibrary()->HasFunction(namespaceUri, localName)) return true;
  return IsXsltFunctionName(localName);
}

Core::XInterface<Xpath::CFunction> CXsltFunctionLibrary::GetFunction(Core::StringView namespaceUri,
                                                                     Core::StringView localName) {
  if (!namespaceUri.empty()) {
    Xslt::CExtensionHandler* extensions = m_context->GetTopLevelContext()->GetExtensionHandler();
    if (!extensions) return nullptr;
    Core::XInterface<Xslt::CExtensionFunction> function = extensions->GetFunction(namespaceUri, localName);
    if (!function) return nullptr;
    // Each lookup builds a new adapter bound to this library's current context, so the function
    // later runs with the context that was in force when it was resolved.
    return new CPrivateFunction(m_context.Get(), function.Get());
  }
  // The precedence is the same as in HasFunction, and a core function is returned as it is,
  // without the adapter.
  if (Core::XInterface<Xpath::CFunction> core =
          m_context->GetTopLevelContext()->GetCoreFunctionLibrary()->GetFunction(namespaceUri, localName))
    return core;
  if (CXsltFunction* function = m_context->GetTopLevelContext()->GetXsltFunctionTable()->Find(localName))
    return new CPrivateFunction(m_context.Get(), function);
  return nullptr;
}

Xpath::CFunctionLibrary::EFixedCall CXsltFunctionLibrary::GetFixedCall(Core::StringView namespaceUri,
                                                                        Core::StringView localName) {
  return XsltFixedCall(namespaceUri, localName);
}

CPrivateFunction::CPrivateFunction(CContext* context, CXsltFunction* function)
    : m_context(context), m_xsltFunction(function) {}

CPrivateFunction::CPrivateFunction(CContext* context, Xslt::CExtensionFunction* function)
    : m_context(context), m_extensionFunction(function) {}

CPrivateFunction::~CPrivateFunction() = default;

Core::XInterface<Xpath::CValue> CPrivateFunction::Evaluate(Xpath::CContext* xpathContext,
                                                           const Xpath::CArgumentList& arguments) {
  // An XSLT function gets the run-time context directly; an extension function runs inside
  // RunExtensionCode, which supplies the extension context that the lambda forwards.
  if (m_xsltFunction) return m_xsltFunction->Evaluate(*m_context, xpathContext, arguments);
  Core::XInterface<Xpath::CValue> value =
      RunExtensionCode(*m_context, nullptr, [&](Xslt::CExtensionContext* extension) {
        return m_extensionFunction->Evaluate(extension, xpathContext, arguments);
      });
  // A function that gives no value gives the empty string.
  return value ? value : Core::XInterface<Xpath::CValue>(new Xpath::CStringValue(Core::String()));
}

} // namespace XsltPrivate
