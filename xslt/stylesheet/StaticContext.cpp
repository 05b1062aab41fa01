/*
 * Gives each stylesheet element being compiled its static context. The context holds the element,
 * a module record shared by every context of the stylesheet document, and what the element
 * inherits from its ancestors: forwards-compatible mode, version, and the extension and excluded
 * namespace lists. The root constructor creates the module and reads the document element; each
 * child context copies its parent's inherited state, then reads its own element's attributes. The
 * attribute readers turn values into strings, URIs, QNames, enums and numbers, and every static
 * error goes through ThrowError, which reports to the error handler before throwing.
 */
#include "xslt/stylesheet/StaticContext.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/KeyedHash.h"
#include "core/StringHelpers.h"
#include "core/Uri.h"
#include "xml/tree/NamespaceScope.h"
#include "xml/tree/QName.h"
#include "xml/xslt/LocationHandler.h"
#include "xml/xslt/StylesheetSpaceHandler.h"
#include "xpath/Number.h"
#include "xslt/stylesheet/XsltAttributes.h"
#include "xslt/base/ErrorHandler.h"
#include "xslt/base/XsltException.h"
#include "xslt/base/XsltImplementation.h"

namespace XsltPrivate {

using Core::String;
using Core::StringView;
using Core::XInterface;

// What every context of one module shares. It keeps the stylesheet
// document alive: handles of its elements do not.
class CStaticContext::CModule : public Core::CInterface {
public:
  // Holds the document so that element handles kept by contexts stay valid.
  Dom::XNode document;
  XInterface<Xslt::CLocationHandler> locationHandler;
  XInterface<Xslt::CXsltImplementation> implementation;
  XInterface<CStylesheetSpaceHandler> spaceHandler;
  // Stored as a plain interface so that the module needs no factory type; reached only through the
  // slot methods.
  XInterface<Core::CInterface> instructionFactory;
  // One namespace map per namespace scope of the document: elements without
  // declarations of their own share their parent's scope.
  std::unordered_map<const Dom::CNamespaceScope*, XInterface<CNamespaceMap>> namespaceMaps;
  // The local bindings visible at the element being compiled, innermost last,
  // and their names, so that a template of thousands of variables is not
  // checked pair by pair.
  std::vector<XInterface<CExpandedName>> localBindings;
  // Holds the NameKey of each entry in localBindings; both shrink together in CBindingScope's
  // destructor.
  std::unordered_set<Core::String, Core::CKeyedStringHash, std::equal_to<>> visibleNames;
};

namespace {

// One string for an expanded name: no URI holds a NUL.
Core::String NameKey(const CExpandedName& name) {
  // For example, {"urn:x", "v"} gives "urn:x\0v". The NUL keeps {"a", "bc"} and {"ab", "c"} apart.
  Core::String key = name.NamespaceUri();
  key += u'\0';
  key += name.LocalName();
  return key;
}

} // namespace

// Appends to tokens without clearing it. Runs of XML space separate tokens, so "  a  b " gives "a"
// and "b", and an all-space value gives nothing.
void SplitTokens(StringView text, std::vector<String>& tokens) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && Core::IsXmlSpace(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !Core::IsXmlSpace(text[i])) ++i;
    if (i > start) tokens.emplace_back(text.substr(start, i - start));
  }
}

CStaticContext::CStaticContext(const Dom::XNode& document, Xslt::CLocationHandler* locationHandler,
                               Xslt::CXsltImplementation* implementation)
    : m_module(new CModule),
      m_extensionNamespaces(new CNamespaceUriArray),
      m_excludedNamespaces(new CNamespaceUriArray) {
  m_module->document = document;
  m_module->locationHandler = locationHandler;
  m_module->implementation = implementation;
  m_module->spaceHandler = new CStylesheetSpaceHandler;
  // With no document element, the document node itself is the context node, and no attributes are
  // read.
  Dom::XNode element = document ? document->GetDocumentElement() : Dom::XNode();
  m_node = element ? element : document;
  if (m_node && m_node->GetNodeType() == Dom::ELEMENT_NODE) ReadElementAttributes(true);
}

