/*
 * Implements the basic sorted array. Rows arrive either with a CSortKey record each or as flat
 * strings, one per declared key. Sort copies each key's values into a column, turning number keys
 * into doubles, and sorts a permutation of row numbers by the keys and then by input position. It
 * then reorders the nodes and the row storage by that permutation. Clear empties the array for
 * reuse, and the factory functions create arrays.
 */
#include "xslt/run/data/SortedArray.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "xpath/Number.h"
#include "xslt/run/data/CollationTables.h"
#include "xslt/base/PendingServices.h"

namespace Xslt {

Core::XInterface<CSortedArray> CBasicSortedArrayFactory::CreateSortedArray() {
  return Core::XInterface<CSortedArray>(new XsltPrivate::CBasicSortedArray());
}

} // namespace Xslt

namespace XsltPrivate {

namespace {

// A key that is no number (NaN) sorts before every number and ties with
// another such key, so the order stays total.
int32_t Sign(double a, double b) {
  // Only NaN is unequal to itself. So Sign(NaN, 3) is -1, Sign(3, NaN) is 1 and Sign(NaN, NaN) is
  // 0.
  if (a != a) return b != b ? 0 : -1;
  if (b != b) return 1;
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The value a key compares by when a CSortKey has fewer values than there are keys. Sort keeps
// pointers to it, so it must live at namespace scope, not as a temporary.
const Core::String kEmpty;

} // namespace

void MakeSortedArrayFactory(CServiceSlot<Xslt::CSortedArrayFactory>& slot) {
  auto made = Core::Make<Xslt::CBasicSortedArrayFactory>();
  // The slot's service and use both point at the one factory made here.
  slot.service = made.Get();
  slot.use = made.Get();
}

void CBasicSortedArray::AddSortKey(const Xslt::CSortAttributes& attributes) { m_keys.push_back(attributes); }

void CBasicSortedArray::AddRow(const Dom::XNode& node, Xslt::CSortKey* key) {
  m_nodes.push_back(node);
  m_keyValues.emplace_back(key);
  // Any added row marks the array unsorted, so the next Sort reorders everything.
  m_sorted = false;
}

void CBasicSortedArray::AddRow(const Dom::XNode& node, Core::String* values) {
  // The input position is the row's index when added. Keys must already be declared, since exactly
  // m_keys.size() strings are moved out of values.
  m_flatPositions.push_back(static_cast<int32_t>(m_nodes.size()));
  m_nodes.push_back(node);
  for (size_t k = 0; k < m_keys.size(); ++k) m_flatValues.push_back(std::move(values[k]));
  m_sorted = false;
}

double CBasicSortedArray::KeyNumber(Core::StringView value) {
  // The XPath conversion: no exponent, hexadecimal or infinity forms; a text
  // that is no number is NaN.
  Xpath::CNumber number;
  if (!Xpath::CNumber::FromString(value, number)) return std::numeric_limits<double>::quiet_NaN();
  return number.GetValue();
}

int32_t CBasicSortedArray::CompareText(int32_t caseOrder, Core::StringView a, Core::StringView b) {
  const uint32_t* weights = XsltPrivate::CCollationTables::Get(caseOrder);
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t ca = a[i], cb = b[i];
    if (ca == cb) continue;
    if (ca < 256 && cb < 256) {
      // Characters below 256 compare by their weights, so two different characters of equal weight
      // tie and the scan goes on. Other characters compare by code unit. When all compared
      // characters tie, the shorter text sorts first, so "ab" comes before "abc".
      if (weights[ca] != weights[cb]) return weights[ca] < weights[cb] ? -1 : 1;
    } else {
      return ca < cb ? -1 : 1;
    }
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int32_t CBasicSortedArray::CompareKeyValues(const Xslt::CSortAttributes& attributes, Core::StringView a,
                                            Core::StringView b) {
  int32_t result = attributes.dataType == Xslt::CSortAttributes::Number ? Sign(KeyNumber(a), KeyNumber(b))
                                                                       : CompareText(attributes.caseOrder, a, b);
  return attributes.order == Xslt::CSortAttributes::Descending ? -result : result;
}

void CBasicSortedArray::Sort() {
  // Set before the early return, so a single row or a keyless array counts as sorted and keeps its
  // added order.
  if (m_sorted) return;
  m_sorted = true;
  const size_t rows = m_nodes.size();
  if (m_keys.empty() || rows < 2) return;

  // Each row's values and input position are read once; number keys are
  // converted here, not in the comparison.
  struct CKeyColumn {
    bool number;
    bool descending;
    int32_t caseOrder;
    std::vector<double> numbers;
    std::vector<const Core::String*> texts;
  };
  std::vector<CKeyColumn> columns(m_keys.size());
  std::vector<int32_t> positions(rows);
  for (size_t k = 0; k < m_keys.size(); ++k) {
    CKeyColumn& column = columns[k];
    column.number = m_keys[k].dataType == Xslt::CSortAttributes::Number;
    column.descending = m_keys[k].order == Xslt::CSortAttributes::Descending;
    column.caseOrder = m_keys[k].caseOrder;
    if (column.number)
      column.numbers.resize(rows);
    else
      column.texts.resize(rows);
  }
  // Any flat row makes every row read as flat, which is why an array takes rows of one kind only.
  const bool flat = !m_flatPositions.empty();
  for (size_t r = 0; r < rows; ++r) {
    const Xslt::CSortKey* key = flat ? nullptr : m_keyValues[r].Get();
    positions[r] = flat ? m_flatPositions[r] : (key ? key->GetPosition() : static_cast<int32_t>(r));
    for (size_t k = 0; k < columns.size(); ++k) {
      const Core::String& value =
          flat ? m_flatValues[r * columns.size() + k]
               : (key && int32_t(k) < key->GetValueCount() ? key->GetValue(static_cast<int32_t>(k)) : kEmpty);
      if (columns[k].number)
        columns[k].numbers[r] = KeyNumber(value);
      else
        columns[k].texts[r] = &value;
    }
  }

  std::vector<int32_t> order(rows);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int32_t i, int32_t j) {
    for (const CKeyColumn& column : columns) {
      int32_t result = column.number ? Sign(column.numbers[i], column.numbers[j])
                                     : CompareText(column.caseOrder, *column.texts[i], *column.texts[j]);
      // Descending flips only the key result. A full tie still falls to the ascending input
      // position, so tied rows keep their added order.
      if (result != 0) return column.descending ? result > 0 : result < 0;
    }
    return positions[i] < positions[j];
  });

