/*
 * Keeps a run's loaded documents either for the whole run or in a chain of scopes, and unloads
 * them from the doctype set, data set and location handler when their holder lets them go. m_held
 * records every loaded URL with its document and current holder (null for the run), so a URL finds
 * one document whichever scope has it. An open scope stores its documents; End moves them to the
 * run, hands them to the enclosing scope's holder, or unloads them newest first. FindDocument
 * moves a document held by a shorter-lived scope to a holder that outlives both users, and
 * destroying the cache unloads the run documents.
 */
#include "xslt/run/data/DocumentCache.h"

#include <algorithm>

#include "xml/xslt/LocationHandler.h"
#include "xslt/run/data/DataSet.h"
#include "xslt/run/data/DoctypeSet.h"

namespace XsltPrivate {

CDocumentCache::CDocumentCache(CDoctypeSet* doctypes, Xslt::CDataSet* dataSet,
                               Xslt::CLocationHandler* locationHandler)
    : m_doctypes(doctypes), m_dataSet(dataSet), m_locationHandler(locationHandler) {}

CDocumentCache::~CDocumentCache() { UnloadRunDocuments(); }

Core::XInterface<CDocumentScope> CDocumentCache::BeginScope(CDocumentScope* enclosing) {
  return new CDocumentScope(this, enclosing);
}

void CDocumentCache::AddRunDocument(CDocumentItem item) {
  // Hold reads the item before it is moved into the vector and overwrites any earlier entry for
  // the same URL with a null holder, meaning the run.
  Hold(item, nullptr);
  m_runDocuments.push_back(std::move(item));
}

void CDocumentCache::AddLoadedRunDocument(Core::StringView url, const Dom::XNode& document) {
  if (m_dataSet) m_dataSet->AddDocument(document);
  AddRunDocument(CDocumentItem{Core::String(url), document});
}

Dom::XNode CDocumentCache::FindRunDocument(Core::StringView url) const {
  const CHeld* held = FindHeld(url);
  // A document held by a scope is loaded but is not a run document, so null is returned for it.
  if (!held || held->holder) return nullptr;
  return Dom::XNode(held->document);
}

const Uri::CUri& CDocumentCache::ParsedBase(Core::StringView base) {
  // The flag is cleared before Parse, so a throwing Parse leaves no stale hit: after "a/" is
  // parsed and "b" then fails, the next request for "a/" parses again.
  if (m_baseParsed && base == m_baseText) return m_base;
  m_baseParsed = false;
  m_base.Parse(base);
  m_baseText.assign(base);
  m_baseParsed = true;
  return m_base;
}

void CDocumentCache::Unload(CDocumentItem& item) {
  if (!item.document) return;
  auto held = m_held.find(item.url);
  // The URL's entry is erased only while it still names this document; an entry that Hold has
  // pointed at another document stays.
  if (held != m_held.end() && held->second.document == item.document.Get()) m_held.erase(held);
  if (m_doctypes) m_doctypes->RemoveDocument(item.document.Get());
  if (m_dataSet) m_dataSet->RemoveDocument(item.document);
  if (m_locationHandler) m_locationHandler->ForgetDocument(item.document->GetIdentity());
  // With the document cleared, a second Unload of the same item returns at the top.
  item.document = nullptr;
}

void CDocumentCache::UnloadRunDocuments() {
  while (!m_runDocuments.empty()) {
    Unload(m_runDocuments.back());
    m_runDocuments.pop_back();
  }
}

CDocumentScope::CDocumentScope(CDocumentCache* cache, CDocumentScope* enclosing)
    : m_cache(cache), m_enclosing(enclosing) {}

CDocumentScope::~CDocumentScope() {
  // A scope never ended is treated as ended with neither flag: its documents are unloaded.
  if (!m_ended) End(false, false);
}

CDocumentScope* CDocumentScope::Holder() {
  // For example, a scope ended with keep inside an open scope B gives B; one ended for the run or
  // without keep gives null, which means the run.
  CDocumentScope* scope = this;
  while (scope && scope->m_ended) scope = scope->m_kept && !scope->m_keptForRun ? scope->m_enclosing.Get() : nullptr;
  return scope;
}

void CDocumentScope::Give(CDocumentCache& cache, CDocumentScope* holder, CDocumentCache::CDocumentItem item) {
  if (holder) {
    // The URL is registered under the new holder before the item is moved into that holder's list.
    cache.Hold(item, holder);
    holder->m_documents.push_back(std::move(item));
  } else {
    cache.AddRunDocument(std::move(item));
  }
}

void CDocumentScope::Take(CDocumentCache::CDocumentItem item) { Give(*m_cache, Holder(), std::move(item)); }

Dom::XNode CDocumentScope::FindDocument(Core::StringView url) {
  const CDocumentCache::CHeld* held = m_cache->FindHeld(url);
  if (!held) return nullptr;
  Dom::XNode document(held->document);
  CDocumentScope* owner = held->holder;
  // A document held by the run outlives every scope and is returned as it is.
  if (!owner) return document;
  // The holder of this scope's documents and the scopes it lives inside: a
  // document held by one of them outlives this scope's use of it.
  CDocumentScope* mine = Holder();
  std::vector<CDocumentScope*> lasting;
  // When mine is null (the run), lasting stays empty, no common scope is found, and a scope-held
  // document moves to the run.
  for (CDocumentScope* scope = mine; scope; scope = scope->m_enclosing.Get()) lasting.push_back(scope);
  if (std::find(lasting.begin(), lasting.end(), owner) != lasting.end()) return document;
  // Otherwise it moves to the nearest scope both are inside, or to the run.
  CDocumentScope* common = nullptr;
  // The walk starts at the owner's enclosing scope. The first scope that is also in lasting yields
  // common through its Holder, since that scope may itself have ended.
  for (CDocumentScope* scope = owner->m_enclosing.Get(); scope && !common; scope = scope->m_enclosing.Get())
    if (std::find(lasting.begin(), lasting.end(), scope) != lasting.end()) common = scope->Holder();
  auto item = std::find_if(owner->m_documents.begin(), owner->m_documents.end(),
                           [&](const CDocumentCache::CDocumentItem& i) { return i.document == document; });
  // An owner that no longer lists the document moves nothing; the document is still returned.
  if (item == owner->m_documents.end()) return document;
  CDocumentCache::CDocumentItem moved = std::move(*item);
  owner->m_documents.erase(item);
  // Give registers the URL under its new holder, so later FindHeld calls see the move.
  Give(*m_cache, common, std::move(moved));
  return document;
}

void CDocumentScope::AddDocument(Core::StringView url, const Dom::XNode& document) {
  if (Xslt::CDataSet* dataSet = m_cache->GetDataSet()) dataSet->AddDocument(document);
  Take(CDocumentCache::CDocumentItem{Core::String(url), document});
}

void CDocumentScope::End(bool keep, bool keepForRun) {
  // A second call does nothing, so the destructor after an explicit End leaves the documents where
  // End put them.
  if (m_ended) return;
  m_ended = true;
  // A scope kept for the run also counts as kept, but Holder still sends its late documents to the
  // run.
  m_kept = keep || keepForRun;
  m_keptForRun = keepForRun;
  std::vector<CDocumentCache::CDocumentItem> documents = std::move(m_documents);
  // A moved-from vector is valid but unspecified, so it is cleared to leave the scope with a known
  // empty list.
  m_documents.clear();
  if (keepForRun) {
    for (CDocumentCache::CDocumentItem& item : documents) m_cache->AddRunDocument(std::move(item));
  } else if (keep) {
    // The enclosing scope's Holder is used rather than the scope itself, because that scope may
    // already have ended.
    CDocumentScope* holder = m_enclosing ? m_enclosing->Holder() : nullptr;
    for (CDocumentCache::CDocumentItem& item : documents) Give(*m_cache, holder, std::move(item));
  } else {
    // Newest first, as they were loaded.
    for (size_t i = documents.size(); i-- > 0;) m_cache->Unload(documents[i]);
  }
}

} // namespace XsltPrivate
