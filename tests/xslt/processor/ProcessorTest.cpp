/*
 * Runs the XSLT processor end to end against files in a temporary folder, checking the order in
 * which it reads the stylesheet and source and creates the result file. A fixture points the
 * processor at in.xml, style.xsl and out.txt, routes error reports to a string writer, and turns
 * each failure into its error code. The tests then inspect the files left behind. Cases cover
 * rerunning, missing or unreadable inputs, a result that names the source or a file the stylesheet
 * reads, parameters, and a precompiled stylesheet whose files change before the run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/xslt/support/ProcessorTestSupport.h"
#include "xslt/processor/BasicXsltImplementation.h"
#include "xslt/processor/Processor.h"
#include "xslt/processor/StylesheetLoader.h"
#include "xslt/base/XsltException.h"

namespace {

// Text output and no templates, so the built-in rules write the source's text, e.g. 'text' for
// <r>text</r>.
const char kText[] =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
    "<xsl:output method='text'/></xsl:stylesheet>";

class Processor : public testing::Test {
protected:
  void SetUp() override {
    // Reports go to the string writer so tests can check that a failure left none, or find a
    // located message.
    implementation->SetErrorStream(errors.Get());
    processor->SetSourceUri(folder.Url("in.xml"));
    processor->SetStylesheetUri(folder.Url("style.xsl"));
    processor->SetOutputUri(folder.Url("out.txt"));
  }
  std::string Output() {
    std::ifstream in(std::filesystem::path(Path("out.txt")), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Path(const std::string& name) {
    std::string url = Core::ToUtf8(folder.Url(name));
    return url.substr(std::string("file://").size());
  }
  // Returns the XSLT error code of a failed run, -2 for any other core exception and -1 when the
  // run succeeds, so a success never matches an expected code.
  int32_t Fails() {
    try {
      processor->Process();
    } catch (const Xslt::CXsltException& error) {
      return error.GetCode();
    } catch (const Core::IException&) {
      return -2;
    }
    return -1;
  }

  ProcessorTest::CTempFolder folder;
  Core::XInterface<ProcessorTest::CStringWriter> errors{new ProcessorTest::CStringWriter()};
  Core::XInterface<Xslt::CBasicXsltImplementation> implementation{new Xslt::CBasicXsltImplementation()};
  Core::XInterface<Xslt::CProcessor> processor{new Xslt::CProcessor(implementation.Get())};
};

// The second run must replace the first output rather than append to it, and must read the
// rewritten source.
TEST_F(Processor, RunsAndRunsAgainOverTheSameFile) {
  folder.Write("in.xml", "<r>text</r>");
  folder.Write("style.xsl", kText);
  processor->Process();
  EXPECT_EQ(Output(), "text");
  folder.Write("in.xml", "<r>new</r>");
  processor->Process();  // truncates and rewrites
  EXPECT_EQ(Output(), "new");
}

TEST_F(Processor, AMissingStylesheetLeavesNoResult) {
  folder.Write("in.xml", "<r/>");
  EXPECT_EQ(Fails(), Xslt::CXsltException::StylesheetRetrievalError);
  EXPECT_FALSE(std::filesystem::exists(Path("out.txt")));
  EXPECT_TRUE(errors->text.empty());  // thrown without a report
}

TEST_F(Processor, TheResultFileIsOpenedOnlyOnceTheSourceIsRead) {
  folder.Write("style.xsl", kText);
  // Unreadable source: no result file.
  EXPECT_EQ(Fails(), Xslt::CXsltException::DocumentRetrievalError);
  EXPECT_FALSE(std::filesystem::exists(Path("out.txt")));
  // Unreadable source and a result that cannot be created: the source fails first.
  processor->SetOutputUri(folder.Url("no/such/folder/out.txt"));
  EXPECT_EQ(Fails(), Xslt::CXsltException::DocumentRetrievalError);
  folder.Write("in.xml", "<r>text</r>");
  // With the source now present, the missing output folder is what fails.
  EXPECT_EQ(Fails(), Xslt::CXsltException::CannotCreateResultStream);
  // The source named as the result: read whole before it is truncated.
  processor->SetOutputUri(folder.Url("in.xml"));
  processor->Process();
  std::ifstream in(std::filesystem::path(Path("in.xml")), std::ios::binary);
  // The source held <r>text</r> and now holds only the output 'text'.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "text");
}

TEST_F(Processor, AFailureAfterTheSourceIsReadLeavesTheResultFile) {
  folder.Write("in.xml", "<r/>");
  // A global that fails: the result is created, empty.
  folder.Write("style.xsl",
               "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
               "<xsl:output method='text'/><xsl:variable name='v' select='$v'/></xsl:stylesheet>");
  // The global $v refers to itself; the error comes after the source is read, so out.txt exists
  // but is empty.
  EXPECT_EQ(Fails(), Xslt::CXsltException::CircularVariableDefinitions);
  EXPECT_TRUE(std::filesystem::exists(Path("out.txt")));
  EXPECT_EQ(Output(), "");
}

TEST_F(Processor, AFailedRunLeavesAFileItReadWholeAndNoOtherFile) {
  folder.Write("in.xml", "<r/>");
  folder.Write("data.xml", "<d>kept</d>");
  folder.Write("style.xsl",
               "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
               "<xsl:output method='text'/><xsl:template match='/'>"
               "<xsl:value-of select=\"document('data.xml')\"/><xsl:message terminate='yes'>stop</xsl:message>"
               "</xsl:template></xsl:stylesheet>");
  // Lists the folder's file names, sorted, so an extra file left by the failed run would show.
  auto names = [&] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(Path("in.xml")).parent_path()))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  };
  // The result names data.xml, which the stylesheet reads through document() before terminating;
  // its content must survive the failed run.
  processor->SetOutputUri(folder.Url("data.xml"));
  EXPECT_EQ(Fails(), Xslt::CXsltException::ProcessingTerminated);
  std::ifstream in(std::filesystem::path(Path("data.xml")), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<d>kept</d>");
  EXPECT_EQ(names(), (std::vector<std::string>{"data.xml", "in.xml", "style.xsl"}));
  // Another name: what was written stays (nothing, here).
  processor->SetOutputUri(folder.Url("out.txt"));
  EXPECT_EQ(Fails(), Xslt::CXsltException::ProcessingTerminated);
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(names(), (std::vector<std::string>{"data.xml", "in.xml", "out.txt", "style.xsl"}));
}

TEST_F(Processor, AResultUriThatIsNoFileFailsBeforeTheSourceIsRead) {
  folder.Write("style.xsl", kText);
  // A non-file URL is rejected before the source is looked for, so the missing in.xml does not
  // decide the error.
  processor->SetOutputUri(u"http://example.com/out.txt");
  EXPECT_EQ(Fails(), Xslt::CXsltException::CannotCreateResultStream);  // the source does not even exist
}

TEST_F(Processor, ParametersAreCopiedWithTheirValues) {
  folder.Write("in.xml", "<r/>");
  folder.Write("style.xsl",
               "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
               "<xsl:param name='p' select='$q'/></xsl:stylesheet>");
  Xslt::CExternalParamList parameters;
  parameters.Add(u"p", Core::XInterface<Xpath::CValue>(new Xpath::CStringValue(u"v")).Get());
  processor->SetParameters(parameters);
  processor->Process();  // p given: its select, which would fail, is never evaluated
  // Clearing the list and setting it again leaves p unbound, so its select runs and the undefined
  // $q gives an evaluation error.
  parameters.Clear();
  processor->SetParameters(parameters);
  EXPECT_EQ(Fails(), Xslt::CXsltException::ExpressionEvaluationError);
}

// The stylesheet and the module it includes are rewritten after the compile:
// document('') in each gives the module that was compiled, and a report that
// places one of its nodes finds the line it had then.
TEST_F(Processor, DocumentOfAStylesheetRewrittenAfterTheCompileIsTheCompiledModule) {
  folder.Write("in.xml", "<r/>");
  auto module = [](const std::string& root, const std::string& data, const std::string& body) {
    return "<" + root + " version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:my='urn:my'>\n" +
           data + "\n" + body + "</" + root + ">\n";
  };
  folder.Write("inc.xsl", module("xsl:stylesheet", "<my:data><v>i</v></my:data>",
                                 "<xsl:template name='inc'><xsl:value-of select=\"document('')/*/my:data\"/>"
                                 "</xsl:template>\n"));
  folder.Write("style.xsl", module("xsl:stylesheet", "<my:data><v>a</v><v>b</v></my:data>",
                                   "<xsl:include href='inc.xsl'/><xsl:output method='text'/>\n"
                                   "<xsl:template match='/'><xsl:value-of select=\"document('')/*/my:data\"/>"
                                   "<xsl:call-template name='inc'/>"
                                   "<xsl:for-each select=\"document('')/*/my:data/v[2]\">"
                                   "<xsl:copy-of select=\"document('missing.xml')\"/></xsl:for-each>"
                                   "</xsl:template>\n"));
  Core::XInterface<XsltPrivate::CStylesheetLoader> loader(new XsltPrivate::CStylesheetLoader(implementation.Get()));
  // Compiles from the original files; the output shows the run uses this compilation even though a
  // stylesheet URI is also set.
  processor->SetCompiledStylesheet(loader->LoadFromUri(folder.Url("style.xsl")).Get());
  folder.Write("inc.xsl", module("xsl:stylesheet", "<my:data>changed</my:data>", ""));
  folder.Write("style.xsl", "\n\n\n" + module("xsl:stylesheet", "<my:data>changed</my:data>", ""));
  processor->Process();
  // 'ab' comes from the principal's data and 'i' from the included module's, both as compiled
  // rather than 'changed'.
  EXPECT_EQ(Output(), "abi");
  std::string reports = Core::ToUtf8(errors->text);
  EXPECT_NE(reports.find("Document node 'v' at line 2\n        (" + Core::ToUtf8(folder.Url("style.xsl")) + ")"),
            std::string::npos)
      << reports;
}

} // namespace
