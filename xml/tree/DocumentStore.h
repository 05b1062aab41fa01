#pragma once
// The storage of one document, owned by its document node: the kind records,
// the two name tables, the namespace scopes and the node and text blocks.
#include <cstdint>
#include <memory>
#include <vector>

#include "xml/tree/Dom.h"
#include "xml/tree/Names.h"
#include "xml/tree/NamespaceScope.h"

namespace Dom {

// Places of the kind records in the store.
enum EKindSlot : int {
  FRAGMENT_KIND = 0,
  DOCUMENT_KIND,
  ATTRIBUTE_KIND,
  ELEMENT_KIND,
  TEXT_KIND,
  COMMENT_KIND,
  PROCESSING_INSTRUCTION_KIND,
  NAMESPACE_KIND,
  BORROWED_NAMESPACE_KIND,
  KIND_COUNT
};

constexpr size_t NODE_BLOCK_SIZE = 1 << 20;  // bytes
constexpr size_t TEXT_BLOCK_SIZE = 16000;  // UTF-16 units
// A document's first blocks are small, and each new one is twice the size
// of the one before up to the sizes above: a run may keep thousands of small
// documents.
constexpr size_t FIRST_NODE_BLOCK_SIZE = 1000;
constexpr size_t FIRST_TEXT_BLOCK_SIZE = 500;
// The least a first block sized from an earlier document takes.
constexpr size_t MIN_FIRST_NODE_BLOCK_SIZE = 256;
constexpr size_t MIN_FIRST_TEXT_BLOCK_SIZE = 64;

// What a built document holds: the next one is expected to be alike.
struct CBuiltSize {
  size_t nodeBytes = 0;   // records made
  size_t textUnits = 0;   // units kept in text blocks
  size_t arenaBytes = 0;  // names and namespace scopes
};

// What a reader of the document works out about it and keeps with it (the
// XPath engine's indexes): freed with the store, before its blocks.
class CDocumentAnnex {
public:
  virtual ~CDocumentAnnex() = default;
};

// A block of the store and its size, in units of its items.
template <class T>
struct CStoreBlock {
  T* data;
  size_t size;
};

struct CDocumentStore {
  CDocumentStore(CDocumentNode* document, uint32_t documentNumber);
  CDocumentStore(const CDocumentStore&) = delete;
  CDocumentStore& operator=(const CDocumentStore&) = delete;
  ~CDocumentStore();

  const CNodeKind* Kind(EKindSlot slot) const { return &kinds[slot]; }

  // A new node block of at least the given size, appended to the block list;
  // the size is set to the block's.
  char* NewNodeBlock(size_t& bytes);
  // A new text block of at least the given size in units, appended to the
  // block list; the size is set to the block's.
  char16_t* NewTextBlock(size_t& units);
  // Replaces the last text block by one of at least the given size (set to
  // the block's) that holds its first keep units, moving its pages where the
  // allocator can; only valid while nothing refers into the block.
  char16_t* GrowLastTextBlock(size_t& units, size_t keep);
  // Sizes the first blocks (and the arena's first chunk) for a document
  // expected to hold about this much: the one built before it, as a run
  // reading many similar small documents does. Blocks after them grow from
  // the usual first sizes.
  void SizeFirstBlocks(const CBuiltSize& size);
  // Frees a block that no record or text refers to any more.
  void DropNodeBlock(char* block);
  void DropTextBlock(char16_t* block);

  CNodeKind kinds[KIND_COUNT];
  CStoreArena arena;
  CNameTable elementNames;
  CNameTable attributeNames;
  CNamespaceScope* scopes = nullptr;
  // The namespace nodes an element does not declare itself: the entries of
  // its scope that belong to an ancestor (or to the document's built-in
  // scope). The element's own node for an entry of that scope, a
  // copy with the element as parent, is made when asked for and lives while
  // a handle holds it: a walk over every element's namespace axis costs only
  // the nodes it holds. Asked for again while it lives, the same node;
  // made anew later, a node of the same place in document order.
  CNamespaceNode* BorrowNamespace(const CElementNode* element, const CNamespaceNode* entry);
  // Called when the last handle to a borrowed node goes.
  void ReturnNamespace(CNamespaceNode* node);
  // Borrowed nodes alive, and the nodes the store has room for.
  size_t GetBorrowedCount() const { return borrowedLive; }
  size_t GetBorrowedCapacity() const { return borrowedCapacity; }
  // The live nodes of one element, by their ordinal, follow the head.
  struct CBorrowedSet {
    int32_t live;
    int32_t count;
    CNamespaceNode** Nodes() { return reinterpret_cast<CNamespaceNode**>(this + 1); }
  };
  // The set of an element, found by its node index in pages of the arena,
  // so that a walk over every element's namespace axis hashes nothing.
  CBorrowedSet*& BorrowedSet(int32_t elementIndex);
  std::vector<CBorrowedSet**> borrowedSets;
  std::vector<CNamespaceNode*> borrowedChunks;
  CNamespaceNode* borrowedFree = nullptr;  // linked through their first word
  size_t borrowedLive = 0;
  size_t borrowedCapacity = 0;
  int32_t nextNodeIndex = 1;
  // Taken from the process's block pool and given back to it with the store.
  std::vector<CStoreBlock<char>> nodeBlocks;
  size_t nodeBlockSize = FIRST_NODE_BLOCK_SIZE;
  std::vector<CStoreBlock<char16_t>> textBlocks;
  size_t textBlockSize = FIRST_TEXT_BLOCK_SIZE;
  bool firstNodeBlockSized = false;
  bool firstTextBlockSized = false;
  // Set when the builder has ended the document: from then on it never
  // changes, and what is worked out about it holds.
  bool complete = false;
  // Whether a reader asked for the annex before: it is made at the second
  // ask, so that a document read once (one of thousands loaded by
  // document()) keeps nothing more.
  bool annexAsked = false;
  std::unique_ptr<CDocumentAnnex> annex;
};

} // namespace Dom
