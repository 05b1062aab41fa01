/*
 * Holds one document's storage: node records and text sit in blocks taken from the block pool,
 * while names, URIs and scopes sit in the arena. Block sizes start from the last build's size and
 * double up to a cap. Namespace nodes borrowed for an element are copied from its scope into chunk
 * memory and tracked per element index in paged sets, then given back one at a time. The
 * destructor releases the annex first, then the sets, chunks and blocks.
 */
#include "xml/tree/DocumentStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "xml/tree/BlockPool.h"

namespace Dom {

CDocumentStore::CDocumentStore(CDocumentNode* document, uint32_t documentNumber)
    : elementNames(arena), attributeNames(arena) {
  // One row per kind slot, in slot order; both namespace kinds report NAMESPACE_NODE, but the
  // borrowed one has its own operations.
  struct {
    int32_t type;
    const CNodeOperations* operations;
  } const rows[KIND_COUNT] = {
      {DOCUMENT_FRAGMENT_NODE, &DocumentFragmentOperations},
      {DOCUMENT_NODE, &DocumentOperations},
      {ATTRIBUTE_NODE, &AttributeOperations},
      {ELEMENT_NODE, &ElementOperations},
      {TEXT_NODE, &TextOperations},
      {COMMENT_NODE, &CommentOperations},
      {PROCESSING_INSTRUCTION_NODE, &ProcessingInstructionOperations},
      {NAMESPACE_NODE, &NamespaceOperations},
      {NAMESPACE_NODE, &BorrowedNamespaceOperations},
  };
  for (int i = 0; i < KIND_COUNT; ++i) {
    kinds[i].counted = rows[i].operations->counted;
    kinds[i].nodeType = rows[i].type;
    kinds[i].documentNumber = documentNumber;
    kinds[i].ownerDocument = document;
    kinds[i].operations = rows[i].operations;
  }
}

namespace {

constexpr size_t kBorrowedPage = 1024;  // elements a page of borrowed sets covers

// Room for one more block before it is allocated, so that recording it cannot
// fail and leak it; grown by doubling, as reserving one more each time would
// copy the whole list for every block.
template <class List>
void MakeRoom(List& blocks) {
  if (blocks.size() == blocks.capacity()) blocks.reserve(blocks.empty() ? 2 : 2 * blocks.size());
}

} // namespace

CDocumentStore::~CDocumentStore() {
  // The annex may point into the blocks.
  annex.reset();
  for (CBorrowedSet** page : borrowedSets) {
    if (!page) continue;
    // Empty slots hold null, which std::free ignores, so a page needs no per-slot check.
    for (size_t i = 0; i < kBorrowedPage; ++i) std::free(page[i]);
  }
  for (CNamespaceNode* chunk : borrowedChunks) ::operator delete(chunk);
  for (const CStoreBlock<char>& block : nodeBlocks) CBlockPool::Give(block.data, block.size);
  for (const CStoreBlock<char16_t>& block : textBlocks)
    CBlockPool::Give(reinterpret_cast<char*>(block.data), block.size * sizeof(char16_t));
}

void CDocumentStore::SizeFirstBlocks(const CBuiltSize& size) {
  // Sizing applies only before the first block; once a block exists, the doubling sizes stay as
  // they are.
  if (!nodeBlocks.empty() || !textBlocks.empty()) return;
  // Room for a little more than last time, so that a slightly bigger
  // document still fits.
  nodeBlockSize = std::clamp(size.nodeBytes + size.nodeBytes / 8 + 64, MIN_FIRST_NODE_BLOCK_SIZE, NODE_BLOCK_SIZE);
  // Example: 8000 node bytes last time gives 8000 + 1000 + 64 = 9064, then the clamp keeps it
  // between the minimum first size and NODE_BLOCK_SIZE.
  textBlockSize = std::clamp(size.textUnits + size.textUnits / 8 + 32, MIN_FIRST_TEXT_BLOCK_SIZE, TEXT_BLOCK_SIZE);
  firstNodeBlockSized = firstTextBlockSized = true;
  arena.SizeFirstChunk(size.arenaBytes + size.arenaBytes / 8 + 64);
}

char* CDocumentStore::NewNodeBlock(size_t& bytes) {
  MakeRoom(nodeBlocks);
  // The pool rounds the request up and hands the real size back through the reference, so the
  // caller's end pointer covers the whole block.
  bytes = CBlockPool::BlockSize(bytes);
  char* block = CBlockPool::Take(bytes);
  nodeBlocks.push_back({block, bytes});
  // A block sized from the last build is followed by FIRST_NODE_BLOCK_SIZE; every later block
  // doubles the size up to NODE_BLOCK_SIZE.
  if (firstNodeBlockSized) {
    firstNodeBlockSized = false;
    nodeBlockSize = FIRST_NODE_BLOCK_SIZE;
  } else {
    nodeBlockSize = std::min(2 * nodeBlockSize, NODE_BLOCK_SIZE);
  }
  return block;
}

char16_t* CDocumentStore::NewTextBlock(size_t& units) {
  MakeRoom(textBlocks);
  units = CBlockPool::BlockSize(units * sizeof(char16_t)) / sizeof(char16_t);
  auto* block = reinterpret_cast<char16_t*>(CBlockPool::Take(units * sizeof(char16_t)));
  textBlocks.push_back({block, units});
  if (firstTextBlockSized) {
    firstTextBlockSized = false;
    textBlockSize = FIRST_TEXT_BLOCK_SIZE;
  } else {
    textBlockSize = std::min(2 * textBlockSize, TEXT_BLOCK_SIZE);
  }
  return block;
}

// A big run grown again and again keeps its pages: beyond the pool's sizes
// the allocator remaps them instead of copying.
char16_t* CDocumentStore::GrowLastTextBlock(size_t& units, size_t keep) {
  CStoreBlock<char16_t>& last = textBlocks.back();
  // Growing neither adds a block nor changes textBlockSize; only the first keep units are carried
  // over.
  units = CBlockPool::BlockSize(units * sizeof(char16_t)) / sizeof(char16_t);
  auto* block = reinterpret_cast<char16_t*>(CBlockPool::Resize(reinterpret_cast<char*>(last.data),
                                                               last.size * sizeof(char16_t),
                                                               units * sizeof(char16_t), keep * sizeof(char16_t)));
  last = {block, units};
  return block;
}

CDocumentStore::CBorrowedSet*& CDocumentStore::BorrowedSet(int32_t elementIndex) {
  // Example: element index 2500 falls on page 2, slot 452; a page's slot array comes from the
  // arena, but the sets it points to are heap memory.
  size_t page = size_t(elementIndex) / kBorrowedPage;
  if (page >= borrowedSets.size()) borrowedSets.resize(page + 1);
  CBorrowedSet**& slots = borrowedSets[page];
  if (!slots) slots = arena.AllocateArray<CBorrowedSet*>(kBorrowedPage);
  return slots[size_t(elementIndex) % kBorrowedPage];
}

CNamespaceNode* CDocumentStore::BorrowNamespace(const CElementNode* element, const CNamespaceNode* entry) {
  // Ordinals start at 1. A set has one slot per scope entry, and calloc leaves every slot null, so
  // a second borrow of the same entry returns the same node.
  const int32_t place = entry->ordinal - 1;
  CBorrowedSet*& set = BorrowedSet(element->nodeIndex);
  if (!set) {
    int32_t count = element->scope->GetCount();
    size_t bytes = sizeof(CBorrowedSet) + sizeof(CNamespaceNode*) * size_t(count);
    set = static_cast<CBorrowedSet*>(std::calloc(1, bytes));
    if (!set) throw std::bad_alloc();
    set->count = count;
  }
  if (CNamespaceNode* node = set->Nodes()[place]) return node;
  if (!borrowedFree) {
    // Room grows with the most nodes held at once.
    size_t count = std::clamp<size_t>(borrowedCapacity, 16, 4096);
    MakeRoom(borrowedChunks);
    auto* chunk = static_cast<CNamespaceNode*>(::operator new(sizeof(CNamespaceNode) * count));
    borrowedChunks.push_back(chunk);
    borrowedCapacity += count;
    // The free list lives in each unused node's first pointer bytes; filling from the end puts
    // chunk[0] at the head.
    for (size_t i = count; i-- > 0;) {
      *reinterpret_cast<CNamespaceNode**>(&chunk[i]) = borrowedFree;
      borrowedFree = &chunk[i];
    }
  }
  CNamespaceNode* node = borrowedFree;
  borrowedFree = *reinterpret_cast<CNamespaceNode**>(node);
  *node = *entry;
  node->kind = Kind(BORROWED_NAMESPACE_KIND);
  node->useCount = 0;
  node->parent = const_cast<CElementNode*>(element);
  set->Nodes()[place] = node;
  ++set->live;
  ++borrowedLive;
  return node;
}

void CDocumentStore::ReturnNamespace(CNamespaceNode* node) {
  auto* element = static_cast<CElementNode*>(node->parent);
  CBorrowedSet*& set = BorrowedSet(element->nodeIndex);
  set->Nodes()[node->ordinal - 1] = nullptr;
  // The set is freed when its last live node comes back; the next borrow for that element starts a
  // new zeroed set.
  if (--set->live == 0) {
    std::free(set);
    set = nullptr;
  }
  --borrowedLive;
  *reinterpret_cast<CNamespaceNode**>(node) = borrowedFree;
  borrowedFree = node;
}

namespace {

template <class T>
void Drop(std::vector<CStoreBlock<T>>& blocks, T* block) {
  // If the block is not in the list, nothing is dropped or given back.
  for (size_t i = blocks.size(); i-- > 0;) {
    if (blocks[i].data == block) {
      size_t bytes = blocks[i].size * sizeof(T);
      blocks.erase(blocks.begin() + ptrdiff_t(i));
      CBlockPool::Give(reinterpret_cast<char*>(block), bytes);
      return;
    }
  }
}

} // namespace

// The block is nearly always among the last ones: searched from the end.
void CDocumentStore::DropNodeBlock(char* block) { Drop(nodeBlocks, block); }
void CDocumentStore::DropTextBlock(char16_t* block) { Drop(textBlocks, block); }

} // namespace Dom
