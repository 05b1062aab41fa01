// Runs of the built kelto whose result goes where a shell or a supervisor
// puts it: into the run's own standard output, or beside an output when the
// run is ended by a signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/RunProgram.h"
#include "support/SignalActionCount.h"

namespace {

namespace fs = std::filesystem;

class ResultFileRun : public ::testing::Test {
protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("kelto-result-run-" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    Put("in.xml", "<doc>result</doc>");
    Put("text.xsl",
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:output method='text'/><xsl:template match='/'><xsl:value-of select='doc'/><xsl:text>&#10;</xsl:text>"
        "</xsl:template></xsl:stylesheet>");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(m_dir);
  }

  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(m_dir / name, std::ios::binary) << text;
  }
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // kelto started on the stylesheet with its standard output on the
  // descriptor given, its standard error discarded, and every signal
  // taken by default whatever the test runner ignores.
  pid_t Start(const std::string& style, const std::string& output, int standardOutput) const {
    std::vector<std::string> args = {KELTO_BINARY, Path("in.xml"), Path(style), output};
    pid_t pid = ::fork();
    if (pid == 0) {
      int null = ::open("/dev/null", O_WRONLY);
      if (null < 0 || ::dup2(standardOutput, 1) < 0 || ::dup2(null, 2) < 0 || ::chdir(m_dir.c_str()) != 0) ::_exit(127);
      for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    return pid;
  }
  static int ExitStatus(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  fs::path m_dir;
};

// { echo header; kelto ... /dev/stdout; echo footer; } > f, and >> f.
TEST_F(ResultFileRun, StandardOutputIntoAFileKeepsWhatWasWrittenAroundIt) {
  for (int append : {0, O_APPEND}) {
    SCOPED_TRACE(append ? ">>" : ">");
    Put("log.txt", "earlier\n");
    int fd = ::open(Path("log.txt").c_str(), O_WRONLY | append | (append ? 0 : O_TRUNC));
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "header\n", 7), 7);
    EXPECT_EQ(ExitStatus(Start("text.xsl", "/dev/stdout", fd)), 0);
    EXPECT_EQ(ExitStatus(Start("text.xsl", "/dev/fd/1", fd)), 0);
    ASSERT_EQ(::write(fd, "footer\n", 7), 7);
    ::close(fd);
    EXPECT_EQ(TestSupport::ReadAll(Path("log.txt")),
              std::string(append ? "earlier\n" : "") + "header\nresult\nresult\nfooter\n");
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"in.xml", "log.txt", "text.xsl"}));
}

TEST_F(ResultFileRun, StandardOutputIntoAPipe) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  pid_t pid = Start("text.xsl", "/dev/stdout", ends[1]);
  ::close(ends[1]);
  std::string got;
  char buffer[256];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) got.append(buffer, size_t(n));
  ::close(ends[0]);
  EXPECT_EQ(ExitStatus(pid), 0);
  EXPECT_EQ(got, "result\n");
}

// A run that would go on for ever, sent a signal once its new file exists.
TEST_F(ResultFileRun, ASignalEndsTheRunAndItsNewFile) {
  Put("spin.js", "function spin() { for (;;) {} }\n");
  Put("spin.xsl",
      "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'\n"
      "    xmlns:s='https://veltrix.dev/xslt/script' extension-element-prefixes='s'>\n"
      "<xsl:template match='/'><s:import href='spin.js'/><partial/><xsl:value-of select=\"s:call('', 'spin')\"/>"
      "</xsl:template></xsl:stylesheet>\n");
  const std::vector<std::string> files = {"in.xml", "out.xml", "spin.js", "spin.xsl", "text.xsl"};
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    Put("out.xml", "old");
    int null = ::open("/dev/null", O_WRONLY);
    ASSERT_GE(null, 0);
    pid_t pid = Start("spin.xsl", Path("out.xml"), null);
    ::close(null);
    ASSERT_GT(pid, 0);
    // Bounded waits: a run that never makes its file, or that outlives the
    // signal, is killed and fails the test.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool made = false;
    while (!made && std::chrono::steady_clock::now() < deadline) {
      made = Names().size() > files.size();
      if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(made) << "no new file beside the output";
    ::kill(pid, signal);
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (ended == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "the run outlived the signal";
      continue;
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(Names(), files);
    EXPECT_EQ(TestSupport::ReadAll(Path("out.xml")), "old");
  }
}

// Start-up stays cheap though every signal that ends the process has a
// handler while the result waits beside the output: one call a signal, kept
// to the end, where taking each and giving it back would cost four. The
// rest is room for a sanitizer's runtime.
TEST_F(ResultFileRun, EachHandlerIsInstalledWithOneSystemCall) {
  Put("a.xml", "<a/>");
  Put("empty.xsl", "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>");
  std::vector<std::string> args = {KELTO_BINARY, Path("a.xml"), Path("empty.xsl"), Path("out.xml")};
  TestSupport::CSignalActionCount run = TestSupport::CountSignalActions([&] {
    int null = ::open("/dev/null", O_WRONLY);
    if (null < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0) ::_exit(127);
    // The leak check at the end would trace the process itself.
    const char* options = std::getenv("ASAN_OPTIONS");
    std::string asan = std::string(options ? options : "") + ":detect_leaks=0";
    ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  });
  if (!run.traced) GTEST_SKIP() << "this process may not trace its children";
  EXPECT_EQ(run.status, 0);
  EXPECT_LE(run.calls, NSIG);
  EXPECT_EQ(TestSupport::ReadAll(Path("out.xml")), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
}

} // namespace