// The child shares the parent's module and prefix-list arrays by handle; GetPrefixListAttribute
// builds a new array only when this element adds to a list.
CStaticContext::CStaticContext(CStaticContext& parent, const Dom::XNode& node)
    : m_node(node),
      m_module(parent.m_module),
      m_forwardsCompatible(parent.m_forwardsCompatible),
      m_hasVersion(parent.m_hasVersion),
      m_version(parent.m_version),
      m_extensionNamespaces(parent.m_extensionNamespaces),
      m_excludedNamespaces(parent.m_excludedNamespaces) {
  if (m_node && m_node->GetNodeType() == Dom::ELEMENT_NODE) ReadElementAttributes(false);
}

CStaticContext::~CStaticContext() = default;

Xslt::CLocationHandler* CStaticContext::GetLocationHandler() const { return m_module->locationHandler.Get(); }
Xslt::CXsltImplementation* CStaticContext::GetImplementation() const { return m_module->implementation.Get(); }
CStylesheetSpaceHandler* CStaticContext::GetSpaceHandler() const { return m_module->spaceHandler.Get(); }

Xslt::CExtensionHandler* CStaticContext::GetExtensionHandler() const {
  Xslt::CXsltImplementation* implementation = m_module->implementation.Get();
  return implementation ? implementation->GetExtensionHandler() : nullptr;
}

Core::CInterface* CStaticContext::GetInstructionFactorySlot() const { return m_module->instructionFactory.Get(); }
void CStaticContext::SetInstructionFactorySlot(Core::CInterface* factory) { m_module->instructionFactory = factory; }

// Maps are cached in the module by namespace-scope pointer, so elements with the same scope share
// one map; after the first call this context also keeps its own handle.
CNamespaceMap* CStaticContext::GetNamespaceMap() {
  if (m_namespaceMap) return m_namespaceMap.Get();
  const Dom::CNode* element = NearestElement(m_node.Get());
  const Dom::CNamespaceScope* scope = element ? element->NamespaceScope() : nullptr;
  XInterface<CNamespaceMap>& shared = m_module->namespaceMaps[scope];
  if (!shared) shared = new CNamespaceMap(m_node.Get());
  m_namespaceMap = shared;
  return m_namespaceMap.Get();
}

// ---- classification ------------------------------------------------------------

void CStaticContext::ReadElementAttributes(bool root) {
  const Dom::CNode* element = m_node.Get();
  m_isXsltElement = element->NamespaceUriView() == XsltNamespaceUri;
  // XSLT elements carry these attributes plainly, every other element in the
  // XSLT namespace.
  StringView attributeNamespace = m_isXsltElement ? StringView() : XsltNamespaceUri;
  // The version is read before the prefix lists, which it lets ignore where
  // 1.0 does not allow their values.
  String version;
  // XSLT elements other than the root read no version. For example, version="2.0" makes
  // forwardsCompatible true, "1.0" makes it false, and an absent version inherits the parent's
  // mode.
  bool hasVersion = (root || !m_isXsltElement) && GetAttributeNS(attributeNamespace, u"version", version);
  bool forwardsCompatible = hasVersion ? version != u"1.0" : m_forwardsCompatible;
  if (root || !m_isXsltElement) {
    // extension-element-prefixes is read under this element's own version, so a 2.0 element
    // ignores an undeclared prefix in it.
    m_extensionNamespaces = GetPrefixListAttribute(m_extensionNamespaces, attributeNamespace,
                                                   u"extension-element-prefixes", forwardsCompatible);
  }
  // The element's own extension-element-prefixes counts, so an element can declare its own
  // namespace as an extension namespace.
  m_isExtensionElement = m_extensionNamespaces->Contains(element->NamespaceUriView());
  m_isLiteralResultElement = !m_isXsltElement && !m_isExtensionElement;
  // Only the root and literal result elements commit their version and read
  // exclude-result-prefixes; an extension element's version only decides how its
  // extension-element-prefixes is read.
  if (root || m_isLiteralResultElement) {
    if (hasVersion) {
      m_forwardsCompatible = forwardsCompatible;
      m_hasVersion = true;
      m_version = std::move(version);
    }
    m_excludedNamespaces = GetPrefixListAttribute(m_excludedNamespaces, attributeNamespace,
                                                  u"exclude-result-prefixes", m_forwardsCompatible);
  }
  // Attribute names of XSLT elements are checked only outside forwards-compatible mode.
  if (m_isXsltElement && !m_forwardsCompatible) CheckXsltAttributes();
}

