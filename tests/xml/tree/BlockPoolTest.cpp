#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/MemoryPolicy.h"

#include "support/TreeFixture.h"
#include "xml/tree/BlockPool.h"
#include "xml/tree/DocumentStore.h"

namespace {

using Core::String;
using Dom::CBlockArena;
using Dom::CBlockPool;
using Dom::CBlockPoolCounts;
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
  char* big = CBlockPool::Take(1 << 16);
  size_t before = CBlockPool::GetFreeBytes();
  CBlockPool::Give(big, 1 << 16);
  EXPECT_EQ(CBlockPool::GetFreeBytes(), before + (1 << 16) + CBlockPool::GAP);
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

// A fresh pool of its own, kept to the end as the process's is.
CBlockArena& FreshArena() {
  static constinit CBlockArena arenas[8];
  static constinit size_t used = 0;
  return arenas[used++ % 8];
}

// The blocks of a document's store as it grows: node blocks doubling from a
// kilobyte, text blocks from 1000 bytes, up to the given total.
std::vector<std::pair<char*, size_t>> TakeLikeADocument(CBlockArena& arena, size_t total) {
  std::vector<std::pair<char*, size_t>> taken;
  size_t node = 1024, text = 1024, sum = 0;
  while (sum < total) {
    for (size_t size : {node, text}) {
      size = CBlockPool::BlockSize(std::min(size, total - std::min(total, sum)));
      char* block = arena.Take(size);
      block[0] = block[size - 1] = 'x';
      taken.emplace_back(block, size);
      sum += size;
    }
    node = std::min(2 * node, CBlockPool::LARGEST_BLOCK);
    text = std::min(2 * text, size_t(32000));
  }
  return taken;
}

// A run whose documents take a few blocks makes no large page present: its
// pages fault in as it writes them. A run that goes on past a few hundred
// kilobytes shows it will need more, and its further blocks come from large
// pages made present a large page's worth at a time, long before it has
// written a large page's worth of small ones.
TEST(BlockPool, ARunTakesLargePagesOnceItOutgrowsTheSmallOnes) {
  constexpr size_t kSmallRun = 192 << 10;
  constexpr size_t kGrowingRun = 768 << 10;
  CBlockArena& arena = FreshArena();
  auto taken = TakeLikeADocument(arena, kSmallRun);
  // Given back and taken again, by a second document alike.
  for (auto [block, size] : taken) arena.Give(block, size);
  taken = TakeLikeADocument(arena, kSmallRun);
  CBlockPoolCounts counts = arena.Counts();
  EXPECT_EQ(counts.regionBytes, 0u);
  EXPECT_EQ(counts.presentBytes, 0u);
#if defined(__linux__)
  EXPECT_GE(counts.smallBytes, kSmallRun);
  EXPECT_LT(counts.smallBytes, kGrowingRun);
#endif

  auto more = TakeLikeADocument(arena, kGrowingRun);
  CBlockPoolCounts grown = arena.Counts();
#if defined(__linux__)
  EXPECT_EQ(grown.smallBytes, counts.smallBytes);
  EXPECT_GE(grown.regionBytes, Core::LARGE_PAGE_SIZE);
  EXPECT_GE(grown.presentBytes, Core::LARGE_PAGE_SIZE);
  EXPECT_EQ(grown.presentBytes % Core::LARGE_PAGE_SIZE, 0u);
#endif
  for (auto [block, size] : more) arena.Give(block, size);
  for (auto [block, size] : taken) arena.Give(block, size);
}

// While the pool is small its pages are made present a little ahead of the
// blocks cut, in a few calls rather than a fault a page, and no further
// than the pool's share ahead: a run that cuts one small block makes one
// page present.
TEST(BlockPool, ASmallRunMakesItsPagesPresentAFewAtATime) {
  CBlockArena& tiny = FreshArena();
  char* first = tiny.Take(1024);
  CBlockPoolCounts counts = tiny.Counts();
#if defined(__linux__)
  EXPECT_EQ(counts.smallPresentBytes, Core::SMALL_PAGE_SIZE);
  EXPECT_EQ(counts.smallPresentCalls, 1u);
#endif
  tiny.Give(first, 1024);

  constexpr size_t kSmallRun = 192 << 10;
  CBlockArena& arena = FreshArena();
  auto taken = TakeLikeADocument(arena, kSmallRun);
  size_t cut = 0;
  for (auto [block, size] : taken) cut += size;
  counts = arena.Counts();
#if defined(__linux__)
  EXPECT_GE(counts.smallPresentBytes, cut);
  EXPECT_LE(counts.smallPresentBytes, cut + Core::PoolAhead(cut));
  EXPECT_LE(counts.smallPresentCalls, 24u);
  // Growing the last block where it lies makes its growth present too.
  auto [last, lastSize] = taken.back();
  size_t grown = lastSize + (64 << 10);
  ASSERT_TRUE(arena.Grow(last, lastSize, grown));
  taken.back().second = grown;
  EXPECT_GE(arena.Counts().smallPresentBytes, cut + (64 << 10));
#endif
  for (auto [block, size] : taken) arena.Give(block, size);
}

// The block cut last grows where it lies while the fresh memory behind it
// holds the growth; any other block is moved.
TEST(BlockPool, TheLastBlockCutGrowsWhereItLies) {
  CBlockArena& arena = FreshArena();
  char* first = arena.Take(1024);
  std::memset(first, 'a', 1024);
  EXPECT_TRUE(arena.Grow(first, 1024, 4096));
  EXPECT_EQ(first[1023], 'a');
  first[4095] = 'b';
  char* second = arena.Take(512);
  EXPECT_GE(second, first + 4096);
  EXPECT_FALSE(arena.Grow(first, 4096, 8192));
  EXPECT_TRUE(arena.Grow(second, 512, 1 << 16));
  second[(1 << 16) - 1] = 'c';
  // Not past the fresh memory the pool has.
  EXPECT_FALSE(arena.Grow(second, 1 << 16, size_t(4) << 20));
  arena.Give(second, 1 << 16);
  arena.Give(first, 4096);
}

#if defined(KELTO_POOL_POISONS)

// Under AddressSanitizer a write past a pool block, or into a block given
// back, is caught where it is made, as it is for malloc's blocks.
TEST(BlockPoolDeathTest, AWritePastABlockIsCaught) {
  for (size_t size : {size_t(256), size_t(16000), size_t(128000)}) {
    EXPECT_DEATH(
        {
          char* volatile block = CBlockPool::Take(size);
          block[size] = 'x';
        },
        "use-after-poison")
        << size;
  }
}

// A block given back keeps none of the pointers it held: the leak checker
// reads the pool's memory whole, and would count what they point to as
// still reachable.
TEST(BlockPool, ABlockGivenBackHoldsNothing) {
  static constinit CBlockArena arena;
  const size_t size = 1024;
  char* block = arena.Take(size);
  void* held = std::malloc(64);
  for (size_t at = 0; at + sizeof held <= size; at += sizeof held) std::memcpy(block + at, &held, sizeof held);
  arena.Give(block, size);
  char* again = arena.Take(size);
  ASSERT_EQ(again, block);
  // The first word was the free list's link while the block was free.
  EXPECT_EQ(std::count(again + sizeof(char*), again + size, 0), std::ptrdiff_t(size - sizeof(char*)));
  arena.Give(again, size);
  std::free(held);
}

TEST(BlockPoolDeathTest, ABlockGivenBackIsCaught) {
  EXPECT_DEATH(
      {
        char* volatile block = CBlockPool::Take(1000);
        CBlockPool::Give(block, CBlockPool::BlockSize(1000));
        block[500] = 'x';
      },
      "use-after-poison");
  // The rest of a bigger block split for a smaller one stays free.
  EXPECT_DEATH(
      {
        CBlockArena& arena = FreshArena();
        char* big = arena.Take(1 << 16);
        arena.Give(big, 1 << 16);
        char* volatile block = arena.Take(1 << 12);
        if (block == big) block[(1 << 12) + CBlockPool::GAP + 64] = 'x';
      },
      "use-after-poison");
}

#endif

} // namespace
