// The functions XSLT adds to XPath: document, key, format-number, current,
// unparsed-entity-uri, generate-id, system-property, element-available and
// function-available. Argument errors are fatal: a wrong count is error 47,
// an argument that must be a node set and is not error 48.
#include "core/Platform.h"
#include "xpath/CommonNodeSet.h"
#include "xpath/ValueConverter.h"
#include "xslt/stylesheet/InstructionFactory.h"
#include "xslt/stylesheet/NamespaceMap.h"
#include "xslt/stylesheet/StaticContext.h"
#include "xslt/stylesheet/StylesheetElement.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/DocumentLoader.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/context/TopLevelTables.h"
#include "xslt/run/data/DataSet.h"
#include "xslt/run/data/DoctypeSet.h"
#include "xslt/base/ExtensionHandler.h"
#include "xslt/run/output/XsltNodeSet.h"
#include "xslt/base/XsltException.h"
#include "xslt/run/functions/XsltFunctionLibrary.h"

namespace XsltPrivate {

namespace {

using Xslt::CXsltException;

// Both bounds are inclusive: generate-id passes 0 and 1, so it accepts zero or one argument and
// rejects two.
void RequireCount(CContext& context, const Xpath::CArgumentList& arguments, size_t low, size_t high,
                  const char16_t* name) {
  if (arguments.size() < low || arguments.size() > high) context.ThrowError(CXsltException::InvalidArgumentCount, name);
}

// The position names the offending argument in the error; the value's node set is returned only
// when the type check does not throw.
Xpath::CNodeSet* RequireNodeSet(CContext& context, const Xpath::CValue& value, const char16_t* name,
                                const char16_t* position) {
  if (value.GetType() != Xpath::CValue::NodeSetType) context.ThrowError(CXsltException::InvalidArgumentType, name, position);
  return value.GetNodeSet();
}

// The converter is bound to the evaluation's own context, so the conversion follows that
// evaluation's rules.
Core::String ToString(Xpath::CContext* xpathContext, const Xpath::CValue& value) {
  return Xpath::CValueConverter(xpathContext).ToString(value);
}

// A QName argument resolves in the namespaces of the expression it was
// written in: inside a pattern those of the pattern's template.
void ResolveName(CContext& context, Xpath::CContext* xpathContext, const Xpath::CValue& value,
                 Core::String& namespaceUri, Core::String& localName, bool useDefault) {
  // useDefault decides whether an unprefixed name takes the default namespace; only
  // element-available passes true.
  context.ResolveQName(ToString(xpathContext, value), namespaceUri, localName, useDefault,
                       xpathContext->GetNamespaceDeclarationSet());
}

Core::XInterface<Xpath::CValue> NodeSetValue(Core::XInterface<Xpath::CNodeSet> nodes) {
  return new Xpath::CNodeSetValue(std::move(nodes));
}

// The result for a string reference that resolves or loads nothing: a single-node set built over a
// null node.
Core::XInterface<Xpath::CValue> EmptyNodeSet() { return NodeSetValue(new CSingleNodeSet(Dom::XNode())); }

// A document node is its own owner; a null node gives a null result, which the callers check.
Dom::XNode OwnerDocument(const Dom::XNode& node) {
  if (!node) return {};
  if (node->GetNodeType() == Dom::DOCUMENT_NODE) return node;
  return node->GetOwnerDocument();
}

class CDocumentFunction : public CXsltFunction {
public:
  Core::XInterface<Xpath::CValue> Evaluate(CContext& context, Xpath::CContext* xpathContext,
                                           const Xpath::CArgumentList& arguments) override {
    // The optional second argument supplies the base URI through its first node; an empty node set
    // there leaves the base null.
    RequireCount(context, arguments, 1, 2, u"document");
    bool hasBase = arguments.size() == 2;
    Dom::XNode base;
    if (hasBase) base = RequireNodeSet(context, *arguments[1], u"document", u"2")->GetFirstNode();
    const Xpath::CValue& first = *arguments[0];
    // With a node-set first argument, each node's string value is a separate reference, and the
    // results of all the loads are merged into one union set over the evaluation's data set.
    if (first.GetType() == Xpath::CValue::NodeSetType) {
      Core::XInterface<CUnionNodeSet> documents(new CUnionNodeSet(xpathContext->GetDataSet()));
      Xpath::CNodeSet* references = first.GetNodeSet();
      for (auto it = references->CreateIterator(); Dom::XNode node = it->GetNode(); it->Next()) {
        // A reference with no base argument resolves against the node it came from; a reference
        // that fails to resolve or load is skipped rather than ending the call.
        if (auto loaded = Load(context, node->GetStringValue(), hasBase ? base : node)) documents->Add(loaded.Get());
      }
      return NodeSetValue(documents);
    }
    // Any other first argument is converted to a single string and resolved against the base,
    // which stays null when there is no second argument.
    if (auto loaded = Load(context, ToString(xpathContext, first), base)) return NodeSetValue(loaded);
    return EmptyNodeSet();
  }

private:
  // Returns null when ResolveUri fails, so the loader is never called with an unresolved
  // reference.
  static Core::XInterface<Xpath::CNodeSet> Load(CContext& context, Core::StringView reference,
                                                const Dom::XNode& base) {
    Core::String uri;
    if (!context.ResolveUri(reference, base, uri)) return nullptr;
    return CDocumentLoader::LoadDocument(context, uri);
  }
};

class CKeyFunction : public CXsltFunction {
public:
  Core::XInterface<Xpath::CValue> Evaluate(CContext& context, Xpath::CContext* xpathContext,
                                           const Xpath::CArgumentList& arguments) override {
    RequireCount(context, arguments, 2, 2, u"key");
    Core::String namespaceUri, localName;
    // The key name never takes the default namespace, because useDefault is false.
    ResolveName(context, xpathContext, *arguments[0], namespaceUri, localName, false);
    // The context node's document: inside a predicate that is the node
    // tested, which may lie in another document than current().
    Dom::XNode document = OwnerDocument(xpathContext->GetNode());
    // The value argument is passed unconverted together with the XPath context, so CallKey can
    // treat a node set differently from a single value.
    return NodeSetValue(context.GetTopLevelContext()->GetDataSet()->CallKey(document, namespaceUri, localName,
                                                                           *arguments[1], xpathContext));
  }
};

// Formatting numbers is not provided: the call checks its arguments and the
// decimal format it names, then stops the run. The default decimal format
// always exists, declared or not.
class CFormatNumberFunction : public CXsltFunction {
public:
  Core::XInterface<Xpath::CValue> Evaluate(CContext& context, Xpath::CContext* xpathContext,
                                           const Xpath::CArgumentList& arguments) override {
    // The arguments are still checked, so a wrong count or a bad value fails here before the call
    // reaches the unsupported-feature error.
    RequireCount(context, arguments, 2, 3, u"format-number");
    Xpath::CValueConverter converter(xpathContext);
    // Both conversions are computed and then discarded.
    converter.ToNumber(*arguments[0]);
    converter.ToString(*arguments[1]);
    // A third argument names a decimal format; an unknown name raises DecimalFormatNotFound, and a
    // known name falls through to UnsupportedFeature like the two-argument form.
    if (arguments.size() == 3) {
      Core::String namespaceUri, localName;
      ResolveName(context, xpathContext, *arguments[2], namespaceUri, localName, false);
      if (!context.GetTopLevelContext()->GetDecimalFormatTable()->Lookup(namespaceUri, localName))
        context.ThrowError(CXsltException::DecimalFormatNotFound, namespaceUri, localName);
    }
    context.ThrowError(CXsltException::UnsupportedFeature, u"function", u"format-number");
  }
};

class CCurrentFunction : public CXsltFunction {
public:
  Core::XInterface<Xpath::CValue> Evaluate(CContext& context, Xpath::CContext*,
                                           const Xpath::CArgumentList& arguments) override {
    RequireCount(context, arguments, 0, 0, u"current");
    // Takes the current node from the run-time context rather than the XPath context node, so
    // inside a predicate current() stays on the node that the instruction is processing.
    return NodeSetValue(new CSingleNodeSet(context.GetCurrentNode()));
  }
};

class CUnparsedEntityUriFunction : public CXsltFunction {
public:
  Core::XInterface<Xpath::CValue> Evaluate(CContext& context, Xpath::CContext* xpathContext,
                                           const Xpath::CArgumentList& arguments) override {
    RequireCount(context, arguments, 1, 1, u"unparsed-entity-uri");
    Core::String name = ToString(xpathContext, *arguments[0]);
    // Entities are looked up in the doctype of the context node's document, which may differ from
    // the document that holds current().
    Dom::XNode document = OwnerDocument(xpathContext->GetNode());
    Core::String uri;
    // A missing document or an unknown entity name yields the empty string.
    if (!document || !context.GetTopLevelContext()->GetDoctypeSet()->FindUnparsedEntity(document.Get(), name, uri))
      uri.clear();
    return new Xpath::CStringValue(std::move(uri));
  }
};

class CGenerateIdFunction : public CXsltFunction {
public:
  Core::XInterface<Xpath::CValue> Evaluate(CContext& context, Xpath::CContext* xpathContext,
                                           const Xpath::CArgumentList& arguments) override {
    RequireCount(context, arguments, 0, 1, u"generate-id");
    // Without an argument: the context node, which inside a predicate is the
    // node tested, not current().
    Dom::XNode node = arguments.empty() ? xpathContext->GetNode()
                                        : RequireNodeSet(context, *arguments[0], u"generate-id", u"1")->GetFirstNode();
    // An empty node set, or a missing context node, gives the empty string.
    if (!node) return new Xpath::CStringValue(Core::String());
    // A namespace node has no index of its own: its element's index and its
    // place among that element's namespace nodes name it.
    char16_t text[29];
    size_t length = 0;
    text[length++] = u'X';
    // A node with document number 1 and index 0x2A gives "X-00000001-0000002A".
    Hex(text, length, node->GetDocumentNumber());
    if (node->GetNodeType() == Dom::NAMESPACE_NODE) {
      // The 64-bit order key is split into its high and low halves, which gives namespace ids the
      // longer 28-character form.
      uint64_t key = node->GetOrderKey();
      Hex(text, length, uint32_t(key >> 32));
      Hex(text, length, uint32_t(key));
    } else {
      // Any other node uses its index within the document, cut to 32 bits.
      Hex(text, length, uint32_t(Dom::NodeIndexOf(node.Get())));
    }
    return new Xpath::CStringValue(Core::String(text, length));
  }

private:
  // "-" and eight upper-case hexadecimal digits.
  static void Hex(char16_t* text, size_t& length, uint32_t n) {
    text[length++] = u'-';
    // Shifts run from 28 down to 0 in steps of 4, producing eight digits with the most significant
    // first: 0x2A becomes "-0000002A".
    for (int shift = 28; shift >= 0; shift -= 4) text[length++] = u"0123456789ABCDEF"[(n >> shift) & 0xF];
  }
};

class CSystemPropertyFunction : public CXsltFunction {
public:
  Core::XInterface<Xpath::CValue> Evaluate(CContext& context, Xpath::CContext* xpathContext,
                                           const Xpath::CArgumentList& arguments) override {
    RequireCount(context, arguments, 1, 1, u"system-property");
    Core::String namespaceUri, localName;
    // As in XPath, an unprefixed name is in no namespace.
    ResolveName(context, xpathContext, *arguments[0], namespaceUri, localName, false);
    Core::String value;
    if (namespaceUri.empty()) {
      // A name with no namespace reads the environment variable of that name, and an unset
      // variable gives the empty string.
      if (!Core::GetEnvironmentValue(localName, value)) value.clear();
    } else if (namespaceUri == XsltNamespaceUri) {
      // In the XSLT namespace, version is the only number; the vendor names are strings, and every
      // other name, like every other namespace, gives the empty string.
      if (localName == u"version") return new Xpath::CNumberValue(Xpath::CNumber(1.0));
      if (localName == u"vendor") value = u"Veltrix";
      else if (localName == u"vendor-url") value = u"https://veltrix.dev/";
    }
    return new Xpath::CStringValue(std::move(value));
  }
};

class CElementAvailableFunction : public CXsltFunction {
public:
  Core::XInterface<Xpath::CValue> Evaluate(CContext& context, Xpath::CContext* xpathContext,
                                           const Xpath::CArgumentList& arguments) override {
    RequireCount(context, arguments, 1, 1, u"element-available");
    Core::String namespaceUri, localName;
    // Passes true, so an unprefixed name takes the default namespace, unlike the function names
    // handled elsewhere in this file.
    ResolveName(context, xpathContext, *arguments[0], namespaceUri, localName, true);
    bool available = false;
    if (namespaceUri == XsltNamespaceUri) {
      // In the XSLT namespace, availability is decided by the instruction factory's list of names.
      available = CInstructionFactory::IsInstructionName(localName);
    } else if (CNamespaceUriArray* extensions = context.GetCurrentStylesheetElement()->GetExtensionNamespaces()) {
      // A name in an extension namespace is an instruction only when a
      // package implements it.
      Xslt::CExtensionHandler* handler = context.GetTopLevelContext()->GetExtensionHandler();
      // The namespace must be declared as an extension namespace on the current stylesheet
      // element; when that element declares none, the answer stays false.
      available = extensions->Contains(namespaceUri) && handler && handler->IsElementAvailable(namespaceUri, localName);
    }
    return new Xpath::CBooleanValue(available);
  }
};

class CFunctionAvailableFunction : public CXsltFunction {
public:
  Core::XInterface<Xpath::CValue> Evaluate(CContext& context, Xpath::CContext* xpathContext,
                                           const Xpath::CArgumentList& arguments) override {
    RequireCount(context, arguments, 1, 1, u"function-available");
    Core::String namespaceUri, localName;
    // Function names never take the default namespace.
    ResolveName(context, xpathContext, *arguments[0], namespaceUri, localName, false);
    // Asks the evaluation's own library, so the answer follows the same core, XSLT and extension
    // lookup that a call would use; a null library gives false.
    Xpath::CFunctionLibrary* library = xpathContext->GetFunctionLibrary();
    return new Xpath::CBooleanValue(library && library->HasFunction(namespaceUri, localName));
  }
};

} // namespace

// Called from the CXsltFunctionTable constructor; each of the nine names gets its own new
// instance, registered once.
void RegisterXsltFunctions(CXsltFunctionTable& table) {
  table.Register(u"document", Core::XInterface<CXsltFunction>(new CDocumentFunction()).Get());
  table.Register(u"key", Core::XInterface<CXsltFunction>(new CKeyFunction()).Get());
  table.Register(u"format-number", Core::XInterface<CXsltFunction>(new CFormatNumberFunction()).Get());
  table.Register(u"current", Core::XInterface<CXsltFunction>(new CCurrentFunction()).Get());
  table.Register(u"unparsed-entity-uri", Core::XInterface<CXsltFunction>(new CUnparsedEntityUriFunction()).Get());
  table.Register(u"generate-id", Core::XInterface<CXsltFunction>(new CGenerateIdFunction()).Get());
  table.Register(u"system-property", Core::XInterface<CXsltFunction>(new CSystemPropertyFunction()).Get());
  table.Register(u"element-available", Core::XInterface<CXsltFunction>(new CElementAvailableFunction()).Get());
  table.Register(u"function-available", Core::XInterface<CXsltFunction>(new CFunctionAvailableFunction()).Get());
}

} // namespace XsltPrivate