void CStaticContext::CheckXsltAttributes() {
  const Dom::CNode* element = m_node.Get();
  int32_t count = element->AttributeCount();
  if (count == 0) return;
  const CAttributeNames* allowed = FindXsltAttributes(element->LocalNameView());
  if (!allowed) return;
  for (int32_t i = 0; i < count; ++i) {
    const Dom::CNode* attribute = element->AttributeAt(i);
    // Qualified attributes are always allowed, and elements for which FindXsltAttributes has no
    // table are not checked.
    if (!attribute->NamespaceUriView().empty()) continue;
    Core::StringView name = attribute->NodeNameView();
    if (std::find(allowed->begin(), allowed->end(), name) == allowed->end())
      ThrowError(ErrorInvalidAttributeName, name);
  }
}

XInterface<CNamespaceUriArray> CStaticContext::GetPrefixListAttribute(const XInterface<CNamespaceUriArray>& inherited,
                                                                      StringView namespaceUri, StringView name,
                                                                      bool forwardsCompatible) {
  String value;
  if (!GetAttributeNS(namespaceUri, name, value)) return inherited;
  // The new list is the inherited URIs followed by this element's, so lists only grow down the
  // tree; "#default" resolves through FindPrefix to the default namespace or to empty.
  XInterface<CNamespaceUriArray> list = new CNamespaceUriArray;
  list->AddAll(*inherited);
  std::vector<String> tokens;
  SplitTokens(value, tokens);
  for (const String& token : tokens) {
    String uri;
    if (FindPrefix(token, uri)) {
      list->Add(uri);
    } else if (forwardsCompatible) {
      // A value 1.0 does not allow: the attribute is ignored, not the token.
      return inherited;
    } else {
      ThrowError(ErrorUndefinedPrefix, token);
    }
  }
  return list;
}

// ---- attributes ----------------------------------------------------------------

const Dom::CNode* CStaticContext::FindAttribute(StringView name) const {
  const Dom::CNode* element = m_node.Get();
  if (!element) return nullptr;
  int32_t count = element->AttributeCount();
  for (int32_t i = 0; i < count; ++i) {
    const Dom::CNode* attribute = element->AttributeAt(i);
    // Compares the name as written, prefix included, so "version" does not find "xsl:version".
    if (attribute->NodeNameView() == name) return attribute;
  }
  return nullptr;
}

bool CStaticContext::GetAttributeNS(StringView namespaceUri, StringView localName, String& value) const {
  if (namespaceUri.empty()) {
    // With no namespace, the local name is looked up as a name without prefix.
    const Dom::CNode* attribute = FindAttribute(localName);
    if (!attribute) return false;
    value.assign(attribute->ValueView());
    return true;
  }
  const Dom::CNode* element = m_node.Get();
  if (!element) return false;
  // Usually no attribute or a single one qualifies; only several (one name
  // under two prefixes of the same URI) need the namespace-map order.
  const Dom::CNode* found = nullptr;
  int32_t matches = 0;
  int32_t count = element->AttributeCount();
  for (int32_t i = 0; i < count; ++i) {
    const Dom::CNode* attribute = element->AttributeAt(i);
    if (attribute->LocalNameView() == localName && attribute->NamespaceUriView() == namespaceUri) {
      if (!found) found = attribute;
      ++matches;
    }
  }
  // Example: x:version and y:version with x and y both bound to the XSLT URI. The winner is the
  // first prefix, in the element's namespace-scope order, whose attribute exists, not the first in
  // attribute order.
  if (matches > 1) {
    const Dom::CNamespaceScope* scope = element->NamespaceScope();
    for (int32_t k = 0; scope && k < scope->GetCount(); ++k) {
      const Dom::CNamespaceNode* entry = scope->GetItem(k);
      StringView prefix(entry->prefix, entry->prefixLength);
      if (prefix.empty() || StringView(entry->namespaceUri, entry->uriLength) != namespaceUri) continue;
      String qualifiedName(prefix);
      qualifiedName += u':';
      qualifiedName += localName;
      if (const Dom::CNode* attribute = FindAttribute(qualifiedName)) {
        found = attribute;
        break;
      }
    }
  }
  if (!found) return false;
  value.assign(found->ValueView());
  return true;
}

