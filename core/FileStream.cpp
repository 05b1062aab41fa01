/*
 * Opens a file through a POSIX descriptor from the mode flags, then reads and writes it
 * unbuffered, retrying each call that a signal interrupts. Open turns the flags into a mode string
 * and that string into open(2) flags, and rejects directories. For a regular, non-empty file
 * opened read-only it records the size in m_endAt. Read counts bytes against that size, and Seek
 * drops it.
 */
#include "core/FileStream.h"

#include "core/ResultFile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Core {

CFileStream::~CFileStream() {
  if (m_fd >= 0) ::close(m_fd);
}

// FileModeResult gives 'w', with no '+' because FileWriteOnly is set, then 'b': "wb".
// FileModeInput gives "rb". FileWriteOnly alone gives "at".
std::string CFileStream::ModeString(uint32_t flags) {
  char first = (flags & FileWrite) ? ((flags & FileAppend) ? 'a' : 'w') : ((flags & FileWriteOnly) ? 'a' : 'r');
  std::string mode(1, first);
  if (first == 'r' ? (flags & FileUpdate) != 0 : (flags & FileWriteOnly) == 0) mode += '+';
  mode += (flags & FileBinary) ? 'b' : 't';
  return mode;
}

bool CFileStream::Open(StringView path, uint32_t flags) {
  // A U+0000 would cut short the C string handed to open.
  if (m_fd >= 0 || path.find(u'\0') != StringView::npos) return false;
  std::string name;
  if (!StringToUtf8(path, name)) return false;

  std::string mode = ModeString(flags);
  // mode[1] is either '+' or the b/t letter.
  bool update = mode[1] == '+';
  int oflags = O_CLOEXEC;
  switch (mode[0]) {
    case 'r': oflags |= update ? O_RDWR : O_RDONLY; break;
    case 'w': oflags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    default: oflags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
  }
  int fd;
  do {
    fd = ::open(name.c_str(), oflags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  m_opened = st;
  if (mode[0] == 'r') {
    NoteFileRead(uint64_t(st.st_dev), uint64_t(st.st_ino));
    // Files of the proc kind say 0 and read in pieces: they read to a 0.
    if (!update && S_ISREG(st.st_mode) && st.st_size > 0) m_endAt = st.st_size;
  }
  return true;
}

bool CFileStream::Close() {
  if (m_fd < 0) return true;
  int fd = m_fd;
  m_fd = -1;
  // Linux closes the descriptor even when close reports EINTR.
  return ::close(fd) == 0 || errno == EINTR;
}

int32_t CFileStream::Read(uint8_t* buffer, int32_t count) {
  if (m_fd < 0 || count <= 0 || m_ended) return 0;
  int32_t total = 0;
  while (total < count) {
    ssize_t n = ::read(m_fd, buffer + total, static_cast<size_t>(count - total));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += static_cast<int32_t>(n);
    if (m_endAt < 0) continue;
    // A file that grew since it was opened reads past its old size at once.
    m_position += n;
    // With size 100 and count 64, the first call reads 64 and does not end. The second reads 36,
    // reaches 100 short of 64, and sets m_ended, so later calls return 0 without a read. A read
    // that fills count exactly at the size leaves m_ended false.
    if (m_position == m_endAt && total < count) {
      m_ended = true;
      break;
    }
  }
  return total;
}

int32_t CFileStream::Write(const uint8_t* buffer, int32_t count) {
  if (m_fd < 0 || count <= 0) return 0;
  int32_t total = 0;
  while (total < count) {
    ssize_t n = ::write(m_fd, buffer + total, static_cast<size_t>(count - total));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += static_cast<int32_t>(n);
  }
  return total;
}

int32_t CFileStream::Seek(int32_t offset, int32_t origin) {
  if (m_fd < 0) return -1;
  int whence = origin == SeekCurrent ? SEEK_CUR : origin == SeekEnd ? SEEK_END : SEEK_SET;
  // After a seek, m_position no longer matches the file offset, so the size check stops for good.
  m_endAt = -1;
  m_ended = false;
  return ::lseek(m_fd, offset, whence) < 0 ? -1 : 0;
}

int32_t CFileStream::Tell() {
  if (m_fd < 0) return -1;
  off_t position = ::lseek(m_fd, 0, SEEK_CUR);
  if (position < 0 || position > INT32_MAX) return -1;
  return static_cast<int32_t>(position);
}

} // namespace Core
