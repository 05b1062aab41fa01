#pragma once
// Byte and UTF-16 streams over memory for tests, fuzz targets and test tools.
#include <cstdint>
#include <string>

#include "core/Stream.h"
#include "core/String.h"

namespace TestSupport {

// Reads hand out the bytes it was made with, each at most chunk bytes, so
// that a reader's buffer refills can be made to land anywhere in a
// document. Writes append to bytes, up to writeLimit bytes in all, so that a
// full disk can be simulated.
class CMemoryStream : public Core::IStream {
public:
  CMemoryStream() = default;
  explicit CMemoryStream(std::string content, int32_t chunk = INT32_MAX)
      : bytes(std::move(content)), m_chunk(chunk) {}

  int32_t Read(uint8_t* buffer, int32_t count) override;
  int32_t Write(const uint8_t* buffer, int32_t count) override;
  int32_t Seek(int32_t, int32_t) override { return -1; }
  int32_t Tell() override { return static_cast<int32_t>(m_position); }

  std::string bytes;
  size_t writeLimit = SIZE_MAX;
  int32_t writes = 0;  // calls of Write
  int32_t endReads = 0;  // calls of Read with nothing left

private:
  size_t m_position = 0;
  int32_t m_chunk = INT32_MAX;
};

// Reads hand out the text it was made with, each at most chunk units, so
// that a reader's block refills can be made to fall inside tokens.
class CMemoryUnicodeStream : public Core::IUnicodeStream {
public:
  explicit CMemoryUnicodeStream(Core::StringView text, int32_t chunk = INT32_MAX) : m_text(text), m_chunk(chunk) {}

  int32_t Read(char16_t* buffer, int32_t count) override;
  int32_t Write(const char16_t*, int32_t) override { return 0; }
  int32_t Seek(int32_t, int32_t) override { return -1; }
  int32_t Tell() override { return static_cast<int32_t>(m_position); }

private:
  Core::String m_text;
  size_t m_position = 0;
  int32_t m_chunk;
};

} // namespace TestSupport