const Dom::CNode* CStaticContext::FindRequiredAttribute(StringView name, bool required) {
  const Dom::CNode* attribute = FindAttribute(name);
  // ThrowError does not return, so a required attribute never comes back null.
  if (!attribute && required) ThrowError(ErrorMissingAttribute, name);
  return attribute;
}

bool CStaticContext::GetRequiredAttribute(StringView name, String& value, bool required) {
  const Dom::CNode* attribute = FindRequiredAttribute(name, required);
  if (!attribute) return false;
  value.assign(attribute->ValueView());
  return true;
}

bool CStaticContext::GetAttribute(StringView name, String& value, bool required) {
  return GetRequiredAttribute(name, value, required);
}

String CStaticContext::GetAttributeOrDefault(StringView name, StringView defaultValue) {
  String value;
  // Absence never throws here; it gives the default.
  if (!GetRequiredAttribute(name, value, false)) value.assign(defaultValue);
  return value;
}

bool CStaticContext::GetUriAttribute(StringView name, String& uri, bool required) {
  String value;
  if (!GetRequiredAttribute(name, value, required)) return false;
  // Relative values are resolved against the element's base URI by ResolveUri.
  uri = ResolveUri(value);
  return true;
}

XInterface<CExpandedName> CStaticContext::GetQNameAttribute(StringView name, bool useDefault, bool required) {
  const Dom::CNode* attribute = FindRequiredAttribute(name, required);
  if (!attribute) return nullptr;
  // Where a disallowed value may be ignored, a non-QName gives null; otherwise RequireQName
  // throws.
  if (!Dom::IsQName(attribute->ValueView()) && IgnoresDisallowedValue(required)) return nullptr;
  RequireQName(name, attribute->ValueView());
  return ResolveQName(attribute->ValueView(), useDefault);
}

void CStaticContext::RequireQName(StringView attributeName, StringView value) {
  if (!Dom::IsQName(value)) ThrowError(ErrorInvalidAttributeValue, attributeName, value);
}

bool CStaticContext::GetPrefixAttribute(StringView name, String& namespaceUri, bool required) {
  String value;
  if (!GetRequiredAttribute(name, value, required)) return false;
  namespaceUri = ResolvePrefix(value);
  return true;
}

bool CStaticContext::GetTokenListAttribute(StringView name, std::vector<String>& tokens, bool required) {
  // Cleared first, so a false return leaves tokens empty.
  tokens.clear();
  String value;
  if (!GetRequiredAttribute(name, value, required)) return false;
  SplitTokens(value, tokens);
  return true;
}

namespace {

// False when the list is ignored: a token is no QName in forwards-compatible
// mode.
bool ResolveQNameList(CStaticContext& context, StringView name, StringView value,
                      std::vector<XInterface<CExpandedName>>& names, bool useDefault, bool required) {
  std::vector<String> tokens;
  SplitTokens(value, tokens);
  // Every token is checked before any is resolved, so an ignored list adds no names.
  if (context.IgnoresDisallowedValue(required)) {
    for (const String& token : tokens)
      if (!Dom::IsQName(token)) return false;
  }
  names.reserve(tokens.size());
  for (const String& token : tokens) {
    context.RequireQName(name, token);
    names.push_back(context.ResolveQName(token, useDefault));
  }
  return true;
}

} // namespace

