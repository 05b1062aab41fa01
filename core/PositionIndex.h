#pragma once
// Positions in a caller's list, found by a hash of what each holds: open
// addressing over 32-bit hashes, eight bytes a slot, for lists that may grow
// to hundreds of thousands of entries (the attributes of one start tag),
// where a map of nodes costs some forty bytes and an allocation an entry.
// Where the list comes from a document the hashes must be keyed
// (core/KeyedHash.h), so that no input can choose the positions that share
// a run of slots.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Core {

class CPositionIndex {
public:
  // The first position added with that hash for which same(position) holds,
  // or -1.
  template <class Same>
  int32_t Find(uint32_t hash, Same same) const {
    if (m_slots.empty()) return -1;
    size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const CSlot& slot = m_slots[i];
      if (slot.position < 0) return -1;
      if (slot.hash == hash && same(slot.position)) return slot.position;
    }
  }

  void Add(uint32_t hash, int32_t position) {
    if (2 * (m_count + 1) > m_slots.size()) Grow();
    Place(hash, position);
    ++m_count;
  }

  size_t GetCount() const { return m_count; }

  // Empties the index; the slots of a big one are given back, so that an
  // index emptied after every small list costs little to empty.
  void Clear() {
    if (m_slots.size() > kKeptSlots) {
      m_slots = {};
    } else if (m_count) {
      m_slots.assign(m_slots.size(), CSlot{});
    }
    m_count = 0;
  }

private:
  struct CSlot {
    uint32_t hash = 0;
    int32_t position = -1;
  };
  static constexpr size_t kFirstSlots = 32;
  static constexpr size_t kKeptSlots = 1024;

  void Place(uint32_t hash, int32_t position) {
    size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i].position >= 0) i = (i + 1) & mask;
    m_slots[i] = CSlot{hash, position};
  }

  void Grow() {
    std::vector<CSlot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? kFirstSlots : 2 * old.size(), CSlot{});
    for (const CSlot& slot : old)
      if (slot.position >= 0) Place(slot.hash, slot.position);
  }

  std::vector<CSlot> m_slots;
  size_t m_count = 0;
};

} // namespace Core
