/*
 * The view of compilation that a package sees while its element is compiled. It holds non-owning
 * pointers to the element's static context and instruction, and forwards each request to the
 * static context or to the shared compile helpers through Live(). After Detach, every forwarding
 * call throws CDetachedContextException, so a package that keeps this object cannot act on compile
 * state after Compile returns.
 */
#include "xslt/stylesheet/ExtensionStaticContext.h"

#include "xslt/stylesheet/CompiledExpression.h"
#include "xslt/stylesheet/ExtensionInstruction.h"
#include "xslt/stylesheet/StaticContext.h"
#include "xslt/base/XsltException.h"
#include "xslt/stylesheet/Avt.h"

namespace XsltPrivate {

CPrivateExtensionStaticContext::CPrivateExtensionStaticContext(CStaticContext* context,
                                                               CExtensionInstruction* instruction)
    : m_context(context), m_instruction(instruction) {}

CPrivateExtensionStaticContext::~CPrivateExtensionStaticContext() = default;

namespace {

// This is not an XSLT exception, so when it is thrown during CreateInstruction it takes the
// generic path in CExtensionInstruction::Compile and becomes ExtensionStaticError.
class CDetachedContextException final : public Core::IException {
public:
  Core::String GetMessage() const override {
    return u"Extension static context used after its element was compiled";
  }
};

} // namespace

void CPrivateExtensionStaticContext::Detach() {
  // Both pointers are cleared together, so whenever Live() succeeds the instruction is also set.
  m_instruction = nullptr;
  m_context = nullptr;
}

// The single check that guards every forwarding call.
CStaticContext& CPrivateExtensionStaticContext::Live() const {
  if (!m_context) throw CDetachedContextException();
  return *m_context;
}

Dom::XNode CPrivateExtensionStaticContext::GetNode() { return Live().GetNode(); }

void CPrivateExtensionStaticContext::CompileContent(Xslt::CExtensionContentType* contentType) {
  CStaticContext& context = Live();
  // m_instruction is not checked here; Live() has already shown that the context was not detached.
  m_instruction->CompileContent(context, contentType);
}

bool CPrivateExtensionStaticContext::GetAttribute(Core::String& value, Core::StringView name, bool required) {
  // The argument order differs from the static context's, which takes the name before the value.
  return Live().GetAttribute(name, value, required);
}

Core::String CPrivateExtensionStaticContext::GetAttributeOrDefault(Core::StringView name,
                                                                   Core::StringView defaultValue, bool required) {
  // When required is set, the default is ignored and a missing attribute is raised by the static
  // context.
  if (!required) return Live().GetAttributeOrDefault(name, defaultValue);
  Core::String value;
  Live().GetAttribute(name, value, true);
  return value;
}

bool CPrivateExtensionStaticContext::GetUriAttribute(Core::String& uri, Core::StringView name, bool required) {
  return Live().GetUriAttribute(name, uri, required);
}

Core::XInterface<Xpath::CExpr> CPrivateExtensionStaticContext::CompileExpressionAttribute(Core::StringView name,
                                                                                         const char16_t* defaultText,
                                                                                         bool required) {
  // The namespace-qualified call reaches the free function rather than this member of the same
  // name.
  return XsltPrivate::CompileExpressionAttribute(Live(), name, defaultText, required);
}

Core::XInterface<Xslt::CAvt> CPrivateExtensionStaticContext::CompileAvtAttribute(Core::StringView name,
                                                                                const char16_t* defaultText,
                                                                                bool required) {
  return XsltPrivate::CompileAvtAttribute(Live(), name, defaultText, required);
}

bool CPrivateExtensionStaticContext::GetNumberAttribute(double& number, Core::StringView name, bool required) {
  return Live().GetNumberAttribute(name, number, required);
}

Core::XInterface<Xpath::CExpr> CPrivateExtensionStaticContext::CompileExpression(Core::StringView text) {
  return XsltPrivate::CompileExpression(Live(), text);
}

Core::XInterface<Xslt::CAvt> CPrivateExtensionStaticContext::CompileAvt(Core::StringView text) {
  return XsltPrivate::CompileAvt(Live(), text);
}

void CPrivateExtensionStaticContext::ReportError(const Core::IException& error) {
  // The message is reported first; ThrowError then raises the XSLT error, which Compile passes on
  // unchanged.
  Live().ReportExtensionError(error.GetMessage());
  Live().ThrowError(Xslt::CXsltException::ExtensionStaticError);
}

} // namespace XsltPrivate
