/*
 * Compiles one stylesheet module and, through xsl:import and xsl:include, every module it loads.
 * CompileModule finds the document's root element, builds a root static context, decides whether
 * the root is xsl:stylesheet/xsl:transform or a simplified stylesheet, and sorts top-level
 * declarations into per-kind lists. An import builds a child CStylesheet that shares the module
 * texts, space rules and implementation, while an include compiles its document straight into this
 * module. m_loading is a chain of the URIs being loaded, swapped in and restored by CLoadingScope
 * and used to reject cycles and over-deep nesting.
 */
#include "xslt/stylesheet/Stylesheet.h"

#include <optional>
#include <vector>

#include "core/StringHelpers.h"
#include "xml/tree/DocumentFactory.h"
#include "xml/xslt/StylesheetSpaceHandler.h"
#include "xslt/stylesheet/InstructionFactory.h"
#include "xslt/stylesheet/StaticContext.h"
#include "xslt/base/DocumentFactory.h"
#include "xslt/base/InputHandler.h"
#include "xslt/base/ErrorHandler.h"
#include "xslt/base/XsltException.h"
#include "xslt/base/XsltImplementation.h"

namespace XsltPrivate {

// Restores the chain of loading modules when an include or a module ends.
class CStylesheet::CLoadingScope {
public:
  // Installs the new chain head and restores the saved one on destruction, so the chain is correct
  // again after a static error is thrown through an include or module.
  CLoadingScope(CStylesheet& module, const CLoadLink* link) : m_module(module), m_saved(module.m_loading) {
    module.m_loading = link;
  }
  ~CLoadingScope() { m_module.m_loading = m_saved; }
  CLoadingScope(const CLoadingScope&) = delete;
  CLoadingScope& operator=(const CLoadingScope&) = delete;

private:
  CStylesheet& m_module;
  const CLoadLink* m_saved;
};

CStylesheet::CStylesheet() = default;
CStylesheet::~CStylesheet() = default;

void CStylesheet::Compile(Xslt::CXsltImplementation* implementation, const Dom::XNode& document,
                          Xslt::CLocationHandler* locationHandler, Xslt::CSpaceHandler* spaceRules,
                          int32_t& importPrecedence) {
  // Only the principal module starts with a null chain; Settle runs on the shared module texts
  // after the whole tree of modules has compiled without throwing.
  CompileModule(implementation, document, locationHandler, spaceRules, importPrecedence, nullptr);
  m_moduleTexts->Settle();
}

void CStylesheet::CompileModule(Xslt::CXsltImplementation* implementation, const Dom::XNode& document,
                                Xslt::CLocationHandler* locationHandler, Xslt::CSpaceHandler* spaceRules,
                                int32_t& importPrecedence, const CLoadLink* loading) {
  m_implementation = implementation;
  // Imported modules receive the principal's handler, so every module adds its strip and preserve
  // rules to one handler.
  m_spaceRules = spaceRules ? spaceRules : new Xslt::CSpaceHandler;
  m_importPrecedence = importPrecedence;
  // The shared module texts are marked wanted as soon as any loaded document passes MayLoadModule;
  // once set, the check is skipped.
  if (!m_moduleTexts->IsWanted() && MayLoadModule(document.Get())) m_moduleTexts->SetWanted();

  // The root is the document's first element child; a null document or one with no element is
  // reported with severity 2 and thrown without an element context.
  Dom::CNode* root = document ? document->FirstChild() : nullptr;
  while (root && root->GetNodeType() != Dom::ELEMENT_NODE) root = root->NextSibling();
  if (!root) {
    Xslt::CXsltException error(Xslt::CXsltException::InvalidStylesheet);
    implementation->GetErrorHandler()->Report(2, error, locationHandler);
    throw error;
  }

  // The principal module starts the chain of loading modules with its own
  // URI, where its location is known.
  Core::String ownUri;
  CLoadLink own{{}, nullptr};
  // Without a known base URI the chain stays empty here, so a later href equal to the principal's
  // own URI is not caught by the URI check, only by the nesting limit.
  if (!loading && locationHandler && locationHandler->GetBaseUri(root->GetIdentity(), ownUri)) {
    own.uri = ownUri;
    loading = &own;
  }
  CLoadingScope scope(*this, loading);

  Core::XInterface<CStaticContext> rootContext(new CStaticContext(document, locationHandler, implementation));
  // Each module's root context gets its own factory, which its descendant contexts share.
  rootContext->SetInstructionFactory(new CInstructionFactory);
  CStylesheetElement::Compile(*rootContext);
  if (CheckRootElement(*rootContext) == ERootKind::Stylesheet) {
    ReadId(*rootContext);
    CompileTopLevelElements(*rootContext);
  } else {
    CompileSimplifiedStylesheet(*rootContext);
  }

  // The caller's counter becomes this module's precedence plus one, and Import passes
  // m_importPrecedence itself. Example: the principal starts at 0 and imports A, which gets 0 and
  // imports B at 0; B sets A's value to 1, A sets the principal's to 2, so the principal's
  // declarations outrank both.
  importPrecedence = m_importPrecedence + 1;
}

// An XSLT root must be stylesheet or transform and carry a version; any other root is a simplified
// stylesheet, which needs a version and must not be an extension element.
CStylesheet::ERootKind CStylesheet::CheckRootElement(CStaticContext& rootContext) {
  if (rootContext.IsXsltElement()) {
    Core::StringView localName = rootContext.GetNode()->LocalNameView();
    if (localName != u"stylesheet" && localName != u"transform")
      rootContext.ThrowError(Xslt::CXsltException::InvalidStylesheet);
    if (!rootContext.HasVersion()) rootContext.ThrowError(Xslt::CXsltException::MissingAttribute, u"version");
    return ERootKind::Stylesheet;
  }
  // Any document would otherwise run as a stylesheet that copies itself.
  if (rootContext.IsExtensionElement() || !rootContext.HasVersion())
    rootContext.ThrowError(Xslt::CXsltException::InvalidStylesheet);
  return ERootKind::Simplified;
}

void CStylesheet::ReadId(CStaticContext& rootContext) { m_hasId = rootContext.GetAttribute(u"id", m_id, false); }

// importsAllowed is cleared by any XSLT child other than import, so an xsl:import after include,
// strip-space or a declaration is an error, while foreign-namespace elements before it are not.
void CStylesheet::CompileTopLevelElements(CStaticContext& rootContext) {
  bool importsAllowed = true;
  Dom::XNode root = rootContext.GetNode();
  for (Dom::CNode* child = root->FirstChild(); child; child = child->NextSibling()) {
    int32_t type = child->GetNodeType();
    if (IsIgnoredInStylesheet(child)) continue;
    Core::XInterface<CStaticContext> context(new CStaticContext(rootContext, Dom::XNode(child)));
    // Comments and processing instructions were skipped above, so any remaining non-element child
    // is an error.
    if (type != Dom::ELEMENT_NODE) context->ThrowError(Xslt::CXsltException::InvalidStylesheetContent);
    if (!context->IsXsltElement()) {
      // An unqualified top-level element is an error unless forwards-compatible; elements in any
      // other non-XSLT namespace are ignored.
      if (child->NamespaceUriView().empty() && !context->IsForwardsCompatible())
        context->ThrowError(Xslt::CXsltException::InvalidTopLevelElement);
      continue;
    }
    Core::StringView localName = child->LocalNameView();
    if (localName == u"import") {
      if (!importsAllowed) context->ThrowError(Xslt::CXsltException::MisplacedImport);
      Import(*context);
      continue;
    }
    if (localName == u"include") Include(*context);
    else if (localName == u"preserve-space") AddSpaceRules(*context, true);
    else if (localName == u"strip-space") AddSpaceRules(*context, false);
    else CompileDeclaration(*context);
    importsAllowed = false;
  }
}

void CStylesheet::CompileSimplifiedStylesheet(CStaticContext& rootContext) {
  Core::XInterface<CTemplate> rule(new CTemplate);
  // The whole literal result root becomes a single template of this module.
  rule->CompileRootTemplate(rootContext, this);
  m_templates.Append(rule);
}

namespace {

// Creates a declaration of type T, compiles it from the context and returns it for appending to
// its list.
template <class T>
Core::XInterface<T> CompileNew(CStaticContext& context) {
  Core::XInterface<T> declaration(new T);
  declaration->Compile(context);
  return declaration;
}

} // namespace

void CStylesheet::CompileDeclaration(CStaticContext& context) {
  // Top-level bindings are global: none is visible to the next declaration.
  CStaticContext::CBindingScope scope(context);
  Core::StringView localName = context.GetNode()->LocalNameView();
  if (localName == u"template") {
    Core::XInterface<CTemplate> rule(new CTemplate);
    rule->Compile(context, this);
    m_templates.Append(rule);
  } else if (localName == u"attribute-set") {
    m_attributeSets.Append(CompileNew<CAttributeSet>(context));
  } else if (localName == u"decimal-format") {
    m_decimalFormats.Append(CompileNew<CDecimalFormat>(context));
  } else if (localName == u"key") {
    m_keys.Append(CompileNew<CKey>(context));
  } else if (localName == u"namespace-alias") {
    m_namespaceAliases.Append(CompileNew<CNamespaceAlias>(context));
  } else if (localName == u"output") {
    m_outputs.Append(CompileNew<COutput>(context));
  } else if (localName == u"param") {
    m_params.Append(CompileNew<CParam>(context));
  } else if (localName == u"variable") {
    m_variables.Append(CompileNew<CVariable>(context));
  } else if (!context.IsForwardsCompatible()) {
    context.ThrowError(Xslt::CXsltException::InvalidTopLevelElement);
  }
}

// Walks the chain from the current module upward, comparing the resolved href exactly with each
// URI and counting links. Example: principal with a known URI including A which includes B gives a
// chain of three links when B's href is read.
Core::String CStylesheet::ReadModuleHref(CStaticContext& context) const {
  Core::String uri;
  context.GetUriAttribute(u"href", uri, true);
  int32_t depth = 0;
  for (const CLoadLink* link = m_loading; link; link = link->parent, ++depth) {
    if (link->uri == uri)
      context.ThrowError(Xslt::CXsltException::StylesheetRetrievalError, uri,
                         u"The stylesheet imports or includes itself");
  }
  if (depth >= MaxModuleNesting)
    context.ThrowError(Xslt::CXsltException::StylesheetRetrievalError, uri,
                       u"Imports and includes nested deeper than " + Core::IntToWideString(MaxModuleNesting));
  return uri;
}

void CStylesheet::Import(CStaticContext& context) {
  Core::String uri = ReadModuleHref(context);
  Dom::XNode document = LoadModuleDocument(context, uri);
  // The child module is appended only after CompileModule returns, so a static error in it leaves
  // m_imports unchanged; link lives on this frame for the whole compile.
  Core::XInterface<CStylesheet> module(new CStylesheet);
  module->m_moduleTexts = m_moduleTexts;
  CLoadLink link{uri, m_loading};
  module->CompileModule(m_implementation.Get(), document, context.GetLocationHandler(), m_spaceRules.Get(),
                        m_importPrecedence, &link);
  m_imports.Append(module);
}

// An included module's declarations and space rules land in this module's lists at this module's
// current precedence; its id attribute is not read.
void CStylesheet::Include(CStaticContext& context) {
  Core::String uri = ReadModuleHref(context);
  Dom::XNode document = LoadModuleDocument(context, uri);
  Dom::CNode* root = document->FirstChild();
  while (root && root->GetNodeType() != Dom::ELEMENT_NODE) root = root->NextSibling();
  if (!root) context.ThrowError(Xslt::CXsltException::InvalidStylesheet);
  if (!m_moduleTexts->IsWanted() && MayLoadModule(document.Get())) m_moduleTexts->SetWanted();

  CLoadLink link{uri, m_loading};
  CLoadingScope scope(*this, &link);
  Core::XInterface<CStaticContext> rootContext(
      new CStaticContext(document, context.GetLocationHandler(), m_implementation.Get()));
  rootContext->SetInstructionFactory(new CInstructionFactory);
  if (CheckRootElement(*rootContext) == ERootKind::Stylesheet) CompileTopLevelElements(*rootContext);
  else CompileSimplifiedStylesheet(*rootContext);
}

// Parses the URI into a new document with text keeping on, records the text under the URI in the
// shared module texts, and turns any Core::IException from creation or parsing into a retrieval
// error carrying its message; ThrowError does not return.
Dom::XNode CStylesheet::LoadModuleDocument(CStaticContext& context, const Core::String& uri) {
  Dom::XNode document;
  Core::String message;
  try {
    document = m_implementation->GetDocumentFactory()->CreateDocument();
    Core::XInterface<Sxp::IDocumentHandler> builder = m_implementation->GetDocumentHandlerFactory()->CreateDocumentHandler(
        document, context.GetSpaceHandler(), context.GetLocationHandler());
    Core::XInterface<Xslt::CBasicInputHandler> input(new Xslt::CBasicInputHandler(m_implementation.Get()));
    input->SetUri(uri);
    input->SetDocumentHandler(builder.Get());
    input->KeepText();
    input->Parse();
    m_moduleTexts->Add(uri, input->TakeText().Get());
    return document;
  } catch (const Core::IException& e) {
    message = e.GetMessage();
  }
  context.ThrowError(Xslt::CXsltException::StylesheetRetrievalError, uri, message);
}

void CStylesheet::AddSpaceRules(CStaticContext& context, bool preserve) {
  std::vector<Core::String> tokens;
  context.GetTokenListAttribute(u"elements", tokens, true);
  for (const Core::String& token : tokens) {
    // "*" matches every element; "p:*" matches every element in p's namespace, and the length
    // check sends a bare ":*" to the QName branch; other tokens resolve without the default
    // namespace, so an unprefixed name means no namespace.
    if (token == u"*") {
      m_spaceRules->AddRule(std::nullopt, std::nullopt, m_importPrecedence, preserve);
    } else if (token.size() > 2 && token.ends_with(u":*")) {
      Core::String uri = context.ResolvePrefix(Core::StringView(token).substr(0, token.size() - 2));
      m_spaceRules->AddRule(Core::StringView(uri), std::nullopt, m_importPrecedence, preserve);
    } else {
      Core::XInterface<CExpandedName> name = context.ResolveQName(token, false);
      m_spaceRules->AddRule(Core::StringView(name->NamespaceUri()), Core::StringView(name->LocalName()),
                            m_importPrecedence, preserve);
    }
  }
}

} // namespace XsltPrivate