bool CStaticContext::GetQNameListAttribute(StringView name, std::vector<XInterface<CExpandedName>>& names,
                                           bool useDefault, bool required) {
  names.clear();
  String value;
  if (!GetRequiredAttribute(name, value, required)) return false;
  return ResolveQNameList(*this, name, value, names, useDefault, required);
}

bool CStaticContext::GetXsltQNameListAttribute(StringView localName, std::vector<XInterface<CExpandedName>>& names,
                                               bool useDefault, bool required) {
  names.clear();
  String value;
  if (!GetAttributeNS(XsltNamespaceUri, localName, value)) {
    if (required) ThrowError(ErrorMissingAttribute, localName);
    return false;
  }
  return ResolveQNameList(*this, localName, value, names, useDefault, required);
}

int32_t CStaticContext::GetEnumAttribute(StringView name, const CEnumItem* table, int32_t defaultValue,
                                         bool required) {
  String value;
  if (!GetRequiredAttribute(name, value, required)) return defaultValue;
  // The table ends at a row whose text is null, and the first equal row wins. ThrowError does not
  // return, so the function needs no return after it.
  for (const CEnumItem* row = table; row->text; ++row) {
    if (value == row->text) return row->value;
  }
  if (IgnoresDisallowedValue(required)) return defaultValue;
  ThrowError(ErrorInvalidAttributeValue, name, value);
}

bool CStaticContext::GetYesNoAttribute(StringView name, bool defaultValue, bool required) {
  static const CEnumItem kYesNo[] = {{u"yes", 1}, {u"no", 0}, {nullptr, 0}};
  // For example, an absent attribute with defaultValue true maps to 1, which gives true.
  return GetEnumAttribute(name, kYesNo, defaultValue ? 1 : 0, required) != 0;
}

bool CStaticContext::GetNumberAttribute(StringView name, double& number, bool required) {
  String value;
  if (!GetRequiredAttribute(name, value, required)) return false;
  Xpath::CNumber parsed;
  // Parsed with XPath number syntax; a value that does not parse is either ignored (false) or a
  // static error.
  if (!Xpath::CNumber::FromString(value, parsed)) {
    if (IgnoresDisallowedValue(required)) return false;
    number = 0;
    ThrowError(ErrorInvalidAttributeValue, name, value);
  }
  number = parsed.GetValue();
  return true;
}

// ---- names and URIs --------------------------------------------------------------

XInterface<CExpandedName> CStaticContext::ResolveQName(StringView qualifiedName, bool useDefault) {
  auto [prefix, localName] = Dom::SplitQName(qualifiedName);
  // With useDefault, "x" resolves through "#default" to the default namespace or to empty; without
  // it, an unprefixed name has an empty URI. An undeclared prefix throws in ResolvePrefix.
  if (prefix.empty() && useDefault) prefix = u"#default";
  String namespaceUri;
  if (!prefix.empty()) namespaceUri = ResolvePrefix(prefix);
  return new CExpandedName(std::move(namespaceUri), String(localName));
}

bool CStaticContext::FindPrefix(StringView prefix, String& namespaceUri) const {
  const Dom::CNode* element = NearestElement(m_node.Get());
  const Dom::CNamespaceScope* scope = element ? element->NamespaceScope() : nullptr;
  bool isDefault = prefix == u"#default";
  // "#default" looks up the empty prefix and never fails: with no default namespace it gives an
  // empty URI and true. A named prefix bound to an empty URI counts as undeclared and gives false.
  const Dom::CNamespaceNode* entry = scope ? scope->Find(isDefault ? StringView() : prefix) : nullptr;
  if (entry && !isDefault && entry->uriLength == 0) entry = nullptr;
  if (entry) {
    namespaceUri.assign(entry->namespaceUri, entry->uriLength);
    return true;
  }
  namespaceUri.clear();
  return isDefault;
}

String CStaticContext::ResolvePrefix(StringView prefix) {
  String uri;
  if (!FindPrefix(prefix, uri)) ThrowError(ErrorUndefinedPrefix, prefix);
  return uri;
}

