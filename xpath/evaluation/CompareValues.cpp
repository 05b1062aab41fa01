#include "xpath/evaluation/CompareValues.h"

#include <optional>

#include "xml/tree/Dom.h"
#include "xpath/ValueConverter.h"
#include "xpath/evaluation/EvaluationCache.h"
#include "xpath/evaluation/NodeSetSummary.h"

namespace XpathPrivate {

using Xpath::CContext;
using Xpath::CIterator;
using Xpath::CNodeSet;
using Xpath::CNumber;
using Xpath::CValue;
using Xpath::CValueConverter;

namespace {

bool CompareBooleans(int32_t op, bool a, bool b) {
  if (op == CompareEqual) return a == b;
  if (op == CompareNotEqual) return a != b;
  return CompareNumbers(op, CNumber(a ? 1 : 0), CNumber(b ? 1 : 0));
}

// Two strings: compared as strings for = and !=, as numbers otherwise.
bool CompareStrings(int32_t op, Core::StringView a, Core::StringView b) {
  if (op == CompareEqual) return a == b;
  if (op == CompareNotEqual) return a != b;
  return CompareNumbers(op, CValueConverter::StringToNumber(a), CValueConverter::StringToNumber(b));
}

// Walks a node set one node at a time. The iterator moves on only when the
// next node is asked for, so a lazily evaluated set is never walked further
// than the comparison has reached.
class CNodeWalk {
public:
  explicit CNodeWalk(CNodeSet* nodeSet) : m_iterator(nodeSet->CreateIterator()) {}
  // False at the end; otherwise the next node's string value in text.
  bool NextString(Core::String& text) {
    if (m_started) m_iterator->Next();
    m_started = true;
    Dom::XNode node = m_iterator->GetNode();
    if (!node) return false;
    text.clear();
    node->AppendStringValue(text);
    return true;
  }

private:
  Core::XInterface<CIterator> m_iterator;
  bool m_started = false;
};

// Whether test passes some node of the set, visited in the set's own order
// until one passes.
template <class Test>
bool AnyVisited(CNodeSet* nodeSet, Test test) {
  struct CFinder final : Xpath::CNodeVisitor {
    explicit CFinder(Test& test) : test(test) {}
    bool Visit(const Dom::CNode* node) override {
      found = test(node);
      return !found;
    }
    Test& test;
    bool found = false;
  } finder(test);
  nodeSet->VisitUnordered(finder);
  return finder.found;
}

class CComparer {
public:
  CComparer(CContext* context, CEvaluationCache* cache, bool leftLasting, bool rightLasting)
      : m_context(context),
        m_converter(context),
        m_cache(cache),
        m_leftLasting(cache && leftLasting),
        m_rightLasting(cache && rightLasting) {}

  bool Compare(int32_t op, const CValue& a, const CValue& b) {
    int32_t ta = a.GetType();
    int32_t tb = b.GetType();
    if (ta == CValue::NodeSetType) {
      if (m_leftLasting && tb >= CValue::NumberType && tb <= CValue::StringType) {
        return CompareWithLasting(Mirror(op), b, a.GetNodeSet());
      }
      switch (tb) {
      case CValue::NodeSetType: return CompareNodeSets(op, a.GetNodeSet(), b.GetNodeSet());
      case CValue::BooleanType: return CompareBooleans(op, m_converter.ToBoolean(a), b.GetBoolean());
      case CValue::NumberType: {
        CNumber n = b.GetNumber();
        return AnyNode(a.GetNodeSet(), [&](Core::StringView s) {
          return CompareNumbers(op, CValueConverter::StringToNumber(s), n);
        });
      }
      case CValue::StringType: {
        Core::String text = b.GetString();
        if (op >= CompareLess) {
          CNumber n = CValueConverter::StringToNumber(text);
          return AnyNode(a.GetNodeSet(), [&](Core::StringView s) {
            return CompareNumbers(op, CValueConverter::StringToNumber(s), n);
          });
        }
        return AnyNode(a.GetNodeSet(), [&](Core::StringView s) { return CompareStrings(op, s, text); });
      }
      default:
        return Host()->CompareNodeSetWithValue(m_context, op, a, b);
      }
    }
    if (tb == CValue::NodeSetType) {
      if (m_rightLasting && ta >= CValue::NumberType && ta <= CValue::StringType) {
        return CompareWithLasting(op, a, b.GetNodeSet());
      }
      switch (ta) {
      case CValue::BooleanType: return CompareBooleans(op, a.GetBoolean(), m_converter.ToBoolean(b));
      case CValue::NumberType: {
        CNumber n = a.GetNumber();
        return AnyNode(b.GetNodeSet(), [&](Core::StringView s) {
          return CompareNumbers(op, n, CValueConverter::StringToNumber(s));
        });
      }
      case CValue::StringType: {
        Core::String text = a.GetString();
        if (op >= CompareLess) {
          CNumber n = CValueConverter::StringToNumber(text);
          return AnyNode(b.GetNodeSet(), [&](Core::StringView s) {
            return CompareNumbers(op, n, CValueConverter::StringToNumber(s));
          });
        }
        return AnyNode(b.GetNodeSet(), [&](Core::StringView s) { return CompareStrings(op, text, s); });
      }
      default:
        return Host()->CompareValueWithNodeSet(m_context, op, a, b);
      }
    }
    if (op == CompareEqual || op == CompareNotEqual) {
      if (ta == CValue::BooleanType) return CompareBooleans(op, a.GetBoolean(), m_converter.ToBoolean(b));
      if (tb == CValue::BooleanType) return CompareBooleans(op, m_converter.ToBoolean(a), b.GetBoolean());
      if (ta == CValue::NumberType) return CompareNumbers(op, a.GetNumber(), m_converter.ToNumber(b));
      if (tb == CValue::NumberType) return CompareNumbers(op, m_converter.ToNumber(a), b.GetNumber());
      return CompareStrings(op, m_converter.ToString(a), m_converter.ToString(b));
    }
    return CompareNumbers(op, m_converter.ToNumber(a), m_converter.ToNumber(b));
  }

private:
  Xpath::CValueCompareExtension* Host() { return m_context->GetXpathImplementation()->GetValueCompareExtension(); }

