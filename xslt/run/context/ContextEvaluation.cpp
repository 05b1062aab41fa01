// The run-time context's evaluation of expressions, templates of values
// and conversions, each XPath failure reported as the error of its kind.
#include "xpath/ValueConverter.h"
#include "xpath/XpathException.h"
#include "xslt/base/XsltException.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/context/VariableTable.h"
#include "xslt/run/functions/XsltFunctionLibrary.h"
#include "xslt/run/instructions/Execute.h"
#include "xslt/run/output/OutputElementStack.h"
#include "xslt/run/output/ResultTreeFragment.h"
#include "xslt/stylesheet/Avt.h"
#include "xslt/stylesheet/NamespaceMap.h"
#include "xslt/stylesheet/StylesheetElement.h"

namespace XsltPrivate {

using Xslt::CXsltException;

namespace {

// A node set whose walk may raise an XPath error or call a function, as a
// context hands it out: wherever it is walked later, it is walked as the
// element its context ran when it was evaluated (the context may run another
// by then), so that its functions run there and an error becomes fatal error
// 43 there.
class CGuardedNodeSet final : public Xpath::CNodeSet {
public:
  CGuardedNodeSet(Xpath::CNodeSet* inner, CContext* context)
      : m_inner(inner), m_context(context), m_element(context->GetCurrentStylesheetElement()) {}

  bool IsDocumentOrder() override { return m_inner->IsDocumentOrder(); }
  bool IsReverseOrder() override { return m_inner->IsReverseOrder(); }
  int32_t GetCount() override {
    return Guard([&] { return m_inner->GetCount(); });
  }
  Dom::XNode GetFirstNode() override {
    return Guard([&] { return m_inner->GetFirstNode(); });
  }
  Core::XInterface<Xpath::CIterator> CreateIterator() override;
  bool MayRaise() override { return m_inner->MayRaise(); }
  bool HasNodes() override {
    return Guard([&] { return m_inner->HasNodes(); });
  }

  template <class F>
  auto Guard(F step) -> decltype(step()) {
    CContext::CRunAs at(*m_context, m_element.Get());
    Core::String message;
    try {
      return step();
    } catch (const Xpath::CXpathException& error) {
      message = error.GetMessage();
    }
    m_context->ThrowError(CXsltException::ExpressionEvaluationError, message);
  }

private:
  Core::XInterface<Xpath::CNodeSet> m_inner;
  Core::XInterface<CContext> m_context;
  Core::XInterface<CStylesheetElement> m_element;
};

class CGuardedIterator final : public Xpath::CIterator {
public:
  CGuardedIterator(CGuardedNodeSet* set, Core::XInterface<Xpath::CIterator> inner)
      : m_set(set), m_inner(std::move(inner)) {}