String CStaticContext::ResolveUri(StringView reference) {
  Uri::CUri parsed;
  try {
    parsed.Parse(reference);
  } catch (const Uri::CUriException& e) {
    ThrowError(ErrorInvalidUriSyntax, reference, e.GetMessage());
  }
  // An absolute reference is returned as written; a relative one needs the node's base URI from
  // the location handler, and each failure is a static error.
  if (parsed.IsAbsolute()) return String(reference);
  String base;
  Xslt::CLocationHandler* locationHandler = m_module->locationHandler.Get();
  if (!m_node || !locationHandler || !locationHandler->GetBaseUri(m_node->GetIdentity(), base)) {
    ThrowError(ErrorCannotResolveUri, reference);
  }
  Uri::CUri baseUri;
  try {
    baseUri.Parse(base);
  } catch (const Uri::CUriException& e) {
    ThrowError(ErrorInvalidUriSyntax, base, e.GetMessage());
  }
  String result;
  try {
    baseUri.Resolve(result, reference);
  } catch (const Uri::CUriException&) {
    ThrowError(ErrorCannotResolveUri, reference);
  }
  return result;
}

// Records the size of the binding stack; the destructor drops every binding declared since, also
// when an exception unwinds the scope.
CStaticContext::CBindingScope::CBindingScope(CStaticContext& context)
    : m_context(context), m_size(context.m_module->localBindings.size()) {}

CStaticContext::CBindingScope::~CBindingScope() {
  CModule& module = *m_context.m_module;
  // Erasing by key is exact: DeclareLocalBinding throws before pushing a name that is already
  // visible, so no two visible bindings share a key.
  for (size_t i = m_size; i < module.localBindings.size(); ++i) module.visibleNames.erase(NameKey(*module.localBindings[i]));
  module.localBindings.resize(m_size);
}

void CStaticContext::DeclareLocalBinding(CExpandedName* name) {
  // A name visible from any enclosing scope counts as a duplicate, not just one in the innermost
  // scope.
  if (!m_module->visibleNames.insert(NameKey(*name)).second) {
    ThrowError(ErrorDuplicateVariableName, name->NamespaceUri(), name->LocalName());
  }
  m_module->localBindings.emplace_back(name);
}

void CStaticContext::RequireEmptyContent() {
  for (const Dom::CNode* child = m_node->FirstChild(); child; child = child->NextSibling()) {
    // Only children that IsIgnoredInStylesheet accepts may appear.
    if (!IsIgnoredInStylesheet(child)) ThrowError(ErrorContentMustBeEmpty);
  }
}

// ---- errors ----------------------------------------------------------------------

namespace {

Xslt::CXsltException MakeException(const Dom::XNode& node, int32_t code, StringView argument1,
                                   StringView argument2) {
  // Without a node, the exception carries the identity {0, 0} and an empty name.
  Dom::CNodeIdentity identity = node ? node->GetIdentity() : Dom::CNodeIdentity{0, 0};
  String name = node ? String(node->NodeNameView()) : String();
  return Xslt::CXsltException(code, identity, std::move(name), String(argument1), String(argument2));
}

} // namespace

void CStaticContext::ThrowError(int32_t code, StringView argument1, StringView argument2) {
  Xslt::CXsltException exception = MakeException(m_node, code, argument1, argument2);
  Xslt::CXsltImplementation* implementation = m_module->implementation.Get();
  // Reported before throwing, so the handler sees every static error even when a caller catches
  // the exception.
  if (Xslt::CErrorHandler* handler = implementation ? implementation->GetErrorHandler() : nullptr) {
    handler->Report(2, exception, m_module->locationHandler.Get());
  }
  throw exception;
}

// Reports in the same way as ThrowError but returns, leaving the caller to decide what follows.
void CStaticContext::ReportExtensionError(StringView text) {
  Xslt::CXsltException exception = MakeException(m_node, ErrorExtensionText, text, {});
  Xslt::CXsltImplementation* implementation = m_module->implementation.Get();
  if (Xslt::CErrorHandler* handler = implementation ? implementation->GetErrorHandler() : nullptr) {
    handler->Report(2, exception, m_module->locationHandler.Get());
  }
}

} // namespace XsltPrivate
