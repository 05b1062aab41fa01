#pragma once
// A table from the address of a compiled object to what the plan found out
// about it: one slot array with linear probing, so that an entry costs no
// allocation of its own and a stylesheet of a thousand calls plans in one
// array. Filled once while the plan is built; read only afterwards.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace XsltPrivate {

template <class TKey, class TValue>
class CPointerTable {
public:
  // Keeps the first value of a key added twice.
  void Add(const TKey* key, TValue value) {
    if ((m_size + 1) * 2 > m_capacity) Grow();
    CSlot& slot = Probe(key);
    if (slot.key) return;
    slot.key = key;
    slot.value = std::move(value);
    ++m_size;
  }

  // Null when the key was never added.
  const TValue* Find(const TKey* key) const {
    if (!m_size) return nullptr;
    const CSlot& slot = const_cast<CPointerTable*>(this)->Probe(key);
    return slot.key ? &slot.value : nullptr;
  }
  // For keys the plan must have met: a miss is a fault of the plan.
  const TValue& At(const TKey* key) const {
    if (const TValue* value = Find(key)) return *value;
    throw std::out_of_range("key not planned");
  }

  size_t Size() const { return m_size; }

private:
  struct CSlot {
    const TKey* key = nullptr;
    TValue value{};
  };

  size_t Start(const TKey* key) const {
    // Objects lie at least 16 bytes apart; the multiplier spreads the rest.
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(key)) >> 4) * 0x9E3779B97F4A7C15ull >> 32) & (m_capacity - 1);
  }
  // The slot of the key, or the empty slot where it would go.
  CSlot& Probe(const TKey* key) {
    for (size_t i = Start(key);; i = (i + 1) & (m_capacity - 1)) {
      CSlot& slot = m_slots[i];
      if (!slot.key || slot.key == key) return slot;
    }
  }
  void Grow() {
    std::unique_ptr<CSlot[]> old = std::move(m_slots);
    size_t oldCapacity = m_capacity;
    m_capacity = oldCapacity ? oldCapacity * 2 : 16;
    m_slots = std::make_unique<CSlot[]>(m_capacity);
    for (size_t i = 0; i < oldCapacity; ++i)
      if (old[i].key) Probe(old[i].key) = std::move(old[i]);
  }

  std::unique_ptr<CSlot[]> m_slots;
  size_t m_capacity = 0;
  size_t m_size = 0;
};

} // namespace XsltPrivate