  Xpath::CNodeSet* GetNodeSet() override { return m_set.Get(); }
  Dom::XNode GetNode() override { return m_inner->GetNode(); }
  int32_t GetPosition() override { return m_inner->GetPosition(); }
  void Next() override {
    m_set->Guard([&] { m_inner->Next(); });
  }

private:
  Core::XInterface<CGuardedNodeSet> m_set;
  Core::XInterface<Xpath::CIterator> m_inner;
};

Core::XInterface<Xpath::CIterator> CGuardedNodeSet::CreateIterator() {
  Core::XInterface<Xpath::CIterator> inner = Guard([&] { return m_inner->CreateIterator(); });
  return new CGuardedIterator(this, std::move(inner));
}

} // namespace

// ---- evaluation ---------------------------------------------------------

// XPath contexts given back and kept for the next evaluations: as many as
// evaluations run inside one another, most often one or two.
constexpr size_t kMostSpareXpathContexts = 8;

thread_local int64_t CContext::s_xpathMade = 0;

// Here, beside the evaluation that asks for it most.
CNamespaceMap* CContext::GetNamespaceDeclarations() const { return m_element ? m_element->GetNamespaceMap() : nullptr; }

Core::XInterface<Xpath::CContext> CContext::GetXpathContext() {
  Xpath::CVariableBindingSet* variables = m_variables->GetSnapshot();
  std::vector<Core::XInterface<Xpath::CContext>>& spares = m_topLevel->GetSpareXpathContexts();
  if (!spares.empty()) {
    Core::XInterface<Xpath::CContext> xpath = std::move(spares.back());
    spares.pop_back();
    Xpath::CFunctionLibrary* functions = xpath->GetFunctionLibrary();
    static_cast<CXsltFunctionLibrary*>(functions)->SetContext(this);
    xpath->Reset(m_iterator.Get(), variables, functions, GetNamespaceDeclarations(), m_topLevel->GetExprDataSet(),
                 m_topLevel->GetXpathImplementation());
    return xpath;
  }
  ++s_xpathMade;
  Core::XInterface<Xpath::CFunctionLibrary> functions(new CXsltFunctionLibrary(this));
  return new Xpath::CContext(m_iterator.Get(), variables, functions.Get(), GetNamespaceDeclarations(),
                             m_topLevel->GetExprDataSet(), m_topLevel->GetXpathImplementation());
}

void CContext::GiveBackXpathContext(Core::XInterface<Xpath::CContext>& xpath) {
  Core::XInterface<Xpath::CContext> given = std::move(xpath);
  // Held by the caller alone, its library by it alone: no value, function
  // or cache of the evaluation kept either.
  std::vector<Core::XInterface<Xpath::CContext>>& spares = m_topLevel->GetSpareXpathContexts();
  if (spares.size() >= kMostSpareXpathContexts || !given || given->GetUseCount() != 1) return;
  auto* library = static_cast<CXsltFunctionLibrary*>(given->GetFunctionLibrary());
  if (!library || library->GetUseCount() != 1) return;
  library->SetContext(nullptr);
  // What the run holds to its end stays, for the next evaluation to find.
  given->Reset(nullptr, nullptr, library, given->GetNamespaceDeclarationSet(), given->GetDataSet(),
               given->GetXpathImplementation());
  spares.push_back(std::move(given));
}

// Globals computed from globals nest an evaluation per link: the message of
// a failure is made out of line, so that no string stands on each frame.
namespace {
[[noreturn, gnu::noinline, gnu::cold]] void ThrowEvaluationError(CContext& context,
                                                                  const Xpath::CXpathException& error) {
  context.ThrowError(CXsltException::ExpressionEvaluationError, error.GetMessage());
}
} // namespace

Core::XInterface<Xpath::CValue> CContext::EvaluateIn(const Xpath::CExpr* expr,
                                                     Core::XInterface<Xpath::CContext>& xpath) {
  try {
    if (!xpath) xpath = GetXpathContext();
    Core::XInterface<Xpath::CValue> value = expr->Evaluate(xpath.Get());
    if (value && value->GetType() == Xpath::CValue::NodeSetType && value->GetNodeSet()->MayRaise())
      return new Xpath::CNodeSetValue(new CGuardedNodeSet(value->GetNodeSet(), this));
    return value;
  } catch (const Xpath::CXpathException& error) {
    ThrowEvaluationError(*this, error);
  }
}

Core::XInterface<Xpath::CValue> CContext::Evaluate(const Xpath::CExpr* expr) {
  Core::XInterface<Xpath::CContext> xpath;
  Core::XInterface<Xpath::CValue> value = EvaluateIn(expr, xpath);
  // A value that holds none of the evaluation's objects lets it go back.
  GiveBackXpathContext(xpath);
  return value;
}

Core::XInterface<Xpath::CValue> CContext::EvaluateNext(const Xpath::CExpr* expr,
                                                       Core::XInterface<Xpath::CContext>& xpath) {
  // A value of the evaluation before that holds the context would see the
  // namespaces change under it.
  if (xpath && (xpath->GetUseCount() != 1 || xpath->GetNamespaceDeclarationSet() != GetNamespaceDeclarations()))
    GiveBackXpathContext(xpath);
  return EvaluateIn(expr, xpath);
}

bool CContext::EvaluateTest(const Xpath::CExpr* expr) {
  Core::XInterface<Xpath::CContext> xpath;
  bool result;
  {
    Core::XInterface<Xpath::CValue> value = EvaluateIn(expr, xpath);
    result = ToBoolean(*value, xpath.Get());
  }
  GiveBackXpathContext(xpath);
  return result;
}

void CContext::OutputSelectedText(const Xpath::CExpr* expr, bool disableOutputEscaping) {
  Core::XInterface<Xpath::CContext> xpath;
  {
    Core::XInterface<Xpath::CValue> value = EvaluateIn(expr, xpath);
    if (value->GetType() == Xpath::CValue::StringType) {
      OutputValueAsText(*value, disableOutputEscaping);
    } else {
      Core::String text = ToString(*value, xpath.Get());
      if (!text.empty()) Characters(text, disableOutputEscaping);
    }
  }
  GiveBackXpathContext(xpath);
}

bool CContext::ToBoolean(const Xpath::CValue& value, Xpath::CContext* xpath) {
  if (value.GetType() == Xpath::CValue::BooleanType) return value.GetBoolean();
  Core::String message;
  try {
    return Xpath::CValueConverter(xpath).ToBoolean(value);
  } catch (const Xpath::CXpathException& error) {
    message = error.GetMessage();
  }
  ThrowError(CXsltException::ValueConversionError, message);
}

Core::String CContext::ToString(const Xpath::CValue& value, Xpath::CContext* xpath) {
  Core::String message;
  try {
    return Xpath::CValueConverter(xpath).ToString(value);
  } catch (const Xpath::CXpathException& error) {
    message = error.GetMessage();
  }
  ThrowError(CXsltException::ValueConversionError, message);
}

Core::String CContext::EvaluateAvt(const Xslt::CAvt* avt) {
  Core::String message;
  try {
    Core::XInterface<Xpath::CContext> xpath = GetXpathContext();
    Core::String text = avt->Evaluate(xpath.Get());
    GiveBackXpathContext(xpath);
    return text;
  } catch (const Xpath::CXpathException& error) {
    message = error.GetMessage();
  }
  ThrowError(CXsltException::AvtEvaluationError, message);
}

Core::String CContext::EvaluateString(const Xpath::CValue& value) {
  if (value.GetType() == Xpath::CValue::StringType)
    return Core::String(static_cast<const Xpath::CStringValue&>(value).GetText());
  Core::String message;
  try {
    Core::XInterface<Xpath::CContext> xpath = GetXpathContext();
    Core::String text = Xpath::CValueConverter(xpath.Get()).ToString(value);
    GiveBackXpathContext(xpath);
    return text;
  } catch (const Xpath::CXpathException& error) {
    message = error.GetMessage();
  }
  ThrowError(CXsltException::ValueConversionError, message);
}

Xpath::CNumber CContext::EvaluateNumber(const Xpath::CValue& value) {
  Core::String message;
  try {
    Core::XInterface<Xpath::CContext> xpath = GetXpathContext();
    Xpath::CNumber number = Xpath::CValueConverter(xpath.Get()).ToNumber(value);
    GiveBackXpathContext(xpath);
    return number;
  } catch (const Xpath::CXpathException& error) {
    message = error.GetMessage();
  }
  ThrowError(CXsltException::ValueConversionError, message);
}

bool CContext::EvaluateBoolean(const Xpath::CValue& value) {
  if (value.GetType() == Xpath::CValue::BooleanType) return value.GetBoolean();
  Core::String message;
  try {
    Core::XInterface<Xpath::CContext> xpath = GetXpathContext();
    bool result = Xpath::CValueConverter(xpath.Get()).ToBoolean(value);
    GiveBackXpathContext(xpath);
    return result;
  } catch (const Xpath::CXpathException& error) {
    message = error.GetMessage();
  }
  ThrowError(CXsltException::ValueConversionError, message);
}

Core::XInterface<CResultTreeFragmentValue> CContext::EvaluateToResultTreeFragment(const CContentList& content) {
  Core::XInterface<CResultTreeFragmentValue> value(new CResultTreeFragmentValue());
  Core::XInterface<COutputElementStack> recorder(new COutputElementStack(&value->GetRecording()));
  recorder->SetOutputOptions(m_topLevel->GetOutputOptions());
  Core::XInterface<CContext> child(new CContext(*this, recorder.Get()));
  // A fragment is a tree of its own: built inside xsl:attribute (a variable
  // there) it still holds elements, and only its string value reaches the
  // attribute.
  child->ClearTextOnly();
  child->StartDocument();
  ExecuteInstructions(content, *child);
  child->EndDocument();
  child->EndScope();
  return value;
}

} // namespace XsltPrivate
