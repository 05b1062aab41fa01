/*
 * Merges all attribute-set declarations of one expanded name into one set and writes that set.
 * Merge records each declaration's used sets and attributes with the set's current stamp and the
 * declaration's index. Output later writes them grouped by stamp, lowest first, with used sets
 * before own attributes in each group. The table maps names to merged sets through an index, and
 * FindCycle walks the used-set links looking for a loop. UseAttributeSets looks names up in the
 * run's table and outputs each set in turn.
 */
#include "xslt/run/context/AttributeSetTable.h"

#include "xml/tree/QName.h"
#include "xslt/stylesheet/AttributeSet.h"
#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/instructions/ResultInstructions.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

CMergedAttributeSet::CMergedAttributeSet(Core::StringView namespaceUri, Core::StringView localName)
    : m_namespaceUri(namespaceUri), m_localName(localName) {}

CMergedAttributeSet::~CMergedAttributeSet() = default;

// The declaration index lets WriteAttribute tell apart two declarations that share one stamp.
void CMergedAttributeSet::Merge(CAttributeSet* declaration) {
  for (int32_t i = 0, n = declaration->GetUsedAttributeSetCount(); i < n; ++i) {
    m_usedSets.emplace_back(declaration->GetUsedAttributeSet(i));
    m_usedSetStamps.push_back(m_stamp);
  }
  for (int32_t i = 0, n = declaration->GetAttributeCount(); i < n; ++i)
    m_attributes.push_back(CAttributeItem{declaration->GetAttribute(i), m_stamp, m_declarations});
  ++m_declarations;
}

void CMergedAttributeSet::Output(CContext& context) {
  if (context.IsTextOnly()) {
    context.ReportError(Xslt::CXsltException::MisplacedAttributeNode);
    return;
  }
  // A call that arrives while this set is still being written means the set was reached again from
  // inside its own output.
  if (m_writing) context.ThrowError(Xslt::CXsltException::CircularAttributeSets, m_namespaceUri, m_localName);
  // The guard clears the flag on every exit, thrown ones included, so the set can be written again
  // later.
  struct CWriting {
    bool& flag;
    explicit CWriting(bool& f) : flag(f) { flag = true; }
    ~CWriting() { flag = false; }
  } writing(m_writing);
  // A long chain of sets using sets nests as deep as it is long.
  CNestingLevel level(context, m_localName);

  // Both lists come in falling stamps. The declarations of lowest import
  // precedence are written first: a higher one then replaces what they gave
  // (the output element stack keeps an attribute's last value), through its
  // used sets as well as its own attributes.
  std::unordered_map<Core::String, CWritten, Core::CKeyedStringHash, std::equal_to<>> written;
  size_t usedEnd = m_usedSets.size(), itemEnd = m_attributes.size();
  while (usedEnd > 0 || itemEnd > 0) {
    // Each pass takes the lower of the two tail stamps, and INT32_MAX only survives when the used
    // list is empty. With used stamps 3,1 and attribute stamps 3,2,1, the passes write stamp 1
    // (the used set, then the attribute), stamp 2 (the attribute only), then stamp 3.
    int32_t stamp = INT32_MAX;
    if (usedEnd > 0) stamp = m_usedSetStamps[usedEnd - 1];
    if (itemEnd > 0 && m_attributes[itemEnd - 1].stamp < stamp) stamp = m_attributes[itemEnd - 1].stamp;
    size_t usedBegin = usedEnd, itemBegin = itemEnd;
    while (usedBegin > 0 && m_usedSetStamps[usedBegin - 1] == stamp) --usedBegin;
    while (itemBegin > 0 && m_attributes[itemBegin - 1].stamp == stamp) --itemBegin;
    // Used sets go before this group's own attributes, so its own attributes replace theirs.
    if (usedBegin < usedEnd)
      UseAttributeSets(context, std::span(m_usedSets).subspan(usedBegin, usedEnd - usedBegin));
    for (size_t i = itemBegin; i < itemEnd; ++i) WriteAttribute(context, m_attributes[i], written);
    usedEnd = usedBegin;
    itemEnd = itemBegin;
  }
}

