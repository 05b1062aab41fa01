// Tables filled with names from documents and stylesheets hash them under
// the process's key, so that no input can choose names that share a chain.
#include <gtest/gtest.h>

#include <type_traits>

#include "core/KeyedHash.h"
#include "xml/writer/OutputOptions.h"
#include "xslt/processor/output/OutputElementStack.h"

namespace {

TEST(KeyedTables, OutputTablesHashUnderTheProcessKey) {
  using Options = XsltPrivate::CPrivateOutputOptions;
  EXPECT_TRUE((std::is_same_v<XsltPrivate::COutputElementStack::CPrefixSet::hasher, Core::CKeyedStringHash>));
  EXPECT_TRUE((std::is_same_v<Options::CNameSets::hasher, Core::CKeyedStringHash>));
  EXPECT_TRUE((std::is_same_v<Options::CNameSet::hasher, Core::CKeyedStringHash>));
}

} // namespace
