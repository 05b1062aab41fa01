/*
 * Implements the two tables. Store appends text to a table's single pool and returns its position
 * and length, and for namespace entries also a keyed hash. Lookups scan the items, comparing
 * hashes first, until a table holds kIndexFrom entries; from then on a hash index of positions
 * answers them. A namespace binding is rebound in place, and its old URI text becomes dead units
 * that CopyFrom drops; an attribute table only grows until Clear.
 */
#include "xslt/run/output/OutputTables.h"

#include "core/KeyedHash.h"
#include "xml/tree/QName.h"

namespace XsltPrivate {

namespace {

// Names come from documents and stylesheets: keyed, so that none can choose
// the names that share a chain.
int32_t TextHash(Core::StringView text) { return static_cast<int32_t>(Core::KeyedHash(text) & 0x7fffffffu); }

} // namespace

// ---- namespace table ----------------------------------------------------

COutputNamespaceTable::CText COutputNamespaceTable::Store(Core::StringView text) {
  // The offset is taken before the append, so it is where the text begins: with a pool of 10
  // units, storing "xs" gives position 10 and length 2.
  CText t{static_cast<uint32_t>(m_pool.size()), static_cast<uint32_t>(text.size()), TextHash(text)};
  m_pool.append(text);
  return t;
}

int32_t COutputNamespaceTable::FindByPrefix(Core::StringView prefix) const {
  if (m_byPrefix) {
    // Distinct prefixes may share a hash, so each candidate in the bucket is confirmed by
    // comparing the strings.
    auto [from, to] = m_byPrefix->equal_range(TextHash(prefix));
    for (auto it = from; it != to; ++it)
      if (View(m_items[it->second].prefix) == prefix) return it->second;
    return -1;
  }
  // A table without an index is small and its prefixes short: comparing
  // them costs less than hashing the one asked for.
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].prefix.length == prefix.size() && View(m_items[i].prefix) == prefix)
      return static_cast<int32_t>(i);
  return -1;
}

int32_t COutputNamespaceTable::FindByUri(Core::StringView uri) const { return FindUri(uri, false); }

int32_t COutputNamespaceTable::FindPrefixedByUri(Core::StringView uri) const { return FindUri(uri, true); }

int32_t COutputNamespaceTable::FindUri(Core::StringView uri, bool prefixed) const {
  int32_t hash = TextHash(uri);
  // With prefixed set, the default-namespace binding (empty prefix) never matches.
  auto matches = [&](const CItem& item) { return View(item.uri) == uri && !(prefixed && item.prefix.length == 0); };
  if (m_byUri) {
    int32_t first = -1;
    auto [from, to] = m_byUri->equal_range(hash);
    for (auto it = from; it != to; ++it)
      if ((first < 0 || it->second < first) && matches(m_items[it->second])) first = it->second;
    return first;
  }
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].uri.hash == hash && matches(m_items[i])) return static_cast<int32_t>(i);
  return -1;
}

void COutputNamespaceTable::Set(Core::StringView prefix, Core::StringView uri, bool declare) {
  int32_t i = FindByPrefix(prefix);
  if (i >= 0) {
    CItem& item = m_items[i];
    // Rebinding to the same URI leaves declaredHere as it was, so a binding copied from a parent
    // stays undeclared here.
    if (View(item.uri) == uri) return;
    if (m_byUri) {
      // Only the entry for this position is erased; other entries under the same hash belong to
      // other bindings.
      auto [from, to] = m_byUri->equal_range(item.uri.hash);
      for (auto it = from; it != to; ++it)
        if (it->second == i) {
          m_byUri->erase(it);
          break;
        }
    }
    // The old URI stays in the pool, unreferenced; this count lets CopyFrom leave it out.
    m_deadUnits += item.uri.length;
    item.uri = Store(uri);
    item.declaredHere = declare;
    if (m_byUri) m_byUri->emplace(item.uri.hash, i);
    return;
  }
  CText p = Store(prefix);
  CText u = Store(uri);
  m_items.push_back(CItem{p, u, declare});
  int32_t position = static_cast<int32_t>(m_items.size() - 1);
  // The two indexes are always made together, so testing one is enough.
  if (m_byPrefix) {
    m_byPrefix->emplace(p.hash, position);
    m_byUri->emplace(u.hash, position);
  } else if (m_items.size() >= kIndexFrom) {
    BuildIndexes();
  }
}