  // Whether some node's string value passes test. The set is read in any
  // order and only until a node passes: a path is not put in document order.
  template <class Test>
  static bool AnyNode(CNodeSet* nodeSet, Test test) {
    Core::String text;
    return AnyVisited(nodeSet, [&](const Dom::CNode* node) { return test(CValueConverter::NodeToStringView(node, text)); });
  }

  // value op v for some node v of a lasting node set; value a number or a
  // string.
  bool CompareWithLasting(int32_t op, const CValue& value, CNodeSet* nodeSet) {
    bool number = value.GetType() == CValue::NumberType;
    CNodeSetSummary& summary = Summary(nodeSet, CNodeSetSummary::KindFor(op, number));
    if (number) return summary.Matches(op, value.GetNumber());
    return summary.Matches(op, value.GetString());
  }

  // Every node of the left set against the right set, the right set read
  // only as far as the pairs examined need: for each left node, the nodes
  // already read decide it, or reading goes on until one matches.
  bool CompareNodeSets(int32_t op, CNodeSet* left, CNodeSet* right) {
    CNodeSetSummary::EKind kind = CNodeSetSummary::KindFor(op, false);
    if (!m_rightLasting && m_leftLasting) return CompareWithLastingLeft(op, Summary(left, kind), right);
    std::optional<CNodeSetSummary> fresh;
    CNodeSetSummary* rightSide = nullptr;
    auto matches = [&](const Core::String& s) {
      if (!rightSide) {
        if (m_rightLasting) {
          rightSide = &Summary(right, kind);
        } else {
          fresh.emplace(right, kind);
          rightSide = &*fresh;
        }
      }
      return rightSide->Matches(op, s);
    };
    // When neither set can raise, which nodes are read changes nothing but
    // the cost: the left set is read in its walk's order.
    if (!left->MayRaise() && !right->MayRaise()) {
      Core::String text;
      return AnyVisited(left, [&](const Dom::CNode* node) {
        text.clear();
        node->AppendStringValue(text);
        return matches(text);
      });
    }
    CNodeWalk walk(left);
    Core::String s;
    while (walk.NextString(s)) {
      if (matches(s)) return true;
    }
    return false;
  }

  // As CompareNodeSets with a lasting left set, reading both sets exactly as
  // far as the nested walk would: the first left node against the right set,
  // which reads the right set to its end unless it matches; then the left
  // nodes read before, all at once, and the rest of the left set one by one.
  static bool CompareWithLastingLeft(int32_t op, CNodeSetSummary& left, CNodeSet* right) {
    if (!left.ReadFirst()) return false;
    CNodeSetSummary rightSide(right, CNodeSetSummary::KindFor(op, false));
    if (rightSide.Matches(op, left.FirstText())) return true;
    if (rightSide.MatchesRead(op, left)) return true;
    Core::String s;
    while (left.ReadNext(s)) {
      if (rightSide.Matches(op, s)) return true;
    }
    return false;
  }

  CNodeSetSummary& Summary(CNodeSet* nodeSet, CNodeSetSummary::EKind kind) {
    return m_cache->GetSummary(nodeSet, kind);
  }

  CContext* m_context;
  CValueConverter m_converter;
  CEvaluationCache* m_cache;
  bool m_leftLasting;
  bool m_rightLasting;
};

} // namespace

int32_t Mirror(int32_t op) {
  switch (op) {
  case CompareLess: return CompareGreater;
  case CompareGreater: return CompareLess;
  case CompareLessOrEqual: return CompareGreaterOrEqual;
  case CompareGreaterOrEqual: return CompareLessOrEqual;
  default: return op;
  }
}

bool CompareNumbers(int32_t op, CNumber a, CNumber b) {
  switch (op) {
  case CompareEqual: return a == b;
  case CompareNotEqual: return a != b;
  case CompareLess: return a < b;
  case CompareGreater: return a > b;
  case CompareLessOrEqual: return a <= b;
  default: return a >= b;
  }
}

bool CompareValues(CContext* context, int32_t op, const CValue& left, const CValue& right) {
  return CComparer(context, nullptr, false, false).Compare(op, left, right);
}

bool CompareValues(CContext* context, int32_t op, const CValue& left, const CValue& right, CEvaluationCache* cache,
                   bool leftLasting, bool rightLasting) {
  return CComparer(context, cache, leftLasting, rightLasting).Compare(op, left, right);
}

} // namespace XpathPrivate
