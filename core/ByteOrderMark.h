#pragma once
// The byte-order mark a text may begin with, as its readers look for it.
#include <cstdint>

namespace Unicode {

enum class EByteOrderMark : uint8_t { None, Utf8, Utf16BigEndian, Utf16LittleEndian };

// The mark the bytes begin with: EF BB BF, FE FF or FF FE. A mark cut off by
// the end of the bytes is none, so a reader reads 3 bytes first where it can.
inline EByteOrderMark FindByteOrderMark(const uint8_t* bytes, int32_t count) {
  if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return EByteOrderMark::Utf8;
  if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return EByteOrderMark::Utf16BigEndian;
  if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return EByteOrderMark::Utf16LittleEndian;
  return EByteOrderMark::None;
}

// Its length in bytes.
inline int32_t ByteOrderMarkLength(EByteOrderMark mark) {
  return mark == EByteOrderMark::None ? 0 : mark == EByteOrderMark::Utf8 ? 3 : 2;
}

} // namespace Unicode
