/*
 * Runs the sort and group elements of the report package. A group element first clears the run's
 * pending sort keys, then runs its sort children, and each of those adds one key to the run's
 * report context. It then asks that context to sort the selection and split it into groups of
 * neighbours. Finally it runs its other content once per group and pops the group, even when the
 * content throws.
 */
#include <initializer_list>

#include "extensions/reports/ReportsException.h"
#include "extensions/reports/ReportsPackage.h"
#include "extensions/reports/ReportsPackageContext.h"
#include "xslt/base/ExtensionContentType.h"

namespace XsltReports {

namespace {

// Pairs an allowed literal value of a sort attribute with the number stored for it in the sort
// attributes.
struct CChoice {
  const char16_t* text;
  int32_t value;
};

// The template's value among the choices, compared exactly; absent gives 0.
int32_t EvaluateChoice(Xslt::CExtensionContext* context, const Xslt::CAvt* avt, const char16_t* attribute,
                       std::initializer_list<CChoice> choices) {
  if (!avt) return 0;
  Core::String text = context->EvaluateAvt(avt);
  for (const CChoice& choice : choices)
    if (text == choice.text) return choice.value;
  // For example, order="Descending" matches neither choice, so the error carries the attribute
  // name and the text "Descending".
  context->ReportError(
      CXsltReportsException(CXsltReportsException::InvalidComputedAttributeValue, attribute, std::move(text)));
  __builtin_unreachable();  // ReportError throws
}

} // namespace

// ---- sort --------------------------------------------------------------------

void CSortElement::Compile(Xslt::CExtensionStaticContext* context) {
  // The default "." makes each node's own string value its key.
  m_select = context->CompileExpressionAttribute(u"select", u".", false);
  m_lang = context->CompileAvtAttribute(u"lang", nullptr, false);
  m_dataType = context->CompileAvtAttribute(u"data-type", u"text", false);
  m_order = context->CompileAvtAttribute(u"order", u"ascending", false);
  m_caseOrder = context->CompileAvtAttribute(u"case-order", nullptr, false);
}

// The templates see the group element's current node; select is evaluated
// later, once per node to sort.
void CSortElement::Execute(Xslt::CExtensionContext* context) {
  CReportsPackageContext* reports = GetReportsContext(context);
  Xslt::CSortAttributes attributes;
  // Without a lang attribute the key is compared as "en".
  attributes.lang = m_lang ? context->EvaluateAvt(m_lang.Get()) : Core::String(u"en");
  attributes.dataType = EvaluateChoice(context, m_dataType.Get(), u"data-type",
                                       {{u"text", Xslt::CSortAttributes::Text}, {u"number", Xslt::CSortAttributes::Number}});
  attributes.order = EvaluateChoice(
      context, m_order.Get(), u"order",
      {{u"ascending", Xslt::CSortAttributes::Ascending}, {u"descending", Xslt::CSortAttributes::Descending}});
  // Without case-order the value is 0, the same as for any other absent attribute.
  attributes.caseOrder = EvaluateChoice(
      context, m_caseOrder.Get(), u"case-order",
      {{u"upper-first", Xslt::CSortAttributes::UpperFirst}, {u"lower-first", Xslt::CSortAttributes::LowerFirst}});
  // Keys are added in the order the sort children run, and they wait in the report context until
  // MakeGroups uses them.
  reports->AddSortKey(attributes, m_select.Get());
}

// ---- group -------------------------------------------------------------------

namespace {

// Content block numbers: Compile files children under them and Execute runs them by the same
// numbers.
enum : int32_t { kContentBlock = 0, kSortBlock = 1 };

} // namespace

void CGroupElement::Compile(Xslt::CExtensionStaticContext* context) {
  // Both are optional: without select the enclosing group's members are regrouped, and without key
  // every member is its own group.
  m_select = context->CompileExpressionAttribute(u"select", nullptr, false);
  m_key = context->CompileExpressionAttribute(u"key", nullptr, false);
  // Sort children must come before everything else.
  Core::XInterface<Xslt::CExtensionContentType> content(new Xslt::CExtensionContentType(true));
  content->AddType(kReportsNamespaceUri, u"sort", kSortBlock, false, false);
  // Every element other than sort falls to the per-group block.
  content->AddType(u"*", u"*", kContentBlock, false, false);
  context->CompileContent(content.Get());
}

void CGroupElement::Execute(Xslt::CExtensionContext* context) {
  CReportsPackageContext* reports = GetReportsContext(context);
  // This clears keys left by an earlier group element whose selection was empty. The sort block
  // must run before MakeGroups, which reads the keys.
  reports->ClearSortKeys();
  context->ExecuteContent(kSortBlock);
  Core::XInterface<Xpath::CIterator> groups = reports->MakeGroups(context, m_select.Get(), m_key.Get());
  // An empty selection pushes no group, so there is nothing to pop.
  if (!groups) return;
  try {
    // position() is the group's number, last() the number of groups.
    Core::XInterface<Xslt::CExtensionContext> list = context->CreateContextForNodeList(groups.Get());
    // This is the same iterator MakeGroups pushed, so advancing it also moves what group() returns
    // for the current group.
    for (; groups->GetNode(); groups->Next()) {
      Core::XInterface<Xslt::CExtensionContext> group = list->CreateContextForNode();
      group->ExecuteContent(kContentBlock);
    }
  } catch (...) {
    // Popping here keeps the report context's group stack matched to the nesting of group elements
    // while an error propagates.
    reports->PopGroup();
    throw;
  }
  reports->PopGroup();
}

} // namespace XsltReports
