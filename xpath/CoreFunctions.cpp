// The 27 core functions, their table and their library. The table checks
// every call's argument count first (error 16), then the node-set argument
// (error 17); the bodies convert the others by the XPath rules.
#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "core/StringHelpers.h"
#include "xml/tree/Dom.h"
#include "xpath/CommonNodeSet.h"
#include "xpath/CoreFunctionTable.h"
#include "xpath/NodeArray.h"
#include "xpath/NodeTest.h"
#include "xpath/ValueConverter.h"
#include "xpath/XpathException.h"

namespace XpathPrivate {

using Core::XInterface;
using Xpath::CArgumentList;
using Xpath::CContext;
using Xpath::CNumber;
using Xpath::CValue;
using Xpath::CValueConverter;
using Xpath::CXpathException;

namespace {

// Numbers go through CNumberValue::Of and booleans through the two shared values of BooleanValue;
// each string is a new value.
XInterface<CValue> Number(CNumber n) { return Xpath::CNumberValue::Of(n); }
XInterface<CValue> Boolean(bool b) { return BooleanValue(b); }
XInterface<CValue> MakeString(Core::String s) { return new Xpath::CStringValue(std::move(s)); }

// The string of the only argument, or of the context node without one.
Core::String StringArgument(CContext* context, CCoreArguments arguments) {
  // With an argument, its string by the converter's rules; without one, the context node's string
  // value, or the empty string when there is no context node.
  if (!arguments.empty()) return CValueConverter(context).ToString(*arguments[0]);
  Dom::XNode node = context->GetNode();
  return node ? CValueConverter::NodeToString(node) : Core::String();
}

// The same, read in place where the text exists (see ToStringView).
Core::StringView StringArgumentView(CContext* context, CCoreArguments arguments, Core::String& scratch) {
  // The view may point into the argument's own text or into scratch, so it lasts only as long as
  // both; without an argument the text is copied into scratch.
  if (!arguments.empty()) return CValueConverter(context).ToStringView(*arguments[0], scratch);
  scratch = StringArgument(context, arguments);
  return scratch;
}

// A part of the string of value: shared with a string value, else copied.
XInterface<CValue> PartOf(const CValue& value, Core::StringView text, size_t offset, size_t length) {
  // text must be the string of value, and offset and length count units. A string value hands out
  // a part of itself; any other value gets a copy of the slice.
  if (const Xpath::CStringValue* s = value.AsStringValue()) return s->Part(offset, length);
  return Xpath::CStringValue::Join(text.substr(offset, length));
}

// The node of the optional node-set argument, or the context node.
Dom::XNode NodeArgument(CContext* context, CCoreArguments arguments) {
  // Call has checked that a present argument is a node set; a null node, from an empty set or a
  // missing context node, makes the callers return the empty string.
  if (arguments.empty()) return context->GetNode();
  return arguments[0]->GetNodeSet()->GetFirstNode();
}

// One character of a UTF-16 text: its code point and the units it takes in the source.
struct CCharacter {
  char32_t value;
  Core::StringView units;
};

std::vector<CCharacter> CharactersOf(Core::StringView text) {
  std::vector<CCharacter> characters;
  for (size_t i = 0, units = 0; i < text.size(); i += units) {
    // CharacterAt sets units to the length of the character at i, which advances the loop.
    char32_t c = Core::CharacterAt(text, i, units);
    characters.push_back({c, text.substr(i, units)});
  }
  return characters;
}


// Looks up every token of text in the document.
void LookUpIds(Xpath::CDataSet* dataSet, Xpath::CNodeArray* array, const Dom::XNode& document, Core::StringView text) {
  // Tokens are runs of units that are not XML space: " a  b " looks up a, then b. A token with no
  // element adds nothing.
  size_t i = 0, n = text.size();
  for (;;) {
    while (i < n && Core::IsXmlSpace(text[i])) ++i;
    if (i == n) return;
    size_t start = i;
    while (i < n && !Core::IsXmlSpace(text[i])) ++i;
    Dom::XNode element = dataSet->GetElementById(document, text.substr(start, i - start));
    if (element) array->Insert(element);
  }
}

// Each body has the Body signature of a table row; either parameter may go unused.
#define KELTO_CORE_FUNCTION(Name) \
  XInterface<CValue> Name([[maybe_unused]] CContext* context, [[maybe_unused]] CCoreArguments arguments)

// ---- node-set functions -----------------------------------------------------

KELTO_CORE_FUNCTION(CLastFunction) {
  // last() is the context size, position() the context position.
  return Number(context->GetSize());
}

KELTO_CORE_FUNCTION(CPositionFunction) {
  return Number(context->GetPosition());
}

KELTO_CORE_FUNCTION(CCountFunction) {
  // Call has already rejected a first argument that is not a node set.
  return Number(arguments[0]->GetNodeSet()->GetCount());
}

// The elements come from the context node's document, also for IDs read
// from nodes of another document.
KELTO_CORE_FUNCTION(CIdFunction) {
  // The node array comes from the implementation's factory for the context's data set, and every
  // element found is inserted into it.
  Xpath::CDataSet* dataSet = context->GetDataSet();
  XInterface<Xpath::CNodeArray> array =
      context->GetXpathImplementation()->GetNodeArrayFactory()->CreateNodeArray(dataSet);
  const CValue& argument = *arguments[0];
  Dom::XNode node = context->GetNode();
  Dom::XNode document = node ? node->GetOwnerDocument() : Dom::XNode();
  if (!document) {
    // No context node: no document to look in.
  } else if (argument.GetType() == CValue::NodeSetType && argument.GetNodeSet()) {
    // A node-set argument: each node's string value is split into tokens on its own, so tokens
    // never join across nodes.
    for (XInterface<Xpath::CIterator> it = argument.GetNodeSet()->CreateIterator(); Dom::XNode item = it->GetNode();
         it->Next()) {
      LookUpIds(dataSet, array.Get(), document, CValueConverter::NodeToString(item));
    }
  } else {
    // Any other value: its string is the list of tokens.
    LookUpIds(dataSet, array.Get(), document, CValueConverter(context).ToString(argument));
  }
  // With no document or no match the result is still a node set, an empty one.
  return new Xpath::CNodeSetValue(XInterface<Xpath::CNodeSet>(new CArrayNodeSet(array.Get())));
}

KELTO_CORE_FUNCTION(CLocalNameFunction) {
  Dom::XNode node = NodeArgument(context, arguments);
  // local-name, namespace-uri and name give the empty string for a null node.
  return MakeString(node ? Core::String(XpathLocalName(node.Get())) : Core::String());
}

KELTO_CORE_FUNCTION(CNamespaceUriFunction) {
  Dom::XNode node = NodeArgument(context, arguments);
  return MakeString(node ? Core::String(node->NamespaceUriView()) : Core::String());
}

KELTO_CORE_FUNCTION(CNameFunction) {
  Dom::XNode node = NodeArgument(context, arguments);
  return MakeString(node ? Core::String(XpathName(node.Get())) : Core::String());
}

// ---- string functions -----------------------------------------------------

KELTO_CORE_FUNCTION(CStringFunction) {
  // A string argument is returned itself, not copied; any other value, or no argument, is
  // converted.
  if (!arguments.empty() && arguments[0]->AsStringValue()) return arguments[0];
  return MakeString(StringArgument(context, arguments));
}

// Arguments are read in place and the result is sized once. A first
// argument that is a string grows into the result (see Append), so that
// concat($s, ...) repeated level by level copies $s only now and then.
KELTO_CORE_FUNCTION(CConcatFunction) {
  CValueConverter converter(context);
  // Up to eight views fit in the inline buffers; more arguments use the vectors, sized to count.
  constexpr size_t kInline = 8;
  size_t count = arguments.size();
  // The texts made for arguments that are not strings lie one after another
  // in made; their views are taken once it no longer grows.
  constexpr size_t kMade = ~size_t(0);
  // The room for the views is left unset, as the offsets are: setting eight
  // views costs more than a short concat().
  alignas(Core::StringView) unsigned char inlineViews[kInline * sizeof(Core::StringView)];
  size_t inlineAt[kInline];
  std::vector<Core::StringView> moreViews;
  std::vector<size_t> moreAt;
  // views points at unconstructed storage; each slot is built by placement new below before it is
  // read.
  auto* views = reinterpret_cast<Core::StringView*>(inlineViews);
  size_t* at = inlineAt;
  if (count > kInline) {
    moreViews.resize(count);
    moreAt.resize(count);
    views = moreViews.data();
    at = moreAt.data();
  }
  Core::String made, scratch;
  for (size_t i = 0; i < count; ++i) {
    // Text the converter had to make lands in scratch, which the next argument overwrites, so that
    // text is moved into made and its offset kept in at.
    new (views + i) Core::StringView(converter.ToStringView(*arguments[i], scratch));
    at[i] = kMade;
    // An empty made text needs no copy; its empty view is left as it is.
    if (views[i].data() == scratch.data() && !views[i].empty()) {
      at[i] = made.size();
      made.append(views[i]);
    }
  }
  // made may have moved while it grew, so the views into it are only taken now. Example:
  // concat($s, 1, 'x') stores "1" at offset 0 of made and rebinds views[1] there, while $s and 'x'
  // are read in place.
  for (size_t i = 0; i < count; ++i)
    if (at[i] != kMade) views[i] = Core::StringView(made).substr(at[i], views[i].size());
  // The table asks for at least two arguments, so views + 1 holds count - 1 views; a string first
  // argument is appended to, any other is joined.
  if (const Xpath::CStringValue* first = arguments[0]->AsStringValue()) return first->Append(views + 1, count - 1);
  return Xpath::CStringValue::Join(views[0], views + 1, count - 1);
}

KELTO_CORE_FUNCTION(CStartsWithFunction) {
  CValueConverter converter(context);
  Core::String scratchS, scratchT;
  Core::StringView s = converter.ToStringView(*arguments[0], scratchS);
  Core::StringView t = converter.ToStringView(*arguments[1], scratchT);
  // substr clips at the end of s, so a t longer than s fails; an empty t is always a prefix.
  return Boolean(s.substr(0, t.size()) == t);
}

KELTO_CORE_FUNCTION(CContainsFunction) {
  CValueConverter converter(context);
  Core::String scratchS, scratchT;
  Core::StringView s = converter.ToStringView(*arguments[0], scratchS);
  Core::StringView t = converter.ToStringView(*arguments[1], scratchT);
  // An empty t is found at 0, so the result is true.
  return Boolean(s.find(t) != Core::StringView::npos);
}

KELTO_CORE_FUNCTION(CSubstringBeforeFunction) {
  CValueConverter converter(context);
  Core::String scratchS, scratchT;
  Core::StringView s = converter.ToStringView(*arguments[0], scratchS);
  Core::StringView t = converter.ToStringView(*arguments[1], scratchT);
  size_t i = s.find(t);
  // No match gives the empty string; an empty t matches at 0 and gives an empty part.
  if (i == Core::StringView::npos) return MakeString(Core::String());
  return PartOf(*arguments[0], s, 0, i);
}

KELTO_CORE_FUNCTION(CSubstringAfterFunction) {
  CValueConverter converter(context);
  Core::String scratchS, scratchT;
  Core::StringView s = converter.ToStringView(*arguments[0], scratchS);
  Core::StringView t = converter.ToStringView(*arguments[1], scratchT);
  size_t i = s.find(t);
  if (i == Core::StringView::npos) return MakeString(Core::String());
  // The part after the first match; an empty t gives all of s.
  return PartOf(*arguments[0], s, i + t.size(), s.size() - i - t.size());
}

// Positions count characters, so the cuts are found by walking the text, but
// only as far as they lie: substring($s, 2) in a recursion looks at one unit
// of $s per level, not at all of it.
KELTO_CORE_FUNCTION(CSubstringFunction) {
  CValueConverter converter(context);
  Core::String scratch;
  Core::StringView s = converter.ToStringView(*arguments[0], scratch);
  // Both numbers are rounded first; a NaN start, the only value unequal to itself, gives the empty
  // string.
  double start = converter.ToNumber(*arguments[1]).Round().GetValue();
  if (start != start) return MakeString({});
  double end = std::numeric_limits<double>::infinity();
  if (arguments.size() == 3) end = start + converter.ToNumber(*arguments[2]).Round().GetValue();
  // The characters at 1-based positions first .. end - 1; a NaN end keeps none.
  double first = start < 1 ? 1 : start;
  // Example: substring("abc", 0, 3) gives start 0, end 3 and first 1, so positions 1 and 2, "ab".
  // A NaN end, or one not past first, fails this test.
  if (!(end > first)) return MakeString({});
  // A string has no more characters than units.
  double units = static_cast<double>(s.size());
  // A count at or past the number of units lies past the end, which also keeps huge or infinite
  // doubles from the size_t cast; otherwise first - 1 characters are walked to find the offset in
  // units.
  size_t offset = first - 1 >= units ? s.size() : Core::UnitsOfCharacters(s, static_cast<size_t>(first - 1));
  Core::StringView rest = s.substr(offset);
  // The same for the length, counted from offset; an infinite end takes the rest.
  size_t length = end - first >= units ? rest.size() : Core::UnitsOfCharacters(rest, static_cast<size_t>(end - first));
  if (length == 0) return MakeString({});
  return PartOf(*arguments[0], s, offset, length);
}

KELTO_CORE_FUNCTION(CStringLengthFunction) {
  Core::String scratch;
  // Counts characters, not units, so a surrogate pair counts once.
  return Number(static_cast<double>(Core::CountCharacters(StringArgumentView(context, arguments, scratch))));
}

KELTO_CORE_FUNCTION(CNormalizeSpaceFunction) {
  Core::String scratch;
  Core::StringView s = StringArgumentView(context, arguments, scratch);
  Core::String result;
  // The normalized text is either built in result or points elsewhere; in the latter case it is
  // copied into result, since s and scratch end with this call.
  Core::StringView normal = Core::NormalizeSpace(s, result);
  if (normal.data() != result.data()) result.assign(normal);
  return MakeString(std::move(result));
}

KELTO_CORE_FUNCTION(CTranslateFunction) {
  CValueConverter converter(context);
  Core::String scratchS, scratchFrom, scratchTo;
  Core::StringView s = converter.ToStringView(*arguments[0], scratchS);
  Core::StringView from = converter.ToStringView(*arguments[1], scratchFrom);
  Core::StringView to = converter.ToStringView(*arguments[2], scratchTo);
  Core::String result;
  result.reserve(s.size());
  // The unit-by-unit path needs no surrogate in from or to; FindSurrogate returns the size when it
  // finds none.
  if (Core::FindSurrogate(from) == from.size() && Core::FindSurrogate(to) == to.size()) {
    // Unit by unit: the halves of a pair in s match nothing and pass unchanged.
    for (char16_t c : s) {
      // The first occurrence in from decides, so a repeated unit keeps its first mapping; a unit
      // past the end of to is removed. Example: translate("cab", "abc", "AB") gives "AB".
      size_t i = from.find(c);
      if (i == Core::StringView::npos) result += c;
      else if (i < to.size()) result += to[i];
    }
    return MakeString(std::move(result));
  }
  // Otherwise each character of s is matched by code point against from, with the same first-match
  // and removal rules.
  std::vector<CCharacter> fromCharacters = CharactersOf(from), toCharacters = CharactersOf(to);
  for (size_t i = 0, units = 0; i < s.size(); i += units) {
    char32_t c = Core::CharacterAt(s, i, units);
    auto found = std::find_if(fromCharacters.begin(), fromCharacters.end(),
                              [c](const CCharacter& f) { return f.value == c; });
    size_t k = size_t(found - fromCharacters.begin());
    if (found == fromCharacters.end()) result.append(s.substr(i, units));
    else if (k < toCharacters.size()) result.append(toCharacters[k].units);
  }
  return MakeString(std::move(result));
}

// ---- boolean and number functions -------------------------------------------

KELTO_CORE_FUNCTION(CBooleanFunction) {
  return Boolean(CValueConverter(context).ToBoolean(*arguments[0]));
}

KELTO_CORE_FUNCTION(CNotFunction) {
  return Boolean(!CValueConverter(context).ToBoolean(*arguments[0]));
}

KELTO_CORE_FUNCTION(CTrueFunction) {
  return Boolean(true);
}

KELTO_CORE_FUNCTION(CFalseFunction) {
  return Boolean(false);
}

KELTO_CORE_FUNCTION(CLangFunction) {
  const Dom::CNode* language = nullptr;
  Dom::XNode start = context->GetNode();
  // The nearest xml:lang among the context node and its ancestors wins; the attribute is matched
  // by its qualified name.
  for (const Dom::CNode* node = start.Get(); node && !language; node = node->Parent()) {
    int32_t count = node->AttributeCount();
    for (int32_t i = 0; i < count; ++i) {
      const Dom::CNode* attribute = node->AttributeAt(i);
      if (attribute->NodeNameView() == u"xml:lang") {
        language = attribute;
        break;
      }
    }
  }
  // No context node, or no xml:lang on it or its ancestors, gives false.
  if (!language) return Boolean(false);
  Core::String lang(language->ValueView());
  Core::String argument = CValueConverter(context).ToString(*arguments[0]);
  // Both sides are lowered first, so lang('en') matches xml:lang="EN-us": equal, or a longer value
  // with the argument as prefix followed by '-'.
  Core::ToLower(lang);
  Core::ToLower(argument);
  if (lang == argument) return Boolean(true);
  return Boolean(lang.size() > argument.size() && lang.compare(0, argument.size(), argument) == 0 &&
                 lang[argument.size()] == u'-');
}

KELTO_CORE_FUNCTION(CNumberFunction) {
  // Without an argument, the context node's string, empty when there is no node, is converted to a
  // number.
  if (!arguments.empty()) return Number(CValueConverter(context).ToNumber(*arguments[0]));
  return Number(CValueConverter::StringToNumber(StringArgument(context, arguments)));
}

// A sum needs no order: the path's nodes are read as its walk meets them.
KELTO_CORE_FUNCTION(CSumFunction) {
  // The visitor adds each node's number as the walk meets it; text is scratch for
  // NodeToStringView, and returning true continues the walk.
  struct CAdder final : Xpath::CNodeVisitor {
    CNumber sum{0.0};
    Core::String text;
    bool Visit(const Dom::CNode* node) override {
      sum = sum + CValueConverter::StringToNumber(CValueConverter::NodeToStringView(node, text));
      return true;
    }
  } adder;
  // Call has checked the node-set argument.
  arguments[0]->GetNodeSet()->VisitUnordered(adder);
  return Number(adder.sum);
}

KELTO_CORE_FUNCTION(CFloorFunction) {
  // floor, ceiling and round convert the argument to a number and defer to CNumber.
  return Number(CValueConverter(context).ToNumber(*arguments[0]).Floor());
}

KELTO_CORE_FUNCTION(CCeilingFunction) {
  return Number(CValueConverter(context).ToNumber(*arguments[0]).Ceiling());
}

KELTO_CORE_FUNCTION(CRoundFunction) {
  return Number(CValueConverter(context).ToNumber(*arguments[0]).Round());
}

#undef KELTO_CORE_FUNCTION

using C = ECoreContext;
// Marks a row with no upper bound on arguments, as concat has.
constexpr size_t Any = CCoreFunction::AnyCount;
// Short names for the CValue type codes in the table's resultType column.
constexpr int32_t NodeSet = CValue::NodeSetType, Bool = CValue::BooleanType, Num = CValue::NumberType,
                  Str = CValue::StringType;

// In the order the library registers them.
const CCoreFunction CoreFunctions[] = {
    {u"last", 0, 0, false, Num, C::Size, CLastFunction},
    {u"position", 0, 0, false, Num, C::Position, CPositionFunction},
    {u"count", 1, 1, true, Num, C::None, CCountFunction},
    {u"id", 1, 1, false, NodeSet, C::Node, CIdFunction},
    {u"local-name", 0, 1, true, Str, C::NodeWithoutArgument, CLocalNameFunction},
    {u"namespace-uri", 0, 1, true, Str, C::NodeWithoutArgument, CNamespaceUriFunction},
    {u"name", 0, 1, true, Str, C::NodeWithoutArgument, CNameFunction},
    {u"string", 0, 1, false, Str, C::NodeWithoutArgument, CStringFunction},
    {u"concat", 2, Any, false, Str, C::None, CConcatFunction},
    {u"starts-with", 2, 2, false, Bool, C::None, CStartsWithFunction},
    {u"contains", 2, 2, false, Bool, C::None, CContainsFunction},
    {u"substring-before", 2, 2, false, Str, C::None, CSubstringBeforeFunction},
    {u"substring-after", 2, 2, false, Str, C::None, CSubstringAfterFunction},
    {u"substring", 2, 3, false, Str, C::None, CSubstringFunction},
    {u"string-length", 0, 1, false, Num, C::NodeWithoutArgument, CStringLengthFunction},
    {u"normalize-space", 0, 1, false, Str, C::NodeWithoutArgument, CNormalizeSpaceFunction},
    {u"translate", 3, 3, false, Str, C::None, CTranslateFunction},
    {u"boolean", 1, 1, false, Bool, C::None, CBooleanFunction},
    {u"not", 1, 1, false, Bool, C::None, CNotFunction},
    {u"true", 0, 0, false, Bool, C::None, CTrueFunction},
    {u"false", 0, 0, false, Bool, C::None, CFalseFunction},
    {u"lang", 1, 1, false, Bool, C::Node, CLangFunction},
    {u"number", 0, 1, false, Num, C::NodeWithoutArgument, CNumberFunction},
    {u"sum", 1, 1, true, Num, C::None, CSumFunction},
    {u"floor", 1, 1, false, Num, C::None, CFloorFunction},
    {u"ceiling", 1, 1, false, Num, C::None, CCeilingFunction},
    {u"round", 1, 1, false, Num, C::None, CRoundFunction},
};

// A core function as the library hands it out.
class CCoreFunctionObject final : public Xpath::CFunction {
public:
  // Holds a reference to a row of CoreFunctions, which has static storage duration.
  explicit CCoreFunctionObject(const CCoreFunction& row) : m_row(row) {}
  XInterface<CValue> Evaluate(CContext* context, const CArgumentList& arguments) override {
    // Every call through the library goes through Call and so gets the same count and type checks.
    return m_row.Call(context, arguments);
  }

private:
  const CCoreFunction& m_row;
};

} // namespace

XInterface<CValue> CCoreFunction::Call(CContext* context, CCoreArguments arguments) const {
  // The count is checked before anything else; the error carries the function's name.
  if (!AcceptsCount(arguments.size())) throw CXpathException(CXpathException::InvalidArgumentCount, name);
  // Only the first argument is checked for a node set, and only when present, so local-name() with
  // no argument passes.
  if (nodeSetArgument && !arguments.empty() &&
      (arguments[0]->GetType() != CValue::NodeSetType || !arguments[0]->GetNodeSet())) {
    throw CXpathException(CXpathException::InvalidArgumentType, name, u"1");
  }
  return body(context, arguments);
}

const CCoreFunction* FindCoreFunction(Core::StringView name) {
  // A linear search by exact name over the rows; null for any name not in the table.
  for (const CCoreFunction& row : CoreFunctions) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

XInterface<CValue> BooleanValue(bool value) {
  // Never released: values are counted, and these two serve every result.
  static const XInterface<CValue> values[] = {new Xpath::CBooleanValue(false), new Xpath::CBooleanValue(true)};
  return values[value ? 1 : 0];
}

} // namespace XpathPrivate

namespace Xpath {

CCoreFunctionLibrary::CCoreFunctionLibrary() {
  // Registers every row, in table order, under its name.
  for (const XpathPrivate::CCoreFunction& row : XpathPrivate::CoreFunctions) {
    AddFunction(row.name, new XpathPrivate::CCoreFunctionObject(row));
  }
}
// Releases the registered functions one at a time, starting from the last added.
CCoreFunctionLibrary::~CCoreFunctionLibrary() {
  while (!m_items.empty()) m_items.pop_back();
}

void CCoreFunctionLibrary::AddFunction(Core::String name, const Core::XInterface<CFunction>& function) {
  // Appends without checking for a name already present; lookups return the first match.
  m_items.push_back({std::move(name), function});
}

bool CCoreFunctionLibrary::HasFunction(Core::StringView namespaceUri, Core::StringView localName) {
  // Core functions live only in the empty namespace; any other URI finds nothing.
  if (!namespaceUri.empty()) return false;
  for (const CFunctionItem& item : m_items) {
    if (item.name == localName) return true;
  }
  return false;
}

Core::XInterface<CFunction> CCoreFunctionLibrary::GetFunction(Core::StringView namespaceUri,
                                                              Core::StringView localName) {
  // The same search as HasFunction, giving the first function registered under the name, or null.
  if (!namespaceUri.empty()) return nullptr;
  for (const CFunctionItem& item : m_items) {
    if (item.name == localName) return item.function;
  }
  return nullptr;
}

} // namespace Xpath
