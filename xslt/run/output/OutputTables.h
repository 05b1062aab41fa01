#pragma once
// The two tables of the output element stack: the namespace bindings in force
// for an element, and the attributes of a start tag not yet sent. Each keeps
// its strings in one pool addressed by position, so copying a table is two
// block copies, and compares a stored 31-bit hash before a string. Tables
// that grow large get a hash index, so that lookups stay constant in time.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/PositionIndex.h"
#include "core/String.h"

namespace XsltPrivate {

class COutputNamespaceTable {
public:
  // Position of the binding of the prefix, or -1.
  int32_t FindByPrefix(Core::StringView prefix) const;
  // Position of the first binding, in the order bindings were first made,
  // whose URI is the given one, or -1.
  int32_t FindByUri(Core::StringView uri) const;
  // The same among bindings of a non-empty prefix.
  int32_t FindPrefixedByUri(Core::StringView uri) const;
  // Binds the prefix: a new binding goes to the end, a changed one keeps its
  // place. Either is marked declared here unless declare is false; binding a
  // prefix to the URI it has changes nothing.
  void Set(Core::StringView prefix, Core::StringView uri, bool declare = true);
  // This table becomes a copy of other with no binding marked declared here;
  // it keeps only the text of other's bindings.
  void CopyFrom(const COutputNamespaceTable& other);

  int32_t GetCount() const { return static_cast<int32_t>(m_items.size()); }
  Core::StringView GetPrefix(int32_t i) const { return View(m_items[i].prefix); }
  Core::StringView GetUri(int32_t i) const { return View(m_items[i].uri); }
  bool IsDeclaredHere(int32_t i) const { return m_items[i].declaredHere; }
  // The units of text the table holds.
  size_t GetTextUnits() const { return m_pool.size(); }

private:
  struct CText {
    uint32_t position;
    uint32_t length;
    int32_t hash;
  };
  struct CItem {
    CText prefix;
    CText uri;
    bool declaredHere;
  };
  static constexpr size_t kIndexFrom = 16;
  using CIndex = std::unordered_multimap<int32_t, int32_t>;

  Core::StringView View(const CText& t) const { return Core::StringView(m_pool.data() + t.position, t.length); }
  CText Store(Core::StringView text);
  void BuildIndexes();
  int32_t FindUri(Core::StringView uri, bool prefixed) const;

  std::vector<CItem> m_items;
  Core::String m_pool;
  // Units of the pool no binding refers to any more: URIs a prefix had before
  // it was bound again.
  size_t m_deadUnits = 0;
  // hash -> position, kept once the table has kIndexFrom bindings.
  std::unique_ptr<CIndex> m_byPrefix;
  std::unique_ptr<CIndex> m_byUri;
};

class COutputAttributeTable {
public:
  // Position of the attribute of the expanded name, or -1; hash is set for Add.
  int32_t Find(Core::StringView uri, Core::StringView localName, int32_t& hash) const;
  // A new attribute with an empty value at the end, and its position: its
  // local name is the part of name after the first colon, hash the one Find
  // gave for its expanded name, which no attribute of the table may have.
  int32_t Add(Core::StringView name, Core::StringView uri, int32_t hash);
  // The attribute keeps its name and place.
  void SetValue(int32_t i, Core::StringView value) { m_items[i].value = Store(value); }
  void Clear();

  int32_t GetCount() const { return static_cast<int32_t>(m_items.size()); }
  Core::StringView GetName(int32_t i) const { return View(m_items[i].name); }
  Core::StringView GetValue(int32_t i) const { return View(m_items[i].value); }

private:
  struct CText {
    uint32_t position;
    uint32_t length;
  };
  struct CItem {
    CText name;
    CText uri;
    CText value;
    // Where the local name starts in the name.
    uint32_t local;
    int32_t hash;
  };
  static constexpr size_t kIndexFrom = 16;

  Core::StringView View(const CText& t) const { return Core::StringView(m_pool.data() + t.position, t.length); }
  CText Store(Core::StringView text);
  static int32_t Hash(Core::StringView uri, Core::StringView localName);

  std::vector<CItem> m_items;
  Core::String m_pool;
  // The positions by hash, kept once the start tag has kIndexFrom attributes.
  Core::CPositionIndex m_index;
  bool m_indexed = false;
};

} // namespace XsltPrivate
