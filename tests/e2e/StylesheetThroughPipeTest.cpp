// Runs of the built kelto on a stylesheet that can be read only once: given
// as /dev/stdin with a pipe behind it. document('') and every reference that
// names the stylesheet give the module that was compiled.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

class StylesheetThroughPipe : public ::testing::Test {
protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("kelto-stylesheet-pipe-" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    Put("in.xml", "<doc/>");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(m_dir);
  }

  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(m_dir / name, std::ios::binary) << text;
  }
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }

  // kelto in.xml /dev/stdin out.txt, the stylesheet written into the pipe
  // of its standard input; standard error is kept.
  int Run(const std::string& stylesheet) {
    int ends[2];
    if (::pipe(ends) != 0) return -1;
    std::string errPath = Path("err.txt");
    std::vector<std::string> args = {KELTO_BINARY, Path("in.xml"), "/dev/stdin", Path("out.txt")};
    pid_t pid = ::fork();
    if (pid == 0) {
      int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err < 0 || ::dup2(ends[0], 0) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
      ::close(ends[0]);
      ::close(ends[1]);
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(ends[0]);
    for (size_t at = 0; at < stylesheet.size();) {
      ssize_t n = ::write(ends[1], stylesheet.data() + at, stylesheet.size() - at);
      if (n <= 0) break;
      at += size_t(n);
    }
    ::close(ends[1]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    m_err = TestSupport::ReadAll(errPath);
    return WEXITSTATUS(status);
  }

  fs::path m_dir;
  std::string m_err;
};

// The principal module comes through the pipe, with a DTD that gives an
// entity and a default attribute; the module it imports is a file.
TEST_F(StylesheetThroughPipe, DocumentOfTheStylesheetIsTheModuleRead) {
  Put("imported.xsl",
      "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:my='urn:my'>\n"
      "<my:data><v>three</v></my:data>\n"
      "<xsl:template name='imported'><xsl:value-of select=\"count(document('')/*/my:data/v)\"/></xsl:template>\n"
      "</xsl:stylesheet>\n");
  std::string stylesheet =
      "<?xml version='1.0'?>\n"
      "<!DOCTYPE xsl:stylesheet [\n<!ENTITY two 'two'>\n<!ATTLIST v kind CDATA 'word'>\n]>\n"
      "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:my='urn:my'>\n"
      "<xsl:import href='" + Path("imported.xsl") + "'/>\n"
      "<xsl:output method='text'/>\n"
      "<my:data><v>one</v><v>&two;</v></my:data>\n"
      "<xsl:variable name='empty' select=\"''\"/>\n"
      "<xsl:template match='/'>\n"
      "  <xsl:value-of select=\"concat(count(document('')/*/my:data/v), ' ', document($empty)/*/my:data/v[2], ' ',\n"
      "      document('', document(''))/*/my:data/v[1]/@kind, ' ')\"/>\n"
      "  <xsl:call-template name='imported'/>\n"
      "  <xsl:text>&#10;</xsl:text>\n"
      "</xsl:template>\n"
      "</xsl:stylesheet>\n";
  EXPECT_EQ(Run(stylesheet), 0) << m_err;
  // xsltproc, given the stylesheet the same way, writes the same line.
  EXPECT_EQ(TestSupport::ReadAll(Path("out.txt")), "2 two word 1\n");
  EXPECT_EQ(m_err.find("error"), std::string::npos) << m_err;
}

} // namespace
