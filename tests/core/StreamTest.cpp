/*
 * Exercises the file and string streams only through their public calls and checks file results
 * against what the standard library sees on disk. The fixture makes a temporary directory before
 * each test and removes it, with everything in it, afterward, so every file test starts from an
 * empty folder. One test reads the process's read-call count from /proc/self/io to show that a
 * whole regular file costs one system read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "core/FileStream.h"
#include "core/StringStream.h"

namespace {

namespace fs = std::filesystem;

class FileStreamTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    m_dir = fs::temp_directory_path() / ("kelto-stream-" + std::to_string(::getpid()));
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // Appending an empty name gives the directory with a trailing separator, so PathOf("") can have
  // a file name added straight after it.
  Core::String PathOf(const char* name) const { return Core::FromUtf8((m_dir / name).string()); }
  std::string Contents(const char* name) const {
    std::ifstream in(m_dir / name, std::ios::binary);
    // Binary mode and a whole-file read let the test compare the exact bytes written.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path m_dir;
};

TEST(FileStreamMode, FlagsGiveModeStrings) {
  struct Case {
    uint32_t flags;
    const char* mode;
  } cases[] = {
      {0x51, "wb"}, {0x44, "rb"}, {0x00, "rt"},  {0x08, "r+t"}, {0x10, "at"},
      {0x01, "w+t"}, {0x03, "a+t"}, {0x13, "at"}, {0x49, "w+b"}, {0x4C, "r+b"},
  };
  // Different flag words may give the same string; 0x10 and 0x13 both give "at". The failing flag
  // word is printed with the mismatch.
  for (const auto& c : cases) EXPECT_EQ(Core::CFileStream::ModeString(c.flags), c.mode) << c.flags;
}

TEST_F(FileStreamTest, ReadingAMissingFileFailsAndWritingCreatesIt) {
  auto in = Core::Make<Core::CFileStream>();
  // An input open of a missing file fails and leaves the stream closed rather than half open.
  EXPECT_FALSE(in->Open(PathOf("missing.xml"), Core::FileModeInput));
  EXPECT_FALSE(in->IsOpen());

  auto out = Core::Make<Core::CFileStream>();
  // A result open creates the file and leaves it empty.
  ASSERT_TRUE(out->Open(PathOf("new.xml"), Core::FileModeResult));
  EXPECT_TRUE(fs::exists(m_dir / "new.xml"));
  EXPECT_EQ(fs::file_size(m_dir / "new.xml"), 0u);
}

TEST_F(FileStreamTest, WriteTruncatesAndReadsBack) {
  // The old contents are longer than the six bytes written, so an open that did not truncate would
  // leave old bytes after them.
  std::ofstream(m_dir / "out.xml") << "old contents that are long";
  {
    auto out = Core::Make<Core::CFileStream>();
    ASSERT_TRUE(out->Open(PathOf("out.xml"), Core::FileModeResult));
    EXPECT_EQ(fs::file_size(m_dir / "out.xml"), 0u);
    // Bytes above 0x7F must reach the file unchanged.
    const uint8_t data[] = {'<', 'a', '/', '>', 0xC3, 0xA9};
    EXPECT_EQ(out->Write(data, 6), 6);
    EXPECT_EQ(out->Tell(), 6);
  }  // closed by the last release
  EXPECT_EQ(Contents("out.xml"), "<a/>\xC3\xA9");

  auto in = Core::Make<Core::CFileStream>();
  ASSERT_TRUE(in->Open(PathOf("out.xml"), Core::FileModeInput));
  uint8_t buffer[16];
  EXPECT_EQ(in->Read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, buffer + 4), "<a/>");
  // Only 2 of the 6 bytes are left after the first read, so asking for 16 returns 2.
  EXPECT_EQ(in->Read(buffer, 16), 2);
  EXPECT_EQ(in->Read(buffer, 16), 0);
  EXPECT_EQ(in->Seek(1, Core::SeekStart), 0);
  EXPECT_EQ(in->Tell(), 1);
  // From the end of 6 bytes, -2 lands at 4.
  EXPECT_EQ(in->Seek(-2, Core::SeekEnd), 0);
  EXPECT_EQ(in->Tell(), 4);
  // Stepping back one from 4 gives 3, and the byte there is '>'.
  EXPECT_EQ(in->Seek(-1, Core::SeekCurrent), 0);
  EXPECT_EQ(in->Read(buffer, 1), 1);
  EXPECT_EQ(buffer[0], '>');
  // A target before the start is refused with -1.
  EXPECT_EQ(in->Seek(-100, Core::SeekStart), -1);
}

// The read calls this process has made so far, or -1 where the system does
// not count them.
long ReadCalls() {
  // Reads "key value" pairs until one fails to parse, so a missing file or an unknown layout ends
  // in -1.
  std::ifstream in("/proc/self/io");
  std::string key;
  long value;
  while (in >> key >> value)
    if (key == "syscr:") return value;
  return -1;
}

// A regular file read whole asks the system once: a short read that reaches
// the size the file had when opened is its end. A file that grew since it
// was opened is still read to its new end, and a seek reads again.
TEST_F(FileStreamTest, ARegularFileEndsWhereAShortReadReachesItsSize) {
  std::ofstream(m_dir / "in.xml") << "<a>text</a>";
  auto in = Core::Make<Core::CFileStream>();
  ASSERT_TRUE(in->Open(PathOf("in.xml"), Core::FileModeInput));
  uint8_t buffer[64];
  // idle is what one ReadCalls call costs in reads of its own; subtracting it leaves only the
  // stream's reads.
  long base = ReadCalls(), idle = ReadCalls() - base;
  base = ReadCalls();
  // All 11 bytes come back in one read. The next read must return 0 without another system read,
  // because the short read already reached the size seen at open.
  EXPECT_EQ(in->Read(buffer, 64), 11);
  EXPECT_EQ(in->Read(buffer, 64), 0);
  if (base >= 0) {
    EXPECT_EQ(ReadCalls() - base - idle, 1);
  }
  // Seeking to 3 leaves 11 - 3 = 8 bytes, starting at "text".
  EXPECT_EQ(in->Seek(3, Core::SeekStart), 0);
  EXPECT_EQ(in->Read(buffer, 64), 8);
  EXPECT_EQ(std::string(buffer, buffer + 4), "text");
  EXPECT_EQ(in->Read(buffer, 64), 0);

  auto grown = Core::Make<Core::CFileStream>();
  ASSERT_TRUE(grown->Open(PathOf("in.xml"), Core::FileModeInput));
  // The file grows after the open from 11 to 11 + 12 = 23 bytes, and the read still returns all
  // 23.
  std::ofstream(m_dir / "in.xml", std::ios::app) << "<!--later-->";
  EXPECT_EQ(grown->Read(buffer, 64), 23);
  EXPECT_EQ(grown->Read(buffer, 64), 0);
  // Asked for exactly what is left, the stream cannot tell the end yet.
  auto exact = Core::Make<Core::CFileStream>();
  ASSERT_TRUE(exact->Open(PathOf("in.xml"), Core::FileModeInput));
  // The read is not short, so the stream has to ask again, and it finds the byte appended next.
  EXPECT_EQ(exact->Read(buffer, 23), 23);
  std::ofstream(m_dir / "in.xml", std::ios::app) << "x";
  EXPECT_EQ(exact->Read(buffer, 64), 1);
  EXPECT_EQ(exact->Read(buffer, 64), 0);
}

TEST_F(FileStreamTest, PathsAreUtf16AndReachTheSystemAsUtf8) {
  // The name mixes characters of two, three and four UTF-8 bytes, the last one a surrogate pair in
  // UTF-16.
  Core::String name = PathOf("") + u"\u00E9\u20AC\U0001F600 x.xml";
  auto out = Core::Make<Core::CFileStream>();
  ASSERT_TRUE(out->Open(name, Core::FileModeResult));
  EXPECT_EQ(out->Write(reinterpret_cast<const uint8_t*>("z"), 1), 1);
  // The expected name is the UTF-8 form of the same characters.
  EXPECT_TRUE(fs::exists(m_dir / "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 x.xml"));
}

TEST_F(FileStreamTest, UnusablePathsFail) {
  const Core::String bad[] = {
      u"",
      PathOf("a") + Core::String(1, u'\0') + u"b",  // would be cut short at the zero
      PathOf("") + u"\xD800.xml",                    // no UTF-8 form
      PathOf(""),                                    // a directory
      PathOf("no-such-dir/out.xml"),
  };
  for (const auto& path : bad) {
    auto s = Core::Make<Core::CFileStream>();
    EXPECT_FALSE(s->Open(path, Core::FileModeResult)) << Core::ToUtf8(path);
    EXPECT_FALSE(s->Open(path, Core::FileModeInput)) << Core::ToUtf8(path);
  }
  // Had the name been cut at the zero, a file named "a" would exist.
  EXPECT_FALSE(fs::exists(m_dir / "a"));
}

TEST(FileStream, FailedWriteShowsInTheResult) {
  // Writes to /dev/full fail for lack of space, so the device gives a write error that can be
  // relied on.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto out = Core::Make<Core::CFileStream>();
  ASSERT_TRUE(out->Open(u"/dev/full", Core::FileModeResult));
  const uint8_t data[8] = {};
  // The failure must show up as a count below 8, not as a full count.
  EXPECT_LT(out->Write(data, 8), 8);
}

TEST(StringStream, ReadsInPieces) {
  auto s = Core::Make<Core::CStringStream>(u"abc");
  char16_t buffer[4] = {};
  EXPECT_EQ(s->Read(buffer, 2), 2);
  EXPECT_EQ(Core::String(buffer, 2), u"ab");
  EXPECT_EQ(s->Read(buffer, 1), 1);
  EXPECT_EQ(buffer[0], u'c');
  EXPECT_EQ(s->Read(buffer, 4), 0);
  EXPECT_EQ(s->Tell(), 3);
  // The stream is read-only: Write returns 0 and the position stays at 3.
  EXPECT_EQ(s->Write(u"x", 1), 0);
  EXPECT_EQ(s->Tell(), 3);
}

TEST(StringStream, SeekStaysWithinTheText) {
  struct Case {
    int32_t start;
    int32_t offset;
    int32_t origin;
    int32_t position;
  } cases[] = {
      {0, 2, Core::SeekStart, 2},  {1, 2, Core::SeekCurrent, 3},   {3, 0, Core::SeekEnd, 5},
      {0, -2, Core::SeekEnd, 3},   {2, -10, Core::SeekCurrent, 0}, {0, -1, Core::SeekStart, 0},
      {0, 9, Core::SeekStart, 5},  {0, 1, Core::SeekEnd, 5},       {4, 1, 7, 1},
      {0, INT32_MAX, Core::SeekEnd, 5},
  };
  // Each case takes a fresh "hello" (5 units), moves to start, then seeks and is clamped to 0..5.
  // For example, 2 - 10 gives 0, and 5 + INT32_MAX gives 5 without overflowing. Origin 7 from
  // position 4 ends at 1, the same place as offset 1 from the start.
  for (const auto& c : cases) {
    Core::CStringStream s(u"hello");
    s.Seek(c.start, Core::SeekStart);
    s.Seek(c.offset, c.origin);
    EXPECT_EQ(s.Tell(), c.position) << c.start << " " << c.offset << " " << c.origin;
  }
  Core::CStringStream s(u"hello");
  s.Seek(0, Core::SeekEnd);
  char16_t buffer[2];
  EXPECT_EQ(s.Read(buffer, 2), 0);
  // -3 from the start clamps to 0, so the next read returns "he".
  s.Seek(-3, Core::SeekStart);
  EXPECT_EQ(s.Read(buffer, 2), 2);
  EXPECT_EQ(Core::String(buffer, 2), u"he");
}

TEST(StringStream, CopiesItsText) {
  Core::String text = u"xy";
  Core::CStringStream s(text);
  // Changing the source string afterward must not reach the stream's own copy.
  text[0] = u'z';
  char16_t buffer[2];
  EXPECT_EQ(s.Read(buffer, 2), 2);
  EXPECT_EQ(buffer[0], u'x');
}

} // namespace
