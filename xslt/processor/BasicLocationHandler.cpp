#include "xslt/processor/BasicLocationHandler.h"

#include <algorithm>
#include <utility>

namespace XsltPrivate {

namespace {

// Positions compare as signed differences, document number first, as
// document order does.
int32_t Compare(Dom::CNodeIdentity a, Dom::CNodeIdentity b) {
  int32_t d = int32_t(a.documentNumber - b.documentNumber);
  if (d != 0) return d;
  return int32_t(a.nodeIndex - b.nodeIndex);
}

} // namespace

CBasicLocationHandler::CBasicLocationHandler() = default;

CBasicLocationHandler::~CBasicLocationHandler() = default;

void CBasicLocationHandler::SetParent(const Core::XInterface<Xslt::CLocationHandler>& parent) { m_parent = parent; }

// The tables hold one string per entity; the newest one (the entity being
// read) is asked for most.
int32_t CBasicLocationHandler::Intern(CIdTable& table, Core::StringView id) {
  if (id.empty()) return -1;
  if (!table.ids.empty() && Core::SameText(table.ids.back(), id)) return int32_t(table.ids.size() - 1);
  auto found = table.indexes.find(id);
  if (found != table.indexes.end()) return found->second;
  int32_t index = int32_t(table.ids.size());
  table.indexes.emplace(table.ids.emplace_back(id), index);
  return index;
}

void CBasicLocationHandler::NodeCreated(const Dom::CNode* node) {
  if (!m_locator) return;
  Sxp::ILocator& locator = *m_locator;
  Record(node->GetIdentity(), locator.GetPublicId(), locator.GetSystemId(), locator.GetLineNumber(),
         locator.GetColumnNumber());
}

void CBasicLocationHandler::SetRereader(Xslt::CDocumentRereader* rereader) { m_rereader = rereader; }

bool CBasicLocationHandler::DocumentStarted(const Dom::CNode* document) {
  if (m_rereading) return true;
  Core::XInterface<Xslt::CDocumentRereader> rereader = std::move(m_rereader);
  m_deferring = 0;
  if (!rereader || !m_locator) return true;
  Core::StringView publicId = m_locator->GetPublicId(), systemId = m_locator->GetSystemId();
  // Nothing would be recorded for it.
  if (publicId.empty() && systemId.empty()) return true;
  Dom::CNodeIdentity identity = document->GetIdentity();
  CDeferred& deferred = m_deferred[identity.documentNumber];
  deferred.rereader = std::move(rereader);
  deferred.first = identity;
  deferred.systemId = Intern(m_systemIds, systemId);
  m_deferring = identity.documentNumber;
  return false;
}

void CBasicLocationHandler::DocumentEnded(Dom::CNodeIdentity last) {
  if (m_rereading) {
    m_rereadLast = last.nodeIndex;
    return;
  }
  if (!m_deferring || last.documentNumber != m_deferring) return;
  m_deferring = 0;
  auto found = m_deferred.find(last.documentNumber);
  if (found == m_deferred.end()) return;
  CDeferred& deferred = found->second;
  deferred.complete = true;
  deferred.lastNodeIndex = last.nodeIndex;
  // The range a record of each node would have made: one system id per parse.
  if (deferred.systemId < 0) return;
  m_baseUrisByDocument[last.documentNumber].push_back(m_baseUris.size());
  m_baseUris.push_back(CBaseUriItem{deferred.first, last, deferred.systemId});
}

void CBasicLocationHandler::RecordLocation(Dom::CNodeIdentity position, Core::StringView publicId,
                                           Core::StringView systemId, int32_t line, int32_t column) {
  Record(position, publicId, systemId, line, column);
}

inline void CBasicLocationHandler::Record(Dom::CNodeIdentity position, Core::StringView publicId,
                                          Core::StringView systemId, int32_t line, int32_t column) {
  if (publicId.empty() && systemId.empty()) return;
  int32_t publicIndex = Intern(m_publicIds, publicId);
  int32_t systemIndex = Intern(m_systemIds, systemId);
  m_nodes.push_back(CNodeItem{position.nodeIndex, uint32_t(line), uint32_t(column)});
  // A second parse's nodes are recorded under the first one's document; its
  // base URI ranges are there already.
  if (m_rereading) {
    AddToRuns(m_rereading, publicIndex, systemIndex, position.nodeIndex);
    return;
  }
  AddToRuns(position.documentNumber, publicIndex, systemIndex, position.nodeIndex);
  if (systemIndex < 0) return;
  if (!m_baseUris.empty()) {
    CBaseUriItem& last = m_baseUris.back();
    if (last.first.documentNumber == position.documentNumber && last.systemId == systemIndex) {
      if (int32_t(position.nodeIndex - last.last.nodeIndex) > 0) last.last = position;
      return;
    }
  }
  m_baseUrisByDocument[position.documentNumber].push_back(m_baseUris.size());
  m_baseUris.push_back(CBaseUriItem{position, position, systemIndex});
}

// The newest record joins the newest run, or starts one.
void CBasicLocationHandler::AddToRuns(uint32_t documentNumber, int32_t publicId, int32_t systemId,
                                      uint32_t nodeIndex) {
  size_t item = m_nodes.size() - 1;
  const uint32_t previous = m_lastNodeIndex;
  m_lastNodeIndex = nodeIndex;
  if (!m_runs.empty()) {
    CRun& last = m_runs.back();
    if (last.documentNumber == documentNumber && last.publicId == publicId && last.systemId == systemId &&
        last.end == item && previous < nodeIndex) {
      last.end = item + 1;
      return;
    }
  }
  m_runs.push_back(CRun{documentNumber, publicId, systemId, item, item + 1});
  ++m_runCounts[documentNumber];
}

bool CBasicLocationHandler::FindRecord(Dom::CNodeIdentity position, Core::String& publicId,
                                       Core::String& systemId, int32_t& line, int32_t& column) const {
  for (const CRun& run : m_runs) {
    if (run.documentNumber != position.documentNumber) continue;
    auto first = m_nodes.begin() + ptrdiff_t(run.begin), last = m_nodes.begin() + ptrdiff_t(run.end);
    auto found = std::lower_bound(first, last, position.nodeIndex,
                                  [](const CNodeItem& item, uint32_t index) { return item.nodeIndex < index; });
    if (found == last || found->nodeIndex != position.nodeIndex) continue;
    const CNodeItem& item = *found;
    publicId = run.publicId < 0 ? Core::String() : m_publicIds.ids[size_t(run.publicId)];
    systemId = run.systemId < 0 ? Core::String() : m_systemIds.ids[size_t(run.systemId)];
    line = int32_t(item.line);
    column = int32_t(item.column);
    return true;
  }
  return false;
}

bool CBasicLocationHandler::GetLocation(Dom::CNodeIdentity position, Core::String& publicId, Core::String& systemId,
                                        int32_t& line, int32_t& column) {
  if (FindRecord(position, publicId, systemId, line, column)) return true;
  auto deferred = m_deferred.find(position.documentNumber);
  if (deferred != m_deferred.end() && deferred->second.rereader && deferred->second.complete) {
    Reread(position.documentNumber, deferred->second);
    if (FindRecord(position, publicId, systemId, line, column)) return true;
  }
  return m_parent && m_parent->GetLocation(position, publicId, systemId, line, column);
}

// Parses the document again with this handler recording each node. The
// second parse must make as many nodes as the first, or the file changed
// since and its records would place nodes wrongly: then none are kept. A
// failure here leaves the nodes without locations, never fails the report
// that asked.
void CBasicLocationHandler::Reread(uint32_t documentNumber, CDeferred& deferred) {
  Core::XInterface<Xslt::CDocumentRereader> rereader = std::move(deferred.rereader);
  Core::XInterface<Sxp::ILocator> locator = m_locator;
  const uint32_t deferring = m_deferring;
  m_rereading = documentNumber;
  m_rereadLast = 0;
  bool same = false;
  try {
    rereader->Reread(this);
    same = m_rereadLast == deferred.lastNodeIndex;
  } catch (...) {
    same = false;
  }
  m_rereading = 0;
  m_deferring = deferring;
  m_locator = locator;
  if (!same) DropRecords(documentNumber);
}

bool CBasicLocationHandler::GetBaseUri(Dom::CNodeIdentity position, Core::String& uri) {
  // A range lies within one document.
  auto ranges = m_baseUrisByDocument.find(position.documentNumber);
  if (ranges != m_baseUrisByDocument.end()) {
    for (size_t i : ranges->second) {
      const CBaseUriItem& range = m_baseUris[i];
      if (Compare(range.first, position) <= 0 && Compare(position, range.last) <= 0) {
        uri = m_systemIds.ids[size_t(range.systemId)];
        return true;
      }
    }
  }
  return m_parent && m_parent->GetBaseUri(position, uri);
}

void CBasicLocationHandler::ForgetDocument(Dom::CNodeIdentity position) {
  m_deferred.erase(position.documentNumber);
  DropRecords(position.documentNumber);
}

void CBasicLocationHandler::DropRecords(uint32_t documentNumber) {
  auto count = m_runCounts.find(documentNumber);
  if (count == m_runCounts.end()) return;
  int32_t left = count->second;
  m_runCounts.erase(count);
  // Documents are mostly forgotten newest first, their records the last;
  // erasing from a deque moves the shorter side of the gap, so the first
  // document (the source, forgotten last) goes cheaply too, and nothing is
  // copied whole.
  for (size_t r = m_runs.size(); left > 0 && r-- > 0;) {
    CRun run = m_runs[r];
    if (run.documentNumber != documentNumber) continue;
    m_nodes.erase(m_nodes.begin() + ptrdiff_t(run.begin), m_nodes.begin() + ptrdiff_t(run.end));
    m_runs.erase(m_runs.begin() + ptrdiff_t(r));
    for (size_t later = r; later < m_runs.size(); ++later) {
      m_runs[later].begin -= run.end - run.begin;
      m_runs[later].end -= run.end - run.begin;
    }
    --left;
  }
  m_lastNodeIndex = m_nodes.empty() ? 0 : m_nodes.back().nodeIndex;
}

} // namespace XsltPrivate
