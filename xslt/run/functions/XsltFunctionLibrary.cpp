#include "xslt/run/functions/XsltFunctionLibrary.h"

#include "xslt/run/context/ContextChildren.h"
#include "xslt/stylesheet/StylesheetElement.h"
#include "xslt/base/XsltFunctionNames.h"
#include "xslt/run/context/Context.h"
#include "xslt/base/ExtensionHandler.h"
#include "xslt/run/context/PrivateExtensionContext.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

CXsltFunctionTable::CXsltFunctionTable() { RegisterXsltFunctions(*this); }

CXsltFunctionTable::~CXsltFunctionTable() = default;

void CXsltFunctionTable::Register(Core::StringView localName, CXsltFunction* function) {
  m_items.push_back(CItem{Core::String(localName), function});
}

CXsltFunction* CXsltFunctionTable::Find(Core::StringView localName) const {
  for (const CItem& item : m_items)
    if (item.name == localName) return item.function.Get();
  return nullptr;
}

CXsltFunctionLibrary::CXsltFunctionLibrary(CContext* context) { SetContext(context); }

CXsltFunctionLibrary::~CXsltFunctionLibrary() = default;

void CXsltFunctionLibrary::SetContext(CContext* context) {
  if (m_context.Get() != context) m_context = context;
  m_element = context ? context->GetCurrentStylesheetElement() : nullptr;
}

bool CXsltFunctionLibrary::HasFunction(Core::StringView namespaceUri, Core::StringView localName) {
  if (!namespaceUri.empty()) {
    Xslt::CExtensionHandler* extensions = m_context->GetTopLevelContext()->GetExtensionHandler();
    return extensions && extensions->IsFunctionAvailable(namespaceUri, localName);
  }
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
    return new CPrivateFunction(m_context.Get(), m_element, function.Get());
  }
  if (Core::XInterface<Xpath::CFunction> core =
          m_context->GetTopLevelContext()->GetCoreFunctionLibrary()->GetFunction(namespaceUri, localName))
    return core;
  if (CXsltFunction* function = m_context->GetTopLevelContext()->GetXsltFunctionTable()->Find(localName))
    return new CPrivateFunction(m_context.Get(), m_element, function);
  return nullptr;
}

Xpath::CFunctionLibrary::EFixedCall CXsltFunctionLibrary::GetFixedCall(Core::StringView namespaceUri,
                                                                        Core::StringView localName) {
  return XsltFixedCall(namespaceUri, localName);
}

CPrivateFunction::CPrivateFunction(CContext* context, CStylesheetElement* element, CXsltFunction* function)
    : m_context(context), m_element(element), m_xsltFunction(function) {}

CPrivateFunction::CPrivateFunction(CContext* context, CStylesheetElement* element,
                                   Xslt::CExtensionFunction* function)
    : m_context(context), m_element(element), m_extensionFunction(function) {}

CPrivateFunction::~CPrivateFunction() = default;

Core::XInterface<Xpath::CValue> CPrivateFunction::Evaluate(Xpath::CContext* xpathContext,
                                                           const Xpath::CArgumentList& arguments) {
  if (m_context->GetCurrentStylesheetElement() == m_element) return Call(xpathContext, arguments);
  CContextChildren::CMoveBack back(*m_context);
  CContextChildren::MoveTo(*m_context, m_element);
  return Call(xpathContext, arguments);
}

Core::XInterface<Xpath::CValue> CPrivateFunction::Call(Xpath::CContext* xpathContext,
                                                       const Xpath::CArgumentList& arguments) {
  if (m_xsltFunction) return m_xsltFunction->Evaluate(*m_context, xpathContext, arguments);
  Core::XInterface<Xpath::CValue> value =
      RunExtensionCode(*m_context, nullptr, [&](Xslt::CExtensionContext* extension) {
        return m_extensionFunction->Evaluate(extension, xpathContext, arguments);
      });
  // A function that gives no value gives the empty string.
  return value ? value : Core::XInterface<Xpath::CValue>(new Xpath::CStringValue(Core::String()));
}

} // namespace XsltPrivate