  std::vector<Dom::XNode> nodes(rows);
  // Row r of the new order is old row order[r].
  for (size_t r = 0; r < rows; ++r) nodes[r] = std::move(m_nodes[order[r]]);
  m_nodes.swap(nodes);
  if (flat) {
    // Kept in the new order, for rows added later and sorted again.
    const size_t width = m_keys.size();
    std::vector<Core::String> values(rows * width);
    std::vector<int32_t> flatPositions(rows);
    for (size_t r = 0; r < rows; ++r) {
      flatPositions[r] = m_flatPositions[order[r]];
      // Flat values and positions move with their rows, so a later AddRow appends after them and a
      // new sort reads them consistently.
      for (size_t k = 0; k < width; ++k) values[r * width + k] = std::move(m_flatValues[order[r] * width + k]);
    }
    m_flatValues.swap(values);
    m_flatPositions.swap(flatPositions);
    return;
  }
  std::vector<Core::XInterface<Xslt::CSortKey>> keyValues(rows);
  // The key records are reordered too, so record r still belongs to node r.
  for (size_t r = 0; r < rows; ++r) keyValues[r] = std::move(m_keyValues[order[r]]);
  m_keyValues.swap(keyValues);
}

void CBasicSortedArray::Clear() {
  constexpr size_t kKeptRows = 4096;
  auto drop = [](auto& items) {
    // A vector whose capacity is above 4096 is swapped with an empty one to free its storage. A
    // smaller one is only cleared, so its storage is kept for reuse.
    if (items.capacity() > kKeptRows) std::remove_reference_t<decltype(items)>().swap(items);
    else items.clear();
  };
  drop(m_keys);
  drop(m_nodes);
  drop(m_keyValues);
  drop(m_flatValues);
  drop(m_flatPositions);
  m_sorted = true;
}

Core::XInterface<Xslt::CSortedArrayIndex> CBasicSortedArray::CreateIndex() {
  // The index keeps the array alive and reads it through GetNode. A row added later changes what
  // the index reads.
  Sort();
  return Core::XInterface<Xslt::CSortedArrayIndex>(new CBasicSortedArrayIndex(this));
}

} // namespace XsltPrivate