void CMergedAttributeSet::WriteAttribute(CContext& context, const CAttributeItem& item,
                                         std::unordered_map<Core::String, CWritten, Core::CKeyedStringHash, std::equal_to<>>& written) const {
  Core::String qualifiedName, namespaceUri;
  Core::XInterface<CContext> child(new CContext(context, item.attribute.Get(), true));
  if (!item.attribute->EvaluateName(*child, qualifiedName, namespaceUri)) {
    child->EndScope();
    return;
  }
  // The key is the local name, a NUL, then the namespace URI. The prefix is left out, so two
  // prefixes for one URI meet on one key; local name id in no namespace gives id followed by NUL.
  Core::String key(Dom::SplitQName(qualifiedName).localName);
  Core::String localPart = key;
  key += u'\0';
  key += namespaceUri;
  auto found = written.find(key);
  // Two declarations of one precedence clash. The declaration pass merges a
  // module's declarations from the last, so the first written, the later
  // declaration's, stands.
  if (found != written.end() && found->second.stamp == item.stamp &&
      found->second.declaration != item.declaration) {
    // A clash is reported only once per key; the flag is cleared when a later write replaces the
    // entry.
    if (!found->second.reported)
      child->ReportError(Xslt::CXsltException::DuplicateAttributeName, namespaceUri, localPart);
    found->second.reported = true;
    child->EndScope();
    return;
  }
  child->StartAttribute(qualifiedName, namespaceUri);
  item.attribute->WriteValue(*child);
  child->EndAttribute();
  // A write from another stamp, or from the same declaration, overwrites the entry.
  if (found != written.end())
    found->second = CWritten{item.stamp, item.declaration, false};
  else
    written.emplace(std::move(key), CWritten{item.stamp, item.declaration, false});
  child->EndScope();
}

CAttributeSetTable::CAttributeSetTable() = default;

CAttributeSetTable::~CAttributeSetTable() = default;

void CAttributeSetTable::Add(CAttributeSet* declaration) {
  CExpandedName* name = declaration->GetName();
  // A new name gets the next slot, so the index and the vector grow together.
  int32_t i = m_index.Find(name->NamespaceUri(), name->LocalName());
  if (i < 0) {
    i = int32_t(m_sets.size());
    m_index.Add(name->NamespaceUri(), name->LocalName(), i);
    m_sets.emplace_back(new CMergedAttributeSet(name->NamespaceUri(), name->LocalName()));
  }
  m_sets[size_t(i)]->Merge(declaration);
}

CMergedAttributeSet* CAttributeSetTable::Find(Core::StringView namespaceUri, Core::StringView localName) const {
  int32_t i = m_index.Find(namespaceUri, localName);
  return i < 0 ? nullptr : m_sets[size_t(i)].Get();
}

void CAttributeSetTable::ResolveAll() {
  for (const Core::XInterface<CMergedAttributeSet>& set : m_sets) set->LowerStamp();
}

CMergedAttributeSet* CAttributeSetTable::FindCycle(const CMergedAttributeSet* start,
                                                  std::vector<uint8_t>& state) const {
  enum : uint8_t { Unseen, Followed, Done };
  // The caller keeps state across starts. Sets left Done by an earlier walk are not walked again,
  // and a start that was already seen returns null.
  state.resize(m_sets.size(), Unseen);
  int32_t first = m_index.Find(start->GetNamespaceUri(), start->GetLocalName());
  if (first < 0 || state[size_t(first)] != Unseen) return nullptr;
  // Walked with a stack of its own: a chain of sets may be long.
  struct CFrame {
    size_t set;
    size_t next;  // the next of its used sets to follow
  };
  std::vector<CFrame> path{{size_t(first), 0}};
  state[size_t(first)] = Followed;
  while (!path.empty()) {
    CFrame& frame = path.back();
    const auto& used = m_sets[frame.set]->GetUsedSets();
    if (frame.next == used.size()) {
      state[frame.set] = Done;
      path.pop_back();
      continue;
    }
    const CExpandedName& name = *used[frame.next++];
    int32_t i = m_index.Find(name.NamespaceUri(), name.LocalName());
    // Names with no set are skipped here; UseAttributeSets raises those at run time.
    if (i < 0 || state[size_t(i)] == Done) continue;
    // A set still Followed is on the current path, so this link closes a loop: with A using B and
    // B using A, a walk that starts at A finds A here.
    if (state[size_t(i)] == Followed) return m_sets[size_t(i)].Get();
    state[size_t(i)] = Followed;
    path.push_back({size_t(i), 0});
  }
  return nullptr;
}

void UseAttributeSets(CContext& context, std::span<const Core::XInterface<CExpandedName>> names) {
  CAttributeSetTable* sets = context.GetTopLevelContext()->GetAttributeSetTable();
  for (const Core::XInterface<CExpandedName>& name : names) {
    CMergedAttributeSet* set = sets->Find(name->NamespaceUri(), name->LocalName());
    if (!set) context.ThrowError(Xslt::CXsltException::AttributeSetNotFound, name->NamespaceUri(), name->LocalName());
    set->Output(context);
  }
}

} // namespace XsltPrivate
