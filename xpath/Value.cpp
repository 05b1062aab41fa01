#include "xpath/Value.h"

#include <algorithm>
#include <new>

namespace Xpath {

namespace {

// Shorter parts are copied: a copy costs less than sharing, and a short
// text lies in its value's own allocation.
constexpr size_t kShortestShared = 128;

} // namespace

Core::XInterface<CValue> CNumberValue::Of(CNumber value) { return new CNumberValue(value); }

Core::XInterface<CValue> CStringValue::Join(Core::StringView text, const Core::StringView* parts, size_t count) {
  size_t length = text.size();
  for (size_t i = 0; i < count; ++i) length += parts[i].size();
  if (length >= kShortestShared) {
    Core::String joined;
    joined.reserve(length);
    joined.append(text);
    for (size_t i = 0; i < count; ++i) joined.append(parts[i]);
    return new CStringValue(std::move(joined));
  }
  void* memory = ::operator new(sizeof(CStringValue) + length * sizeof(char16_t));
  auto* value = ::new (memory) CStringValue(CInline{}, length);
  char16_t* out = std::copy(text.begin(), text.end(), reinterpret_cast<char16_t*>(value + 1));
  for (size_t i = 0; i < count; ++i) out = std::copy(parts[i].begin(), parts[i].end(), out);
  return value;
}

Core::XInterface<CValue> CStringValue::Append(const Core::StringView* parts, size_t count) const {
  size_t added = 0;
  for (size_t i = 0; i < count; ++i) added += parts[i].size();
  Core::StringView text = GetText();
  size_t length = text.size() + added;
  if (m_shared) {
    Core::String& buffer = m_shared->text;
    size_t offset = static_cast<size_t>(m_text - buffer.data());
    // Appending within the capacity moves nothing: every view into the
    // buffer stays valid, the parts' own included.
    if (offset + m_length == buffer.size() && buffer.capacity() - buffer.size() >= added) {
      for (size_t i = 0; i < count; ++i) buffer.append(parts[i]);
      auto* value = new CStringValue(m_shared.Get(), offset, length);
      value->m_appended = true;
      return value;
    }
  }
  if (!m_appended) {
    Core::XInterface<CValue> joined = Join(text, parts, count);
    static_cast<CStringValue*>(joined.Get())->m_appended = true;
    return joined;
  }
  Core::XInterface<CStringBuffer> fresh(new CStringBuffer);
  fresh->text.reserve(length + length);
  fresh->text.append(text);
  for (size_t i = 0; i < count; ++i) fresh->text.append(parts[i]);
  auto* value = new CStringValue(fresh.Get(), 0, length);
  value->m_appended = true;
  return value;
}

Core::XInterface<CValue> CStringValue::Part(size_t offset, size_t length) const {
  Core::StringView text = GetText();
  if (offset == 0 && length == text.size()) return const_cast<CStringValue*>(this);
  size_t kept = m_shared ? m_shared->text.capacity() : m_value.capacity();
  if (length < kShortestShared || length < kept / 2) return Join(text.substr(offset, length));
  // A part this long comes from a long text, which lies in a buffer or on
  // the heap: moving it into a buffer leaves it where it is, and views taken
  // before stay valid.
  if (!m_shared) {
    m_shared = new CStringBuffer;
    m_shared->text = std::move(m_value);
    m_value = Core::String();
  }
  return new CStringValue(m_shared.Get(), static_cast<size_t>(m_text - m_shared->text.data()) + offset, length);
}

} // namespace Xpath
