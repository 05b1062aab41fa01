/*
 * Compiles xsl:output into a COutputOptions record: the method, five text settings, three yes/no
 * flags and cdata-section-elements. Only attributes that are present set anything, so the record
 * holds just what this one declaration gives.
 */
#include "xslt/stylesheet/Output.h"

#include "xml/tree/QName.h"
#include "xslt/stylesheet/StaticContext.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

namespace {

// Absent is passed as the default to GetEnumAttribute, so a missing flag can be told apart from
// "no".
enum : int32_t { Absent = -1, No = 0, Yes = 1 };
const CEnumItem kYesNo[] = {{u"yes", Yes}, {u"no", No}, {nullptr, 0}};

// In forwards-compatible mode a method 1.0 does not allow leaves the default
// choice.
bool IsIgnoredMethod(const CStaticContext& context, const Core::String& method) {
  // Outside forwards-compatible mode no method is ignored, and an unknown one throws below.
  if (!context.IsForwardsCompatible()) return false;
  // In forwards-compatible mode "foo" is ignored, "a:b" is kept and resolved, and a value with a
  // colon that is not a QName is ignored.
  if (Dom::HasColon(method)) return !Dom::IsQName(method);
  return method != u"xml" && method != u"html" && method != u"text";
}

} // namespace

void COutput::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  using Xslt::COutputOptions;

  Core::String method;
  if (context.GetAttribute(u"method", method, false) && !IsIgnoredMethod(context, method)) {
    if (Dom::HasColon(method)) {
      context.RequireQName(u"method", method);
      if (Core::XInterface<CExpandedName> name = context.ResolveQName(method, false))
        m_settings.SetMethodName(name->NamespaceUri(), name->LocalName());
    } else if (method == u"xml") {
      m_settings.SetMethod(COutputOptions::kXml);
    } else if (method == u"html") {
      m_settings.SetMethod(COutputOptions::kHtml);
    } else if (method == u"text") {
      m_settings.SetMethod(COutputOptions::kText);
    } else {
      context.ThrowError(Xslt::CXsltException::InvalidAttributeValue, u"method", method);
    }
  }

  // Pairs each attribute with its setter, so a present attribute is copied as written; for
  // example, encoding="UTF-8" calls SetEncoding with that text.
  struct CTextSetting {
    const char16_t* name;
    void (COutputOptions::*set)(Core::StringView);
  } texts[] = {
      {u"version", &COutputOptions::SetVersion},
      {u"encoding", &COutputOptions::SetEncoding},
      {u"doctype-public", &COutputOptions::SetDoctypePublic},
      {u"doctype-system", &COutputOptions::SetDoctypeSystem},
      {u"media-type", &COutputOptions::SetMediaType},
  };
  Core::String text;
  // The text buffer is reused; a setter runs only when GetAttribute found the attribute.
  for (const CTextSetting& setting : texts)
    if (context.GetAttribute(setting.name, text, false)) (m_settings.*setting.set)(text);

  struct CYesNoSetting {
    const char16_t* name;
    void (COutputOptions::*set)(bool);
  } flags[] = {
      {u"omit-xml-declaration", &COutputOptions::SetOmitXmlDeclaration},
      {u"standalone", &COutputOptions::SetStandalone},
      {u"indent", &COutputOptions::SetIndent},
  };
  for (const CYesNoSetting& setting : flags) {
    // A value other than yes or no is a static error, unless IgnoresDisallowedValue lets it pass,
    // in which case it counts as absent.
    int32_t code = context.GetEnumAttribute(setting.name, kYesNo, Absent, false);
    if (code != Absent) (m_settings.*setting.set)(code == Yes);
  }

  // useDefault true: unprefixed element names take the default namespace.
  context.GetQNameListAttribute(u"cdata-section-elements", m_cdataSectionElements, true, false);
}

} // namespace XsltPrivate
