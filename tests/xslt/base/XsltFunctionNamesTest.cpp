/*
 * Checks that the compiler's list of XSLT function names and the run's function table name the
 * same nine functions and reject all others. XsltFixedCall marks only current() in the empty
 * namespace as FixedNodeSet.
 */
#include <gtest/gtest.h>

#include "xslt/base/XsltFunctionNames.h"
#include "xslt/run/functions/XsltFunctionLibrary.h"

namespace {

using Xpath::CFunctionLibrary;
using XsltPrivate::IsXsltFunctionName;

// The names the compiler and function-available() know are the functions a
// run can call, and no others.
TEST(XsltFunctionNames, NameTheFunctionsOfTheRun) {
  Core::XInterface<XsltPrivate::CXsltFunctionTable> table(new XsltPrivate::CXsltFunctionTable());
  for (Core::StringView name : {u"document", u"key", u"format-number", u"current", u"unparsed-entity-uri",
                                u"generate-id", u"system-property", u"element-available", u"function-available"}) {
    EXPECT_TRUE(IsXsltFunctionName(name)) << Core::ToUtf8(name);
    EXPECT_NE(table->Find(name), nullptr) << Core::ToUtf8(name);
  }
  // Names match exactly: case and a trailing space fail, and neither an XPath core function such
  // as concat nor node-set counts.
  for (Core::StringView name : {u"concat", u"node-set", u"", u"Current", u"current "}) {
    EXPECT_FALSE(IsXsltFunctionName(name)) << Core::ToUtf8(name);
    EXPECT_EQ(table->Find(name), nullptr) << Core::ToUtf8(name);
  }
}

TEST(XsltFunctionNames, OnlyCurrentIsAFixedCall) {
  // Only the empty namespace URI counts: current in urn:x and other functions without a namespace
  // stay Varying.
  EXPECT_EQ(XsltPrivate::XsltFixedCall(u"", u"current"), CFunctionLibrary::FixedNodeSet);
  EXPECT_EQ(XsltPrivate::XsltFixedCall(u"urn:x", u"current"), CFunctionLibrary::Varying);
  EXPECT_EQ(XsltPrivate::XsltFixedCall(u"", u"key"), CFunctionLibrary::Varying);
  EXPECT_EQ(XsltPrivate::XsltFixedCall(u"", u"last"), CFunctionLibrary::Varying);
}

} // namespace
