#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/TreeFixture.h"
#include "xml/tree/BlockPool.h"
#include "xml/tree/DocumentStore.h"

namespace {

using Core::String;
using Dom::CBlockPool;
using Dom::XNode;
using KeltoTest::CTreeFixture;
using KeltoTest::Dump;

Dom::CDocumentStore* StoreOf(const XNode& doc) { return static_cast<Dom::CDocumentNode*>(doc.Get())->store; }

std::set<const void*> BlocksOf(const XNode& doc) {
  std::set<const void*> blocks;
  for (const auto& block : StoreOf(doc)->nodeBlocks) blocks.insert(block.data);
  for (const auto& block : StoreOf(doc)->textBlocks) blocks.insert(block.data);
  return blocks;
}

String Markup(int items, const String& word) {
  String markup = u"<doc>";
  for (int i = 0; i < items; ++i)
    markup += u"<item n='" + Core::FromUtf8(std::to_string(i)) + u"'>" + word + u"</item>";
  return markup + u"</doc>";
}

TEST(BlockPool, RoundsRequestsUpToItsSizes) {
  struct {
    size_t asked, given;
  } const cases[] = {
      {1, 256},         {256, 256},         {257, 384},         {1000, 1024},
      {1025, 1152},     {32000, 32000},     {(1 << 20) - 1, 1 << 20},
      {1 << 20, 1 << 20}, {(1 << 20) + 1, (1 << 20) + 1},
  };
  for (const auto& c : cases) EXPECT_EQ(CBlockPool::BlockSize(c.asked), c.given) << c.asked;
}

// A block given back is taken again before fresh pages; a bigger one is
// split, and what is left of it is kept.
TEST(BlockPool, GivesBackBlocksBeforeFreshPages) {
#if defined(KELTO_SANITIZED)
  GTEST_SKIP() << "the sanitizers' builds take every block from malloc";
#endif
  char* big = CBlockPool::Take(1 << 16);
  size_t before = CBlockPool::GetFreeBytes();
  CBlockPool::Give(big, 1 << 16);
  EXPECT_EQ(CBlockPool::GetFreeBytes(), before + (1 << 16));
  char* again = CBlockPool::Take(1 << 16);
  EXPECT_EQ(again, big);
  CBlockPool::Give(again, 1 << 16);
  // The other blocks given back may be of a size between: fill them first.
  std::vector<char*> taken;
  for (char* block = nullptr; block != big;) {
    block = CBlockPool::Take(1000);
    taken.push_back(block);
    ASSERT_LT(taken.size(), 100000u);
  }
  taken.back()[999] = 'x';
  for (char* block : taken) CBlockPool::Give(block, 1024);
}

// A run over many documents that releases each before it loads the next
// builds every one in the blocks of the one before.
TEST(BlockPool, ADocumentReleasedLeavesItsBlocksToTheNext) {
#if defined(KELTO_SANITIZED)
  GTEST_SKIP() << "the sanitizers' builds take every block from malloc";
#endif
  CTreeFixture trees;
  String markup = Markup(400, u"some words of text");
  // After one document, the next ones take blocks of its size.
  XNode sizing = trees.Build(markup);
  XNode first = trees.Build(markup);
  String expected = Dump(first);
  std::set<const void*> released = BlocksOf(first);
  ASSERT_EQ(released.size(), 2u);
  first = nullptr;
  XNode second = trees.Build(markup);
  EXPECT_EQ(Dump(second), expected);
  size_t reused = 0;
  for (const void* block : BlocksOf(second)) reused += released.count(block);
  EXPECT_GT(reused, 0u);
  EXPECT_EQ(reused, BlocksOf(second).size());
}

// A document still held keeps its blocks: documents built and released
// beside it never write into them.
TEST(BlockPool, AKeptDocumentReadsItsOwnNodes) {
  CTreeFixture trees;
  XNode kept = trees.Build(Markup(300, u"kept"));
  String expected = Dump(kept);
  Dom::XNode item = kept->GetDocumentElement()->FirstChild();
  std::set<const void*> keptBlocks = BlocksOf(kept);
  for (int round = 0; round < 5; ++round) {
    XNode other = trees.Build(Markup(300 + round * 100, u"other text " + Core::FromUtf8(std::to_string(round))));
    for (const void* block : BlocksOf(other)) EXPECT_EQ(keptBlocks.count(block), 0u);
  }
  EXPECT_EQ(Dump(kept), expected);
  EXPECT_EQ(item->GetStringValue(), u"kept");
  EXPECT_EQ(item->GetAttributes()->GetNamedItem(u"n")->GetNodeValue(), u"0");
}

// A text that outgrows the pool's sizes is moved by the allocator; what it
// outgrew goes back to the pool.
TEST(BlockPool, AHugeTextOutgrowsThePoolWhole) {
  CTreeFixture trees;
  String chunk(100000, u'y');
  String markup = u"<r>";
  for (int i = 0; i < 30; ++i) markup += chunk;
  markup += u"</r>";
  XNode doc = trees.Build(markup);
  EXPECT_EQ(doc->GetDocumentElement()->GetStringValue().size(), 30u * 100000);
  EXPECT_EQ(StoreOf(doc)->textBlocks.size(), 1u);
  EXPECT_GT(StoreOf(doc)->textBlocks[0].size * sizeof(char16_t), CBlockPool::LARGEST_BLOCK);
}

} // namespace
