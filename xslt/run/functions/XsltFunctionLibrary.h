#pragma once
// The function library of every XPath evaluation of a run: a name without a
// namespace is a core function first, then an XSLT function; a name with a
// namespace belongs to the extension package of that namespace. XSLT and
// extension functions are called through an adapter that hands them the
// run-time context of the expression.
#include <cstdint>
#include <vector>

#include "core/Interface.h"
#include "core/String.h"
#include "xpath/Context.h"
#include "xpath/Function.h"
#include "xpath/Value.h"
#include "xslt/base/XsltFunctionNames.h"

namespace Xslt {
class CExtensionFunction;
}

namespace XsltPrivate {

class CContext;
class CStylesheetElement;

// One of the functions XSLT adds to XPath.
class CXsltFunction : public Core::CInterface {
public:
  // context: the run-time context of the expression; xpathContext: the
  // evaluation's own (its conversions, its function library).
  virtual Core::XInterface<Xpath::CValue> Evaluate(CContext& context, Xpath::CContext* xpathContext,
                                                   const Xpath::CArgumentList& arguments) = 0;
};

// The XSLT functions of a run, by local name.
class CXsltFunctionTable : public Core::CInterface {
public:
  // Filled with the XSLT functions there are.
  CXsltFunctionTable();
  ~CXsltFunctionTable() override;

  void Register(Core::StringView localName, CXsltFunction* function);
  // No use added; null when unknown.
  CXsltFunction* Find(Core::StringView localName) const;

private:
  struct CItem {
    Core::String name;
    Core::XInterface<CXsltFunction> function;
  };
  std::vector<CItem> m_items;
};

class CXsltFunctionLibrary : public Xpath::CFunctionLibrary {
public:
  explicit CXsltFunctionLibrary(CContext* context);
  ~CXsltFunctionLibrary() override;

  bool HasFunction(Core::StringView namespaceUri, Core::StringView localName) override;
  Core::XInterface<Xpath::CFunction> GetFunction(Core::StringView namespaceUri, Core::StringView localName) override;
  EFixedCall GetFixedCall(Core::StringView namespaceUri, Core::StringView localName) override;
  bool NamesNode(Core::StringView namespaceUri, Core::StringView localName) override {
    return XsltNamesNode(namespaceUri, localName);
  }
  // The core library is asked first.
  bool AnswersCoreNames() override { return true; }

  CContext* GetContext() const { return m_context.Get(); }
  // The library of another context (null: of none), for a library nothing
  // else holds, or of the element its context runs now.
  void SetContext(CContext* context);

private:
  Core::XInterface<CContext> m_context;
  // The element the context ran when it was given: a value found only as it
  // is read calls its functions later, when the context may run another.
  CStylesheetElement* m_element = nullptr;
};

// An XSLT or an extension function as the XPath engine calls it. Failures of
// an extension function that are not XSLT errors are reported with their own
// text and end the run as fatal error 54.
class CPrivateFunction : public Xpath::CFunction {
public:
  CPrivateFunction(CContext* context, CStylesheetElement* element, CXsltFunction* function);
  CPrivateFunction(CContext* context, CStylesheetElement* element, Xslt::CExtensionFunction* function);
  ~CPrivateFunction() override;

  // Runs with the context at the element its library was given.
  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* xpathContext,
                                           const Xpath::CArgumentList& arguments) override;

private:
  Core::XInterface<Xpath::CValue> Call(Xpath::CContext* xpathContext, const Xpath::CArgumentList& arguments);

  Core::XInterface<CContext> m_context;
  CStylesheetElement* m_element;
  Core::XInterface<CXsltFunction> m_xsltFunction;
  Core::XInterface<Xslt::CExtensionFunction> m_extensionFunction;
};

// Registers the XSLT functions into the table (XsltFunctions.cpp).
void RegisterXsltFunctions(CXsltFunctionTable& table);

} // namespace XsltPrivate
