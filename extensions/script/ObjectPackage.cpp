/*
 * Compiles the package's extension elements, hands out its three shared extension functions, and
 * keeps each run's state in a package context. Elements and functions turn an object expression
 * into a handle with GetObjectHandle, queue arguments with AddArgument, then use Call or
 * PrepareCall, which pass the whole queue to the handle and empty it afterwards. Guarded wraps
 * each binding or handle operation: a failure is recorded with SetError, which raises the failure
 * count, and is then rethrown. A try compares that count against the mark it took with
 * GetFailureMark, through HandleFailureSince.
 */
#include "extensions/script/ObjectPackage.h"

#include "extensions/script/ObjectElements.h"
#include "extensions/script/ObjectFunctions.h"
#include "xml/tree/Dom.h"
#include "xpath/ValueConverter.h"
#include "xslt/stylesheet/ExtensionStaticContext.h"
#include "xslt/base/ExtensionHandler.h"

namespace XsltObject {

// ---- exception ------------------------------------------------------------

namespace {

// Code 0 expects the function name for its %s; -1 is the catch-all that FindObjectPackageContext
// throws.
const Core::CMessageItem kMessages[] = {
    {0, u"Invalid number of arguments, function '%s'"},
    {-1, u"Unclassified XSLT-Object exception"},
};

} // namespace

CXsltObjectException::CXsltObjectException(int32_t code, Core::String text)
    : Core::CCodedException(kMessages, code, 2, std::move(text), Core::String()) {}

// ---- package context --------------------------------------------------------

CObjectPackageContext::CObjectPackageContext(CScriptBinding* binding) : m_binding(binding) {}

// Releases any arguments still queued, for example after a call that threw, newest first.
CObjectPackageContext::~CObjectPackageContext() { ClearArguments(); }

void CObjectPackageContext::ImportScript(Core::StringView uri, Core::StringView encoding) {
  // An import failure becomes the run's recorded error and still propagates to the caller.
  Guarded([&] { m_binding->ImportScript(uri, encoding); });
}

Core::XInterface<CObjectHandle> CObjectPackageContext::GetObjectHandle(const Xpath::CExpr* object,
                                                                      Xslt::CExtensionContext* context) {
  // The empty name is what the binding maps to the global object.
  if (!object) return m_binding->CreateObjectHandle(u"");
  Core::XInterface<Xpath::CContext> xpathContext = context->GetXpathContext();
  // Evaluated in the current XPath context, so variables and the context node apply to the object
  // expression.
  Core::XInterface<Xpath::CValue> value = object->Evaluate(xpathContext.Get());
  return GetObjectHandleFromValue(value.Get(), xpathContext.Get());
}

Core::XInterface<CObjectHandle> CObjectPackageContext::GetObjectHandleFromValue(const Xpath::CValue* value,
                                                                               Xpath::CContext* context) {
  // A value whose type says script object but whose class is not CObjectValue falls through to the
  // string conversion below.
  if (value && value->GetType() == Xpath::CValue::ScriptObjectType) {
    // A value of that type made by someone else names nothing of ours.
    if (auto* object = dynamic_cast<const CObjectValue*>(value)) return object->GetHandle();
  }
  // A null value becomes the empty name, which is the global object; a number 3 would become the
  // name "3".
  Core::String name = value ? Xpath::CValueConverter(context).ToString(*value) : Core::String();
  return m_binding->CreateObjectHandle(name);
}

// Arguments queue in call order until Call, PrepareCall or ClearArguments consumes them.
void CObjectPackageContext::AddArgument(Xpath::CValue* value) { m_arguments.emplace_back(value); }

void CObjectPackageContext::ClearArguments() {
  while (!m_arguments.empty()) m_arguments.pop_back();
}

Core::XInterface<Xpath::CValue> CObjectPackageContext::Call(CObjectHandle* handle, Core::StringView method) {
  // If the handle throws, Guarded rethrows and the ClearArguments below never runs, so the
  // arguments stay queued.
  Core::XInterface<Xpath::CValue> result = Guarded([&] { return handle->Call(method, m_arguments); });
  ClearArguments();
  return result;
}

Core::XInterface<CObjectCall> CObjectPackageContext::PrepareCall(CObjectHandle* handle, Core::StringView method) {
  // Uses the same order as Call: a preparation that fails leaves the queued arguments in place.
  Core::XInterface<CObjectCall> call = Guarded([&] { return handle->PrepareCall(method, m_arguments); });
  ClearArguments();
  return call;
}

// The count rises on every failure, even when the flag is already set, so two failures inside one
// try count as two.
void CObjectPackageContext::SetError(Core::StringView message) {
  m_error = true;
  m_message = message;
  ++m_failureCount;
}

bool CObjectPackageContext::GetError(Core::String& message) const {
  message = m_message;
  return m_error;
}

// Resets only the flag and the message; the counts stay, so marks taken earlier can still be
// compared.
void CObjectPackageContext::ClearError() {
  m_error = false;
  m_message.clear();
}

// Example: a try takes mark 3 and a failure raises the count to 4, so 4 > 3 and 4 > the handled
// count of 0 give true, and the handled count becomes 4. An outer try with mark 2 then sees 4 <= 4
// and gets false. A cleared flag also gives false.
bool CObjectPackageContext::HandleFailureSince(uint64_t mark) {
  if (!m_error || m_failureCount <= mark || m_failureCount <= m_handledCount) return false;
  m_handledCount = m_failureCount;
  return true;
}

CObjectPackageContext& FindObjectPackageContext(Xslt::CExtensionContext* context, Core::StringView namespaceUri) {
  // The dynamic_cast gives null if the context filed under this namespace belongs to another
  // package type.
  auto* found = dynamic_cast<CObjectPackageContext*>(
      context->GetTopLevelExtensionContext()->FindPackageContext(namespaceUri));
  // Only when another package claimed the namespace first; its elements
  // would then be the ones compiled, so this is not reached in a run.
  if (!found) throw CXsltObjectException(-1);
  return *found;
}

// ---- package ------------------------------------------------------------------

namespace {

// These nine names must match the branches of CreateInstruction.
const char16_t* const kElementNames[] = {u"import", u"get",        u"put",  u"delete", u"call",
                                         u"while",  u"try",        u"with-param", u"catch"};

// Any compile error propagates before the element is returned as the base interface.
template <class TElement>
Core::XInterface<Xslt::CExtensionElement> Compiled(Xslt::CExtensionStaticContext* context) {
  Core::XInterface<TElement> element(new TElement());
  element->Compile(context);
  return element;
}

} // namespace

// The three function objects are made once for each package and shared by every run; each one is
// given the namespace URI.
CObjectPackage::CObjectPackage(Core::StringView namespaceUri, CScriptBinding* binding)
    : m_namespaceUri(namespaceUri),
      m_binding(binding),
      m_get(new CGetFunction(namespaceUri)),
      m_call(new CCallFunction(namespaceUri)),
      m_error(new CErrorFunction(namespaceUri)) {}

// Releases the members in the reverse order of their construction.
CObjectPackage::~CObjectPackage() {
  m_error = nullptr;
  m_call = nullptr;
  m_get = nullptr;
  m_binding = nullptr;
}

Core::XInterface<Xslt::CExtensionPackageContext> CObjectPackage::CreateContext() {
  // Each run gets a fresh context holding the package's single binding.
  return new CObjectPackageContext(m_binding.Get());
}

bool CObjectPackage::IsElementAvailable(Core::StringView localName) {
  for (const char16_t* name : kElementNames)
    if (localName == name) return true;
  return false;
}

Core::XInterface<Xslt::CExtensionElement> CObjectPackage::CreateInstruction(
    Xslt::CExtensionStaticContext* staticContext) {
  // Dispatches on the local name; a name that matches no branch yields null.
  Core::String name = staticContext->GetNode()->GetLocalName();
  if (name == u"import") return Compiled<CImportElement>(staticContext);
  if (name == u"get") return Compiled<CGetElement>(staticContext);
  if (name == u"put") return Compiled<CPutElement>(staticContext);
  if (name == u"delete") return Compiled<CDeleteElement>(staticContext);
  if (name == u"call") return Compiled<CCallElement>(staticContext);
  if (name == u"while") return Compiled<CWhileElement>(staticContext);
  if (name == u"try") return Compiled<CTryElement>(staticContext);
  if (name == u"with-param") return Compiled<CWithParamElement>(staticContext);
  if (name == u"catch") return Compiled<CCatchElement>(staticContext);
  return nullptr;
}

bool CObjectPackage::IsFunctionAvailable(Core::StringView localName) {
  // get and call are available both as elements and as functions.
  return localName == u"get" || localName == u"call" || localName == u"error";
}

Core::XInterface<Xslt::CExtensionFunction> CObjectPackage::GetFunction(Core::StringView localName) {
  if (localName == u"get") return m_get;
  if (localName == u"call") return m_call;
  if (localName == u"error") return m_error;
  return nullptr;
}

} // namespace XsltObject
