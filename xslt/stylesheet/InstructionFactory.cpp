/*
 * Compiles each element found in template content into an instruction object. Create takes one of
 * three paths: an XSLT element is looked up by local name in a fixed table whose entries construct
 * and compile the class, an extension element goes to the extension handler, and any other element
 * is compiled as a literal result element. An element that nothing implements becomes a
 * CUnrecognizedInstruction, which compiles only its xsl:fallback children. A CNestingGuard around
 * each Create counts depth in the factory itself, so the limit holds only when one factory serves
 * the whole recursive compile.
 */
#include "xslt/stylesheet/InstructionFactory.h"

#include "core/StringHelpers.h"
#include "xslt/stylesheet/ExtensionInstruction.h"
#include "xslt/stylesheet/StaticContext.h"
#include "xslt/stylesheet/Variable.h"
#include "xslt/stylesheet/instructions/ControlInstructions.h"
#include "xslt/stylesheet/instructions/CopyInstructions.h"
#include "xslt/stylesheet/instructions/Number.h"
#include "xslt/stylesheet/instructions/ResultInstructions.h"
#include "xslt/stylesheet/instructions/TemplateInvocation.h"
#include "xslt/base/ExtensionHandler.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

namespace {

// Builds a T and compiles it against the context before handing it back as a CInstruction; a
// static error inside Compile propagates out of here.
template <class T>
Core::XInterface<CInstruction> Make(CStaticContext& context) {
  Core::XInterface<T> instruction(new T);
  instruction->Compile(context);
  return instruction;
}

// One row of the lookup: an XSLT local name and the function that builds its instruction. A null
// create marks a name that is recognised but yields no instruction.
struct CInstructionEntry {
  const char16_t* localName;
  Core::XInterface<CInstruction> (*create)(CStaticContext&);
};

// "fallback" yields no instruction: inside recognised content it never runs.
const CInstructionEntry kInstructions[] = {
    {u"apply-templates", Make<CApplyTemplates>},
    {u"value-of", Make<CValueOf>},
    {u"if", Make<CIf>},
    {u"for-each", Make<CForEach>},
    {u"choose", Make<CChoose>},
    {u"text", Make<CText>},
    {u"variable", Make<CVariable>},
    {u"call-template", Make<CCallTemplate>},
    {u"element", Make<CElement>},
    {u"attribute", Make<CAttribute>},
    {u"copy-of", Make<CCopyOf>},
    {u"copy", Make<CCopy>},
    {u"apply-imports", Make<CApplyImports>},
    {u"comment", Make<CComment>},
    {u"processing-instruction", Make<CProcessingInstruction>},
    {u"number", Make<CNumber>},
    {u"message", Make<CMessage>},
    {u"fallback", nullptr},
};

} // namespace

// The check comes before the increment. With MaxNesting at 1000, the outermost Create raises the
// depth to 1, and the call that finds the depth already at 1000 throws. Because ThrowError does
// not return, the depth is never raised on that path, and the destructor, which does not run for a
// constructor that throws, has nothing to undo.
CInstructionFactory::CNestingGuard::CNestingGuard(CInstructionFactory& factory, CStaticContext& context)
    : m_factory(factory) {
  if (m_factory.m_depth >= MaxNesting)
    context.ThrowError(Xslt::CXsltException::UnsupportedFeature, u"instructions nested deeper than",
                       Core::IntToWideString(MaxNesting));
  ++m_factory.m_depth;
}

// A linear scan of the table; "fallback" counts as an instruction name even though it yields no
// instruction.
bool CInstructionFactory::IsInstructionName(Core::StringView localName) {
  for (const CInstructionEntry& entry : kInstructions) {
    if (localName == entry.localName) return true;
  }
  return false;
}

Core::XInterface<CInstruction> CInstructionFactory::Create(CStaticContext& context) {
  // The guard lives for the whole call, including the compile of the element's children that
  // happens inside Compile, so the depth equals how many elements are being compiled one inside
  // another.
  CNestingGuard guard(*this, context);
  Core::XInterface<CInstruction> instruction;
  if (context.IsXsltElement()) {
    // An XSLT name missing from the table is a static error, except in forwards-compatible mode,
    // where the element is kept as unrecognized so that its fallbacks can run.
    if (!CreateInstruction(instruction, context)) {
      if (!context.IsForwardsCompatible()) context.ThrowError(Xslt::CXsltException::InvalidInstruction);
      CreateUnrecognizedInstruction(instruction, context);
    }
  } else if (context.IsExtensionElement()) {
    // An extension element with no package that handles it is not a compile-time error; it becomes
    // unrecognized.
    if (!CreateExtensionInstruction(instruction, context)) CreateUnrecognizedInstruction(instruction, context);
  } else {
    // Neither XSLT nor extension: a literal result element.
    Core::XInterface<CElement> element(new CElement);
    element->CompileLiteral(context);
    instruction = element;
  }
  return instruction;
}

bool CInstructionFactory::CreateInstruction(Core::XInterface<CInstruction>& out, CStaticContext& context) {
  Core::StringView localName = context.GetNode()->LocalNameView();
  for (const CInstructionEntry& entry : kInstructions) {
    if (localName != entry.localName) continue;
    // A matching entry with a null create (xsl:fallback) still returns true with out null, so
    // Create returns null instead of treating the element as unrecognized.
    out = entry.create ? entry.create(context) : nullptr;
    return true;
  }
  return false;
}

bool CInstructionFactory::CreateExtensionInstruction(Core::XInterface<CInstruction>& out, CStaticContext& context) {
  Xslt::CExtensionHandler* handler = context.GetExtensionHandler();
  const Dom::CNode* element = context.GetElement();
  // Both a missing handler and a handler that does not offer this namespace and local name give
  // false.
  if (!handler || !handler->IsElementAvailable(element->NamespaceUriView(), element->LocalNameView())) return false;
  out = Make<CExtensionInstruction>(context);
  return true;
}

void CInstructionFactory::CreateUnrecognizedInstruction(Core::XInterface<CInstruction>& out, CStaticContext& context) {
  Core::XInterface<CUnrecognizedInstruction> instruction(new CUnrecognizedInstruction);
  instruction->Compile(context);
  out = instruction;
}

void CUnrecognizedInstruction::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_xsltElement = context.IsXsltElement();
  Dom::XNode element = context.GetNode();
  // Only direct children that are elements in the XSLT namespace named fallback are compiled. Each
  // gets its own child static context and is appended to m_fallbacks in document order.
  for (Dom::CNode* child = element->FirstChild(); child; child = child->NextSibling()) {
    // The other children are not looked at, not even their attributes.
    if (child->GetNodeType() != Dom::ELEMENT_NODE || child->NamespaceUriView() != XsltNamespaceUri ||
        child->LocalNameView() != u"fallback")
      continue;
    Core::XInterface<CStaticContext> childContext(new CStaticContext(context, Dom::XNode(child)));
    Core::XInterface<CFallback> fallback(new CFallback);
    fallback->Compile(*childContext);
    AppendInstruction(m_fallbacks, fallback);
  }
}

} // namespace XsltPrivate