void COutputNamespaceTable::BuildIndexes() {
  m_byPrefix = std::make_unique<CIndex>();
  m_byUri = std::make_unique<CIndex>();
  for (size_t i = 0; i < m_items.size(); ++i) {
    m_byPrefix->emplace(m_items[i].prefix.hash, static_cast<int32_t>(i));
    m_byUri->emplace(m_items[i].uri.hash, static_cast<int32_t>(i));
  }
}

void COutputNamespaceTable::CopyFrom(const COutputNamespaceTable& other) {
  m_items = other.m_items;
  if (other.m_deadUnits == 0) {
    // Without dead units every pool unit is referenced, so the copied positions stay valid as they
    // are.
    m_pool = other.m_pool;
  } else {
    // Elements nested deep that each bind a prefix again would otherwise
    // copy ever longer pools.
    m_pool.clear();
    // Each Store appends separately, so the live units are exactly the pool size less the dead
    // ones.
    m_pool.reserve(other.m_pool.size() - other.m_deadUnits);
    auto keep = [&](CText& t) {
      Core::StringView text = other.View(t);
      // Rewrites the position in the items copied above, storing prefix then URI for each binding
      // in turn.
      t.position = static_cast<uint32_t>(m_pool.size());
      m_pool.append(text);
    };
    for (CItem& item : m_items) {
      keep(item.prefix);
      keep(item.uri);
    }
  }
  m_deadUnits = 0;
  // Bindings copied from other are inherited; Set marks them again when they are bound here.
  for (CItem& item : m_items) item.declaredHere = false;
  if (other.m_byPrefix) {
    // Only pool offsets change during compaction, while hashes and item positions stay the same,
    // so the indexes can be copied unchanged.
    m_byPrefix = std::make_unique<CIndex>(*other.m_byPrefix);
    m_byUri = std::make_unique<CIndex>(*other.m_byUri);
  } else {
    // Without this, a reused table would keep indexes that point at its previous contents.
    m_byPrefix.reset();
    m_byUri.reset();
  }
}

// ---- attribute table ----------------------------------------------------

COutputAttributeTable::CText COutputAttributeTable::Store(Core::StringView text) {
  CText t{static_cast<uint32_t>(m_pool.size()), static_cast<uint32_t>(text.size())};
  m_pool.append(text);
  return t;
}

int32_t COutputAttributeTable::Hash(Core::StringView uri, Core::StringView localName) {
  int32_t hash = TextHash(localName);
  // A name in no namespace hashes as its local name alone; otherwise the result is localHash*31 +
  // uriHash, masked to 31 bits.
  if (uri.empty()) return hash;
  return static_cast<int32_t>((static_cast<uint32_t>(hash) * 31u + static_cast<uint32_t>(TextHash(uri))) &
                              0x7fffffffu);
}

int32_t COutputAttributeTable::Find(Core::StringView uri, Core::StringView localName, int32_t& hash) const {
  hash = Hash(uri, localName);
  auto matches = [&](const CItem& item) {
    // Only the part after item.local is compared, so "a:x" and "b:x" in the same URI are the same
    // attribute.
    return View(item.name).substr(item.local) == localName && View(item.uri) == uri;
  };
  if (m_indexed)
    return m_index.Find(static_cast<uint32_t>(hash), [&](int32_t i) { return matches(m_items[size_t(i)]); });
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].hash == hash && matches(m_items[i])) return static_cast<int32_t>(i);
  return -1;
}

int32_t COutputAttributeTable::Add(Core::StringView name, Core::StringView uri, int32_t hash) {
  // The local name starts after the prefix and its colon.
  uint32_t local = static_cast<uint32_t>(name.size() - Dom::SplitQName(name).localName.size());
  CText n = Store(name);
  CText u = Store(uri);
  // The empty value views zero units at position 0 until SetValue stores one; each SetValue
  // appends, and the pool keeps the old value until Clear.
  m_items.push_back(CItem{n, u, CText{0, 0}, local, hash});
  int32_t position = static_cast<int32_t>(m_items.size() - 1);
  if (m_indexed) {
    m_index.Add(static_cast<uint32_t>(hash), position);
  } else if (m_items.size() >= kIndexFrom) {
    // On reaching the threshold, every earlier attribute is indexed along with the new one.
    for (size_t k = 0; k < m_items.size(); ++k)
      m_index.Add(static_cast<uint32_t>(m_items[k].hash), static_cast<int32_t>(k));
    m_indexed = true;
  }
  return position;
}

void COutputAttributeTable::Clear() {
  m_items.clear();
  m_pool.clear();
  if (m_indexed) {
    m_index.Clear();
    m_indexed = false;
  }
}

} // namespace XsltPrivate
