#pragma once
// A byte stream that only counts what is written to it, so that a
// serialiser's time is measured without the file system's.
#include "core/Stream.h"

namespace Bench {

class CNullStream : public Core::IStream {
public:
  int32_t Read(uint8_t*, int32_t) override { return 0; }
  int32_t Write(const uint8_t*, int32_t count) override {
    bytes += count;
    return count;
  }
  int32_t Seek(int32_t, int32_t) override { return 0; }
  int32_t Tell() override { return 0; }
  long long bytes = 0;
};

} // namespace Bench
