// Runs of the built kelto on files in folders whose names hold characters
// that a URL reserves or cannot hold: the document, the stylesheet, the
// output and every reference made from them must find the files in that
// folder. The folders are made at run time, as not every file system a
// checkout may land on accepts such names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

class FileNameUrlRun : public ::testing::Test {
protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("kelto-file-name-url-" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    // What a reference finds when it resolves against the folder above.
    Put("inc.xml", "<inc>above</inc>");
    Put("part.xsl", "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(m_dir);
  }

  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(m_dir / name, std::ios::binary) << text;
  }

  fs::path m_dir;
};

TEST_F(FileNameUrlRun, ReferencesResolveInTheFolderOfTheirFile) {
  const char* folders[] = {"q?r", "a;b=c+d", "[x]", "p%3Fq", "h#i j", "s?t?#u"};
  for (const std::string folder : folders) {
    SCOPED_TRACE(folder);
    fs::create_directories(m_dir / folder);
    Put(folder + "/in.xml", "<doc href='inc.xml'/>");
    Put(folder + "/inc.xml", "<inc>" + folder + "</inc>");
    Put(folder + "/part.xsl",
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:template name='part'>included </xsl:template></xsl:stylesheet>");
    Put(folder + "/style.xsl",
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:include href='part.xsl'/><xsl:output method='text'/>"
        "<xsl:template match='/'><xsl:call-template name='part'/>"
        "<xsl:value-of select=\"document('inc.xml')\"/><xsl:text> </xsl:text><xsl:value-of select='document(doc/@href)'/>"
        "</xsl:template></xsl:stylesheet>");
    TestSupport::CRunOptions options;
    options.directory = m_dir.string();
    TestSupport::CProgramRun run = TestSupport::RunProgram(
        KELTO_BINARY, {folder + "/in.xml", folder + "/style.xsl", folder + "/out.txt"}, options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(TestSupport::ReadAll((m_dir / folder / "out.txt").string()), "included " + folder + " " + folder);
  }
}

} // namespace
