#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/FileStream.h"
#include "core/RemoveOnSignal.h"
#include "core/ResultFile.h"
#include "core/TextReader.h"
#include "support/SignalActionCount.h"

namespace {

namespace fs = std::filesystem;

class ResultFile : public ::testing::Test {
protected:
  void SetUp() override {
    static int serial = 0;
    m_dir = fs::temp_directory_path() / ("kelto-result-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_dir, ignored);
  }

  Core::String PathOf(const std::string& name) const { return Core::FromUtf8((m_dir / name).string()); }
  std::string Contents(const std::string& name) const {
    std::ifstream in(m_dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(m_dir / name, std::ios::binary) << text;
  }
  static void Write(Core::CResultFile& file, const std::string& text) {
    ASSERT_EQ(file.Write(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size())), int32_t(text.size()));
  }
  // The names in the folder, so that a temporary file left behind shows.
  std::vector<std::string> Names(const fs::path& dir) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> Names() const { return Names(m_dir); }

  fs::path m_dir;
};

using Strings = std::vector<std::string>;

TEST_F(ResultFile, TheOldFileStaysWholeUntilTheResultIsCommitted) {
  Put("out.txt", "old content");
  auto file = Core::Make<Core::CResultFile>();
  ASSERT_TRUE(file->Create(PathOf("out.txt")));
  Write(*file, "new");
  EXPECT_EQ(Contents("out.txt"), "old content");
  EXPECT_TRUE(file->Commit());
  EXPECT_EQ(Contents("out.txt"), "new");
  EXPECT_EQ(Names(), Strings{"out.txt"});
  EXPECT_FALSE(file->IsCreated());
}

TEST_F(ResultFile, ANewFileGetsTheUsualPermissions) {
  mode_t mask = ::umask(022);
  auto file = Core::Make<Core::CResultFile>();
  ASSERT_TRUE(file->Create(PathOf("new.txt")));
  Write(*file, "text");
  EXPECT_TRUE(file->Commit());
  ::umask(mask);
  EXPECT_EQ(Contents("new.txt"), "text");
  struct stat st;
  ASSERT_EQ(::stat((m_dir / "new.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(ResultFile, AnExistingFileKeepsItsPermissionBits) {
  for (mode_t mode : {0600u, 0640u, 0755u, 0604u}) {
    Put("out.txt", "old");
    ASSERT_EQ(::chmod((m_dir / "out.txt").c_str(), mode), 0);
    auto file = Core::Make<Core::CResultFile>();
    ASSERT_TRUE(file->Create(PathOf("out.txt")));
    Write(*file, "new");
    EXPECT_TRUE(file->Commit());
    struct stat st;
    ASSERT_EQ(::stat((m_dir / "out.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(Contents("out.txt"), "new");
  }
}

TEST_F(ResultFile, ALinkKeepsPointingWhereItDid) {
  fs::create_directories(m_dir / "elsewhere");
  Put("elsewhere/target.txt", "old");
  fs::create_symlink("elsewhere/target.txt", m_dir / "link.txt");  // relative to the link's folder
  fs::create_symlink(m_dir / "link.txt", m_dir / "chain.txt");      // a link to the link
  fs::create_symlink("elsewhere/missing.txt", m_dir / "dangling.txt");
  for (const char* name : {"link.txt", "chain.txt", "dangling.txt"}) {
    auto file = Core::Make<Core::CResultFile>();
    ASSERT_TRUE(file->Create(PathOf(name))) << name;
    Write(*file, name);
    EXPECT_TRUE(file->Commit());
    EXPECT_TRUE(fs::is_symlink(m_dir / name)) << name;
    EXPECT_EQ(Contents(name), name);
  }
  EXPECT_EQ(Contents("elsewhere/target.txt"), "chain.txt");
  EXPECT_EQ(Contents("elsewhere/missing.txt"), "dangling.txt");
  EXPECT_EQ(Names(m_dir / "elsewhere"), (Strings{"missing.txt", "target.txt"}));
}

TEST_F(ResultFile, AFileWithOtherLinksStaysOneFileWithThem) {
  Put("out.txt", "old");
  fs::create_hard_link(m_dir / "out.txt", m_dir / "other.txt");
  auto file = Core::Make<Core::CResultFile>();
  ASSERT_TRUE(file->Create(PathOf("out.txt")));
  Write(*file, "new and longer");
  EXPECT_EQ(Contents("out.txt"), "old");
  EXPECT_TRUE(file->Commit());
  EXPECT_EQ(Contents("out.txt"), "new and longer");
  EXPECT_EQ(Contents("other.txt"), "new and longer");
  EXPECT_EQ(Names(), (Strings{"other.txt", "out.txt"}));
}

TEST_F(ResultFile, ADeviceIsWrittenDirectly) {
  if (!fs::exists("/dev/null")) GTEST_SKIP() << "no /dev/null";
  auto file = Core::Make<Core::CResultFile>();
  ASSERT_TRUE(file->Create(u"/dev/null"));
  Write(*file, "gone");
  EXPECT_TRUE(file->Commit());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// /dev/stdout and the like: a descriptor the process holds, written where
// it stands and as it was opened, whatever file or pipe it leads to.
TEST_F(ResultFile, ADescriptorOfTheProcessIsWrittenAsItStands) {
  if (!fs::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc";
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  {
    auto file = Core::Make<Core::CResultFile>();
    ASSERT_TRUE(file->Create(Core::FromUtf8("/proc/self/fd/" + std::to_string(ends[1]))));
    Write(*file, "piped");
    EXPECT_TRUE(file->Commit());
  }
  ::close(ends[1]);
  char got[16] = {};
  EXPECT_EQ(::read(ends[0], got, sizeof got), 5);
  EXPECT_EQ(std::string(got, 5), "piped");
  ::close(ends[0]);

  // Opened for appending, with text before and after; by every name of the
  // descriptor, and through a link to one.
  Put("log.txt", "before\n");
  int fd = ::open((m_dir / "log.txt").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  const std::string number = std::to_string(fd);
  fs::create_symlink("/dev/fd/" + number, m_dir / "alias");
  std::string expected = "before\n";
  for (const std::string& name : {"/dev/fd/" + number, "/proc/self/fd/" + number,
                                  "/proc/" + std::to_string(::getpid()) + "/fd/" + number, (m_dir / "alias").string()}) {
    auto file = Core::Make<Core::CResultFile>();
    ASSERT_TRUE(file->Create(Core::FromUtf8(name))) << name;
    Write(*file, name + "\n");
    EXPECT_TRUE(file->Commit());
    expected += name + "\n";
  }
  ASSERT_EQ(::write(fd, "after\n", 6), 6);
  ::close(fd);
  EXPECT_EQ(Contents("log.txt"), expected + "after\n");

  // Opened for writing part way through: written there, nothing cut, and
  // the descriptor has moved past it.
  Put("mid.txt", "0123456789");
  fd = ::open((m_dir / "mid.txt").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::lseek(fd, 2, SEEK_SET), 2);
  auto file = Core::Make<Core::CResultFile>();
  ASSERT_TRUE(file->Create(Core::FromUtf8("/dev/fd/" + std::to_string(fd))));
  Write(*file, "ab");
  EXPECT_TRUE(file->Commit());
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 4);
  ::close(fd);
  EXPECT_EQ(Contents("mid.txt"), "01ab456789");

  // A file without a name any more.
  Put("gone.txt", "old");
  fd = ::open((m_dir / "gone.txt").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  fs::remove(m_dir / "gone.txt");
  auto gone = Core::Make<Core::CResultFile>();
  ASSERT_TRUE(gone->Create(Core::FromUtf8("/proc/self/fd/" + std::to_string(fd))));
  Write(*gone, "new");
  EXPECT_TRUE(gone->Commit());
  EXPECT_EQ(::pread(fd, got, sizeof got, 0), 3);
  EXPECT_EQ(std::string(got, 3), "new");
  ::close(fd);

  // A descriptor open only for reading cannot be written, nor one that is
  // not open at all.
  fd = ::open((m_dir / "mid.txt").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(Core::Make<Core::CResultFile>()->Create(Core::FromUtf8("/dev/fd/" + std::to_string(fd))));
  ::close(fd);
  EXPECT_FALSE(Core::Make<Core::CResultFile>()->Create(Core::FromUtf8("/dev/fd/" + std::to_string(fd))));
  EXPECT_EQ(Contents("mid.txt"), "01ab456789");
  EXPECT_EQ(Names(), (Strings{"alias", "log.txt", "mid.txt"}));
}

TEST_F(ResultFile, AFailedRunLeavesItsPartialResultOverAFileItDidNotRead) {
  Put("out.txt", "old");
  Put("input.txt", "input");
  auto file = Core::Make<Core::CResultFile>();
  auto in = Core::Make<Core::CFileStream>();
  ASSERT_TRUE(in->Open(PathOf("input.txt"), Core::FileModeInput));
  ASSERT_TRUE(file->Create(PathOf("out.txt")));
  Write(*file, "part");
  file->Abandon();
  EXPECT_EQ(Contents("out.txt"), "part");
  EXPECT_EQ(Names(), (Strings{"input.txt", "out.txt"}));

  auto fresh = Core::Make<Core::CResultFile>();
  ASSERT_TRUE(fresh->Create(PathOf("new.txt")));
  Write(*fresh, "part");
  fresh->Abandon();
  EXPECT_EQ(Contents("new.txt"), "part");
}

TEST_F(ResultFile, AFailedRunLeavesAFileItReadWhole) {
  Put("data.txt", "data");
  fs::create_symlink("data.txt", m_dir / "alias.txt");
  // Read before the result is created, or after; by its name or another;
  // as bytes or as text.
  struct Case {
    const char* read;
    const char* result;
    bool text;
    bool readFirst;
  } cases[] = {
      {"data.txt", "data.txt", false, true},
      {"data.txt", "data.txt", false, false},
      {"alias.txt", "data.txt", false, true},
      {"data.txt", "alias.txt", true, false},
  };
  for (const Case& c : cases) {
    auto file = Core::Make<Core::CResultFile>();
    auto bytes = Core::Make<Core::CFileStream>();
    auto text = Core::Make<Core::CTextReader>();
    auto read = [&] {
      if (c.text) ASSERT_TRUE(text->Open(PathOf(c.read), u"r", nullptr));
      else ASSERT_TRUE(bytes->Open(PathOf(c.read), Core::FileModeInput));
    };
    if (c.readFirst) read();
    ASSERT_TRUE(file->Create(PathOf(c.result)));
    if (!c.readFirst) read();
    Write(*file, "part");
    file->Abandon();
    EXPECT_EQ(Contents("data.txt"), "data") << c.read << " " << c.result;
    EXPECT_EQ(Names(), (Strings{"alias.txt", "data.txt"}));
  }
  // Files read before the result existed do not count for a later one.
  auto in = Core::Make<Core::CFileStream>();
  ASSERT_TRUE(in->Open(PathOf("data.txt"), Core::FileModeInput));
  auto later = Core::Make<Core::CResultFile>();
  ASSERT_TRUE(later->Create(PathOf("data.txt")));
  Write(*later, "part");
  later->Abandon();
  EXPECT_EQ(Contents("data.txt"), "part");
}

TEST_F(ResultFile, AResultNeitherCommittedNorAbandonedLeavesNoTrace) {
  Put("out.txt", "old");
  {
    auto file = Core::Make<Core::CResultFile>();
    ASSERT_TRUE(file->Create(PathOf("out.txt")));
    ASSERT_TRUE(Core::Make<Core::CResultFile>()->Create(PathOf("new.txt")));
    Write(*file, "new");
  }
  EXPECT_EQ(Contents("out.txt"), "old");
  EXPECT_EQ(Names(), Strings{"out.txt"});
}

TEST_F(ResultFile, NamesThatCannotBeWrittenFail) {
  fs::create_directories(m_dir / "folder");
  for (const char* name : {"missing/out.txt", "folder", "folder/", "out.txt/x"}) {
    if (std::string(name) == "out.txt/x") Put("out.txt", "old");
    auto file = Core::Make<Core::CResultFile>();
    EXPECT_FALSE(file->Create(PathOf(name))) << name;
    EXPECT_FALSE(file->IsCreated());
  }
  auto loop = Core::Make<Core::CResultFile>();
  fs::create_symlink("loop.txt", m_dir / "loop.txt");
  EXPECT_FALSE(loop->Create(PathOf("loop.txt")));
  EXPECT_FALSE(Core::Make<Core::CResultFile>()->Create(Core::String(u"a\0b", 3)));
  EXPECT_EQ(Names(), (Strings{"folder", "loop.txt", "out.txt"}));
  EXPECT_EQ(Contents("out.txt"), "old");
}

// Permission bits do not stop the superuser.
TEST_F(ResultFile, PermissionsAreThoseOfWritingTheFileInPlace) {
  if (::geteuid() == 0) GTEST_SKIP() << "run as the superuser";
  Put("read-only.txt", "old");
  ::chmod((m_dir / "read-only.txt").c_str(), 0444);
  EXPECT_FALSE(Core::Make<Core::CResultFile>()->Create(PathOf("read-only.txt")));
  EXPECT_EQ(Contents("read-only.txt"), "old");

  // In a folder that cannot be written a new file cannot be made, but an
  // existing writable file is written all the same, at the end.
  fs::create_directories(m_dir / "locked");
  Put("locked/out.txt", "old");
  ::chmod((m_dir / "locked").c_str(), 0555);
  EXPECT_FALSE(Core::Make<Core::CResultFile>()->Create(PathOf("locked/new.txt")));
  auto file = Core::Make<Core::CResultFile>();
  ASSERT_TRUE(file->Create(PathOf("locked/out.txt")));
  Write(*file, "new");
  EXPECT_EQ(Contents("locked/out.txt"), "old");
  EXPECT_TRUE(file->Commit());
  EXPECT_EQ(Contents("locked/out.txt"), "new");
  EXPECT_EQ(Names(m_dir / "locked"), Strings{"out.txt"});
}

// A file system that holds no more than the capacity in the folder's files
// (the result's new file among them), on which a rename fails with the error
// given.
class CSmallDisk : public Core::CResultFile {
public:
  CSmallDisk(fs::path dir, uintmax_t capacity, int renameError = 0)
      : m_dir(std::move(dir)), m_capacity(capacity), m_renameError(renameError) {}

protected:
  ssize_t WriteSome(int fd, const void* data, size_t size) override {
    struct stat st;
    off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0 || ::fstat(fd, &st) != 0) return -1;
    uintmax_t end = uintmax_t(at) + size, used = Used();
    uintmax_t growth = end > uintmax_t(st.st_size) ? end - uintmax_t(st.st_size) : 0;
    uintmax_t room = m_capacity > used ? m_capacity - used : 0;
    if (growth > room) size -= size_t(std::min<uintmax_t>(growth - room, size));
    if (size == 0) {
      errno = ENOSPC;
      return -1;
    }
    return ::write(fd, data, size);
  }
  int RenameFile(const char* from, const char* to) override {
    if (m_renameError == 0) return CResultFile::RenameFile(from, to);
    errno = m_renameError;
    return -1;
  }

private:
  uintmax_t Used() const {
    std::set<std::pair<dev_t, ino_t>> seen;
    uintmax_t used = 0;
    for (const auto& entry : fs::directory_iterator(m_dir)) {
      struct stat st;
      if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && seen.emplace(st.st_dev, st.st_ino).second)
        used += uintmax_t(st.st_size);
    }
    return used;
  }

  fs::path m_dir;
  uintmax_t m_capacity;
  int m_renameError;
};

// Written in pieces, as a serialiser does, until one is cut short.
size_t WriteInPieces(Core::CResultFile& file, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    int32_t piece = int32_t(std::min<size_t>(4096, text.size() - done));
    int32_t written = file.Write(reinterpret_cast<const uint8_t*>(text.data() + done), piece);
    done += size_t(written);
    if (written != piece) break;
  }
  return done;
}

std::string Pattern(size_t size, char first) {
  std::string text(size, ' ');
  for (size_t i = 0; i < size; ++i) text[i] = char(first + i % 23);
  return text;
}

// A file system of 64 KB holds a 40 KB output; the new file beside it runs
// out of space. What would have fitted in place is written all the same.
TEST_F(ResultFile, OutOfSpaceBesideTheOutputTheResultGoesOnInPlace) {
  constexpr uintmax_t kCapacity = 64 << 10;
  struct Case {
    const char* what;
    size_t old;  // 0: no output yet
    size_t result;
    int renameError;
    bool otherLink;
  } cases[] = {
      {"fits", 40 << 10, 30 << 10, 0, false},
      {"fits, the name cannot be replaced", 40 << 10, 30 << 10, EBUSY, false},
      {"fits, the output has another link", 40 << 10, 30 << 10, 0, true},
      {"does not fit", 40 << 10, 70 << 10, 0, false},
      {"does not fit, the name cannot be replaced", 40 << 10, 70 << 10, EXDEV, false},
      {"does not fit, the output has another link", 40 << 10, 70 << 10, 0, true},
      {"a new output that does not fit", 0, 70 << 10, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    if (c.old) Put("out.txt", std::string(c.old, 'o'));
    if (c.otherLink) fs::create_hard_link(m_dir / "out.txt", m_dir / "other.txt");
    const std::string result = Pattern(c.result, 'a');
    auto file = Core::Make<CSmallDisk>(m_dir, kCapacity, c.renameError);
    ASSERT_TRUE(file->Create(PathOf("out.txt")));
    size_t written = WriteInPieces(*file, result);
    bool fits = c.result <= kCapacity;
    EXPECT_EQ(written, fits ? c.result : kCapacity);
    if (fits) {
      EXPECT_TRUE(file->Commit());
    } else {
      file->Abandon();
    }
    EXPECT_EQ(Contents("out.txt"), result.substr(0, written));
    EXPECT_EQ(Names(), c.otherLink ? (Strings{"other.txt", "out.txt"}) : Strings{"out.txt"});
    if (c.otherLink) {
      EXPECT_EQ(Contents("other.txt"), Contents("out.txt"));
    }
  }
}

// The output is a file the run read: it stays whole, and the run fails.
TEST_F(ResultFile, OutOfSpaceBesideAFileTheRunReadTheFileStaysWhole) {
  const std::string old(40 << 10, 'o');
  Put("out.txt", old);
  auto file = Core::Make<CSmallDisk>(m_dir, 64 << 10);
  auto in = Core::Make<Core::CFileStream>();
  ASSERT_TRUE(in->Open(PathOf("out.txt"), Core::FileModeInput));
  ASSERT_TRUE(file->Create(PathOf("out.txt")));
  EXPECT_EQ(WriteInPieces(*file, Pattern(30 << 10, 'a')), size_t(24 << 10));
  file->Abandon();
  EXPECT_EQ(Contents("out.txt"), old);
  EXPECT_EQ(Names(), Strings{"out.txt"});
}

// A mount point, another file system, a folder that lets the file be
// written but not renamed over: the result is copied into the file.
TEST_F(ResultFile, ANameThatCannotBeReplacedTakesTheResultInPlace) {
  for (int error : {EBUSY, EXDEV, EPERM, EACCES}) {
    SCOPED_TRACE(error);
    Put("out.txt", "the old content, longer than the new");
    auto file = Core::Make<CSmallDisk>(m_dir, UINTMAX_MAX, error);
    ASSERT_TRUE(file->Create(PathOf("out.txt")));
    Write(*file, "new");
    EXPECT_TRUE(file->Commit());
    EXPECT_EQ(Contents("out.txt"), "new");
    EXPECT_EQ(Names(), Strings{"out.txt"});
  }
  // A failed run leaves its partial result there all the same.
  auto failed = Core::Make<CSmallDisk>(m_dir, UINTMAX_MAX, EBUSY);
  ASSERT_TRUE(failed->Create(PathOf("out.txt")));
  Write(*failed, "part");
  failed->Abandon();
  EXPECT_EQ(Contents("out.txt"), "part");
  EXPECT_EQ(Names(), Strings{"out.txt"});
}

// Permission bits do not stop the superuser.
TEST_F(ResultFile, ANameThatCannotBeReplacedNorWrittenFailsWhole) {
  if (::geteuid() == 0) GTEST_SKIP() << "run as the superuser";
  Put("out.txt", "old");
  auto file = Core::Make<CSmallDisk>(m_dir, UINTMAX_MAX, EBUSY);
  ASSERT_TRUE(file->Create(PathOf("out.txt")));
  Write(*file, "new");
  ASSERT_EQ(::chmod((m_dir / "out.txt").c_str(), 0444), 0);
  EXPECT_FALSE(file->Commit());
  EXPECT_EQ(Contents("out.txt"), "old");
  EXPECT_EQ(Names(), Strings{"out.txt"});
}

bool TakenByDefault(int signal) {
  struct sigaction current;
  return ::sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
         current.sa_handler == SIG_DFL;
}

std::vector<int> TerminatingSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,
                              SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM,
                              SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR, SIGSYS};
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

// In a child process, which the signal ends: the new file goes, the old
// output stays, and the signal is what ended the child.
// Every signal whose default ends the process: those sent from outside, the
// faults, and the real-time ones.
TEST_F(ResultFile, ASignalThatEndsTheProcessRemovesTheNewFileFirst) {
  for (int signal : TerminatingSignals()) {
    SCOPED_TRACE(strsignal(signal));
    // A signal this process handles itself (a sanitizer's) is left to it.
    if (!TakenByDefault(signal)) continue;
    Put("out.txt", "old");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      auto file = Core::Make<Core::CResultFile>();
      if (!file->Create(PathOf("out.txt")) || file->Write(reinterpret_cast<const uint8_t*>("new"), 3) != 3) ::_exit(3);
      ::raise(signal);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(Contents("out.txt"), "old");
    EXPECT_EQ(Names(), Strings{"out.txt"});
  }
}

// More new files at once than a small table would hold: a signal removes
// every one.
TEST_F(ResultFile, ASignalRemovesEveryNewFileOfTheProcess) {
  if (!TakenByDefault(SIGTERM)) GTEST_SKIP() << "SIGTERM is handled or ignored here";
  constexpr int kFiles = 40;
  for (int i = 0; i < kFiles; ++i) Put("out" + std::to_string(i) + ".txt", "old");
  Strings before = Names();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::vector<Core::XInterface<Core::CResultFile>> files;
    for (int i = 0; i < kFiles; ++i) {
      files.push_back(Core::Make<Core::CResultFile>());
      if (!files.back()->Create(PathOf("out" + std::to_string(i) + ".txt"))) ::_exit(3);
    }
    // One forgotten in the middle leaves its entry to the next.
    if (!files[7]->Commit()) ::_exit(5);
    files.push_back(Core::Make<Core::CResultFile>());
    if (!files.back()->Create(PathOf("late.txt"))) ::_exit(3);
    ::raise(SIGTERM);
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(Names(), before);
  EXPECT_EQ(Contents("out7.txt"), "");
  EXPECT_EQ(Contents("out8.txt"), "old");
}

// A result copied into its output at the end, as where the name cannot be
// replaced or the file has other links, is sent a signal as the copy starts.
class CSignalInCopy : public Core::CResultFile {
public:
  // Signal 0 stands for a real fault.
  CSignalInCopy(int renameError, int signal) : m_renameError(renameError), m_signal(signal) {}

protected:
  ssize_t WriteSome(int fd, const void* data, size_t size) override {
    if (fd != Descriptor() && !m_raised) {
      m_raised = true;
      if (m_signal != 0) {
        ::kill(::getpid(), m_signal);
      } else {
        // A real fault: a write into a page that takes none.
        void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page != MAP_FAILED) *static_cast<volatile char*>(page) = 1;
      }
    }
    return ::write(fd, data, size);
  }
  int RenameFile(const char* from, const char* to) override {
    if (m_renameError == 0) return CResultFile::RenameFile(from, to);
    errno = m_renameError;
    return -1;
  }

private:
  int m_renameError;
  int m_signal;
  bool m_raised = false;
};

// The signal waits until the output holds the whole result, then ends the
// process as it would have. The signals of faults wait too when another
// process sends them.
TEST_F(ResultFile, ASignalDuringTheFinalCopyWaitsForTheWholeResult) {
  const std::string result = Pattern(1 << 20, 'a');
  for (int signal : {SIGTERM, SIGINT, SIGRTMIN, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP}) {
    if (!TakenByDefault(signal)) continue;
    for (bool linked : {false, true}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + (linked ? ", a file with another link" : ", a name that cannot be replaced"));
      Put("out.txt", "old");
      if (linked) fs::create_hard_link(m_dir / "out.txt", m_dir / "other.txt");
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        auto file = Core::Make<CSignalInCopy>(linked ? 0 : EBUSY, signal);
        if (!file->Create(PathOf("out.txt")) || WriteInPieces(*file, result) != result.size()) ::_exit(3);
        file->Commit();
        ::_exit(4);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
      EXPECT_EQ(WTERMSIG(status), signal);
      EXPECT_TRUE(Contents("out.txt") == result) << Contents("out.txt").size() << " bytes";
      if (linked) {
        EXPECT_TRUE(Contents("other.txt") == result);
        fs::remove(m_dir / "other.txt");
      }
      EXPECT_EQ(Names(), Strings{"out.txt"});
    }
  }
}

// Held or not, a fault the process makes itself ends it at once.
TEST_F(ResultFile, AFaultDuringTheFinalCopyEndsTheProcess) {
  if (!TakenByDefault(SIGSEGV)) GTEST_SKIP() << "SIGSEGV is handled here";
  Put("out.txt", "old");
  fs::create_hard_link(m_dir / "out.txt", m_dir / "other.txt");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    auto file = Core::Make<CSignalInCopy>(0, 0);
    if (!file->Create(PathOf("out.txt")) || WriteInPieces(*file, Pattern(1 << 20, 'a')) != size_t(1 << 20)) ::_exit(3);
    file->Commit();
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
}

volatile size_t g_depthLimit = SIZE_MAX;

size_t Overflow(size_t depth) {
  volatile char frame[1024];
  frame[0] = char(depth);
  return depth < g_depthLimit ? Overflow(depth + 1) + frame[0] : depth;
}

// A stack overflow leaves the handler no room on the stack that overflowed.
TEST_F(ResultFile, AStackOverflowRemovesTheNewFileFirst) {
  if (!TakenByDefault(SIGSEGV)) GTEST_SKIP() << "SIGSEGV is handled here";
  Put("out.txt", "old");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit noCore{0, 0}, stack{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_STACK, &stack);
    auto file = Core::Make<Core::CResultFile>();
    if (!file->Create(PathOf("out.txt"))) ::_exit(3);
    ::_exit(int(Overflow(0) & 1) + 4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_EQ(Names(), Strings{"out.txt"});
}

// nohup: a signal the process ignores stays ignored.
TEST_F(ResultFile, AnIgnoredSignalStaysIgnored) {
  Put("out.txt", "old");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGHUP, SIG_IGN);
    auto file = Core::Make<Core::CResultFile>();
    if (!file->Create(PathOf("out.txt")) || file->Write(reinterpret_cast<const uint8_t*>("new"), 3) != 3) ::_exit(3);
    ::raise(SIGHUP);
    struct sigaction current;
    if (::sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_IGN) ::_exit(4);
    ::_exit(file->Commit() ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Contents("out.txt"), "new");
}

// The handler is there only while a new file is.
TEST_F(ResultFile, SignalsAreTakenOnlyWhileANewFileExists) {
  if (!TakenByDefault(SIGTERM)) GTEST_SKIP() << "SIGTERM is handled or ignored here";
  Put("out.txt", "old");
  auto first = Core::Make<Core::CResultFile>();
  ASSERT_TRUE(first->Create(PathOf("out.txt")));
  EXPECT_FALSE(TakenByDefault(SIGTERM));
  auto second = Core::Make<Core::CResultFile>();
  ASSERT_TRUE(second->Create(PathOf("new.txt")));
  EXPECT_TRUE(first->Commit());
  EXPECT_FALSE(TakenByDefault(SIGTERM));
  second->Abandon();
  EXPECT_TRUE(TakenByDefault(SIGTERM));
  if (fs::exists("/dev/null")) {
    auto device = Core::Make<Core::CResultFile>();
    ASSERT_TRUE(device->Create(u"/dev/null"));
    EXPECT_TRUE(TakenByDefault(SIGTERM));
  }
}

// Kept after the last file, a handler ends the process as the default
// would, and serves the next file without being installed again.
TEST_F(ResultFile, KeptHandlersServeLaterFiles) {
  if (!TakenByDefault(SIGTERM)) GTEST_SKIP() << "SIGTERM is handled or ignored here";
  for (bool another : {false, true}) {
    SCOPED_TRACE(another ? "another file" : "no file");
    Put("out.txt", "old");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Core::KeepSignalHandlers();
      auto first = Core::Make<Core::CResultFile>();
      if (!first->Create(PathOf("first.txt")) || !first->Commit()) ::_exit(3);
      auto second = Core::Make<Core::CResultFile>();
      if (another && (!second->Create(PathOf("out.txt")) ||
                      second->Write(reinterpret_cast<const uint8_t*>("new"), 3) != 3))
        ::_exit(3);
      ::raise(SIGTERM);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(Contents("out.txt"), "old");
    EXPECT_EQ(Names(), (Strings{"first.txt", "out.txt"}));
    fs::remove(m_dir / "first.txt");
  }
}

// Counted in a child that the test traces. Taking a handler and giving it
// back costs a call each way; a signal the process ignores or handles
// itself costs two and is left to it. Kept, the handlers cost one call a
// signal for the whole process, however many files follow.
TEST_F(ResultFile, EachHandlerCostsOneSystemCallEachWay) {
  int byDefault = 0, handled = 0;
  for (int signal : TerminatingSignals()) ++(TakenByDefault(signal) ? byDefault : handled);
  auto twoFiles = [this] {
    for (const char* name : {"one.txt", "two.txt"}) {
      auto file = Core::Make<Core::CResultFile>();
      if (!file->Create(PathOf(name)) || !file->Commit()) ::_exit(3);
    }
  };
  TestSupport::CSignalActionCount given = TestSupport::CountSignalActions(twoFiles);
  if (!given.traced) GTEST_SKIP() << "this process may not trace its children";
  EXPECT_EQ(given.status, 0);
  EXPECT_LE(given.calls, 2 * (2 * byDefault + 2 * handled));
  TestSupport::CSignalActionCount kept = TestSupport::CountSignalActions([&] {
    Core::KeepSignalHandlers();
    twoFiles();
  });
  EXPECT_EQ(kept.status, 0);
  EXPECT_LE(kept.calls, byDefault + 2 * handled);
  EXPECT_EQ(Names(), (Strings{"one.txt", "two.txt"}));
}

} // namespace
