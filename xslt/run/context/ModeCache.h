#pragma once
#include <cstdint>
#include <utility>

#include "xslt/plan/TemplateIndex.h"
#include "xslt/stylesheet/ExpandedName.h"

namespace XsltPrivate {

// The mode each index found last, for one run: dispatch asks of one mode
// many times in a row, by the same name object. The plan is shared by runs,
// so the run keeps it; a few slots, by the index.
class CModeCache {
public:
  // The rules of the mode (null: the default mode); null when no rule of
  // the index has it.
  const CTemplateIndex::CModeGroup* Find(const CTemplateIndex& index, const CExpandedName* mode) {
    if (!mode) return &index.DefaultMode();
    CSlot& slot = m_slots[(reinterpret_cast<uintptr_t>(&index) * 0x9E3779B97F4A7C15u) >> (64 - SlotBits)];
    // The name is compared as well, in case another object has taken that
    // one's place.
    if (slot.index == &index && slot.mode == mode && mode->LocalName() == slot.found->first.localName &&
        mode->NamespaceUri() == slot.found->first.namespaceUri)
      return &slot.found->second;
    const auto* found = index.FindMode(*mode);
    if (!found) return nullptr;
    slot = {&index, mode, found};
    return &found->second;
  }

private:
  struct CSlot {
    const CTemplateIndex* index = nullptr;
    const CExpandedName* mode = nullptr;
    const std::pair<const CTemplateIndex::CModeKey, CTemplateIndex::CModeGroup>* found = nullptr;
  };
  static constexpr int SlotBits = 3;
  CSlot m_slots[1 << SlotBits];
};

} // namespace XsltPrivate
