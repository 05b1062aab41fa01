/*
 * Memory-backed streams: each read copies from a kept position in pieces no larger than the chunk
 * size, and each write appends until writeLimit is reached.
 */
#include "support/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace TestSupport {

int32_t CMemoryStream::Read(uint8_t* buffer, int32_t count) {
  // n is the smallest of the request (a negative request counts as 0), the bytes left and the
  // chunk; for example, count 100 with 30 left and chunk 8 gives 8.
  size_t n = std::min({static_cast<size_t>(std::max(count, 0)), bytes.size() - m_position, static_cast<size_t>(m_chunk)});
  if (n) std::memcpy(buffer, bytes.data() + m_position, n);
  m_position += n;
  // Only a nonzero request that gets nothing counts as a read at the end.
  if (!n && count > 0) ++endReads;
  return static_cast<int32_t>(n);
}

int32_t CMemoryStream::Write(const uint8_t* buffer, int32_t count) {
  ++writes;
  // Room is 0 rather than a wrapped value when bytes already meet or pass writeLimit.
  size_t room = writeLimit - std::min(writeLimit, bytes.size());
  size_t n = std::min(static_cast<size_t>(std::max(count, 0)), room);
  bytes.append(reinterpret_cast<const char*>(buffer), n);
  return static_cast<int32_t>(n);
}

int32_t CMemoryUnicodeStream::Read(char16_t* buffer, int32_t count) {
  size_t n = std::min({static_cast<size_t>(std::max(count, 0)), m_text.size() - m_position, static_cast<size_t>(m_chunk)});
  std::copy_n(m_text.data() + m_position, n, buffer);
  m_position += n;
  return static_cast<int32_t>(n);
}

} // namespace TestSupport
