// Tables filled with names from documents and stylesheets hash them under
// the process's key, so that no input can choose names that share a chain.
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <unordered_set>

#include "core/KeyedHash.h"
#include "support/CraftedNames.h"
#include "xml/writer/OutputOptions.h"
#include "xslt/run/output/OutputElementStack.h"

namespace {

// How many of 4096 buckets the names take under the hash.
template <class Hash>
size_t Spread(const std::vector<Core::String>& names, Hash hash) {
  std::unordered_set<size_t> buckets;
  for (const Core::String& n : names) buckets.insert(size_t(hash(n)) % 4096);
  return buckets.size();
}

TEST(KeyedTables, OutputTablesHashUnderTheProcessKey) {
  using Options = XsltPrivate::CPrivateOutputOptions;
  EXPECT_TRUE((std::is_same_v<XsltPrivate::COutputElementStack::CPrefixSet::hasher, Core::CKeyedStringHash>));
  EXPECT_TRUE((std::is_same_v<Options::CNameSets::hasher, Core::CKeyedStringHash>));
  EXPECT_TRUE((std::is_same_v<Options::CNameSet::hasher, Core::CKeyedStringHash>));

  // Names that share the library's string hash spread under the tables',
  // and each is still told from the others.
  std::vector<Core::String> names = TestSupport::MurmurCollidingNames(11);
  ASSERT_EQ(Spread(names, std::hash<Core::StringView>{}), 1u);
  EXPECT_GT(Spread(names, Options::CNameSet::hasher{}), 1000u);
  Options options;
  for (size_t i = 0; i < names.size(); i += 2) options.AddCdataSectionElement(names[i], names[i]);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(options.IsCdataSectionElement(names[i], names[i]), i % 2 == 0) << i;
    EXPECT_FALSE(options.IsCdataSectionElement(names[i], names[i ^ 2]));
  }
}

} // namespace
