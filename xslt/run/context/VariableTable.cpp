#include "xslt/run/context/VariableTable.h"

#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/Variable.h"

namespace XsltPrivate {

// One local binding; the chain of links from the newest is never changed, only
// replaced, so a snapshot of it stays as it was.
class CVariableBinding : public Core::CInterface {
public:
  CVariableBinding(CExpandedName* name, Xpath::CValue* value, const Core::XInterface<CVariableBinding>& next)
      : name(name), value(value), next(next) {}

  // Releases the rest of the chain link by link: a chain of many thousand
  // bindings would otherwise unwind one stack frame per link.
  ~CVariableBinding() override {
    Core::XInterface<CVariableBinding> rest = std::move(next);
    while (rest && rest->GetUseCount() == 1) {
      Core::XInterface<CVariableBinding> after = std::move(rest->next);
      rest = std::move(after);
    }
  }

  bool Is(Core::StringView uri, Core::StringView local) const { return name->Equals(uri, local); }

  // The declaration's own name: bound thousands of times in a run, never copied.
  Core::XInterface<CExpandedName> name;
  Core::XInterface<Xpath::CValue> value;
  Core::XInterface<CVariableBinding> next;
};

namespace {

// The newest binding of the name in the chain from head; null when none.
inline CVariableBinding* FindBinding(CVariableBinding* head, Core::StringView namespaceUri,
                                     Core::StringView localName) {
  for (CVariableBinding* link = head; link; link = link->next.Get())
    if (link->Is(namespaceUri, localName)) return link;
  return nullptr;
}

// A name bound by no local: the global's value. Out of line, so that a local
// is found without the frame the globals need.
[[gnu::noinline]] Core::XInterface<Xpath::CValue> GlobalValue(CTopLevelVariableTable* globals,
                                                             Core::StringView namespaceUri,
                                                             Core::StringView localName) {
  return globals ? globals->GetValue(namespaceUri, localName) : nullptr;
}

} // namespace

// The bindings visible at one moment, then the globals.
class CVariableSnapshot : public Xpath::CVariableBindingSet {
public:
  CVariableSnapshot(CVariableBinding* head, CTopLevelVariableTable* globals) : m_head(head), m_globals(globals) {}

  Core::XInterface<Xpath::CValue> GetValue(Core::StringView namespaceUri, Core::StringView localName) override {
    if (CVariableBinding* link = FindBinding(m_head.Get(), namespaceUri, localName)) return link->value;
    return GlobalValue(m_globals.Get(), namespaceUri, localName);
  }

  Core::XInterface<Xpath::CValue> PeekValue(Core::StringView namespaceUri, Core::StringView localName) override {
    if (CVariableBinding* link = FindBinding(m_head.Get(), namespaceUri, localName)) return link->value;
    return m_globals ? m_globals->PeekValue(namespaceUri, localName) : nullptr;
  }

  CVariableBinding* GetHead() const { return m_head.Get(); }
  // Only while the table alone holds the snapshot.
  void PointAt(CVariableBinding* head) { m_head = head; }

private:
  Core::XInterface<CVariableBinding> m_head;
  Core::XInterface<CTopLevelVariableTable> m_globals;
};

CVariableTable::CVariableTable(CTopLevelVariableTable* globals) : m_globals(globals) {}

CVariableTable::~CVariableTable() = default;

Core::XInterface<Xpath::CValue> CVariableTable::GetValue(Core::StringView namespaceUri, Core::StringView localName) {
  if (CVariableBinding* link = FindBinding(m_head.Get(), namespaceUri, localName)) return link->value;
  return GlobalValue(m_globals.Get(), namespaceUri, localName);
}

Core::XInterface<Xpath::CValue> CVariableTable::PeekValue(Core::StringView namespaceUri, Core::StringView localName) {
  if (CVariableBinding* link = FindBinding(m_head.Get(), namespaceUri, localName)) return link->value;
  return m_globals ? m_globals->PeekValue(namespaceUri, localName) : nullptr;
}

bool CVariableTable::Bind(Core::StringView namespaceUri, Core::StringView localName, Xpath::CValue* value) {
  Core::XInterface<CExpandedName> name(new CExpandedName(Core::String(namespaceUri), Core::String(localName)));
  return Bind(name.Get(), value);
}

bool CVariableTable::Bind(CExpandedName* name, Xpath::CValue* value) {
  CVariableBinding* scopeStart = m_scopeStarts.empty() ? nullptr : m_scopeStarts.back();
  for (CVariableBinding* link = m_head.Get(); link != scopeStart; link = link->next.Get())
    if (link->Is(name->NamespaceUri(), name->LocalName())) return false;
  LetSnapshotGo();
  if (!m_spareLinks) {
    m_head = new CVariableBinding(name, value, m_head);
    return true;
  }
  Core::XInterface<CVariableBinding> link = std::move(m_spareLinks);
  m_spareLinks = std::move(link->next);
  link->name = name;
  link->value = value;
  link->next = std::move(m_head);
  m_head = std::move(link);
  return true;
}

void CVariableTable::LetSnapshotGo() {
  if (!m_snapshot) return;
  if (m_snapshot->GetUseCount() == 1)
    m_snapshot->PointAt(nullptr);
  else
    m_snapshot = nullptr;
}

void CVariableTable::PushScope() { m_scopeStarts.push_back(m_head.Get()); }

void CVariableTable::PopScope() {
  if (m_scopeStarts.empty()) return;
  CVariableBinding* start = m_scopeStarts.back();
  m_scopeStarts.pop_back();
  if (m_head.Get() == start) return;
  // The snapshot may hold values whose evaluation contexts hold this table.
  LetSnapshotGo();
  Core::XInterface<CVariableBinding> link = std::move(m_head);
  m_head = start;
  // A link held only by the one before it is the scope's own: it serves again.
  while (link.Get() != start && link->GetUseCount() == 1) {
    Core::XInterface<CVariableBinding> next = std::move(link->next);
    link->value = nullptr;
    link->name = nullptr;
    link->next = std::move(m_spareLinks);
    m_spareLinks = std::move(link);
    link = std::move(next);
  }
}

Xpath::CVariableBindingSet* CVariableTable::GetSnapshot() {
  // Nothing bound, as where a global is evaluated: the globals themselves,
  // one look-up and one frame less per global computed from another.
  if (!m_head) return m_globals.Get();
  if (!m_snapshot)
    m_snapshot = new CVariableSnapshot(m_head.Get(), m_globals.Get());
  else if (m_snapshot->GetHead() != m_head.Get())
    m_snapshot->PointAt(m_head.Get());
  return m_snapshot.Get();
}

void CVariableTable::Clear() {
  m_scopeStarts.clear();
  m_snapshot = nullptr;
  m_head = nullptr;
  m_spareLinks = nullptr;
}

CTopLevelVariableTable::CTopLevelVariableTable() = default;

CTopLevelVariableTable::~CTopLevelVariableTable() = default;

int32_t CTopLevelVariableTable::Find(Core::StringView namespaceUri, Core::StringView localName) const {
  if (m_index.empty()) return -1;
  auto it = m_index.find(CName{namespaceUri, localName});
  return it == m_index.end() ? -1 : it->second;
}

Core::XInterface<Xpath::CValue> CTopLevelVariableTable::GetValue(Core::StringView namespaceUri,
                                                                Core::StringView localName) {
  int32_t index = Find(namespaceUri, localName);
  return index < 0 ? nullptr : Evaluate(index);
}

Core::XInterface<Xpath::CValue> CTopLevelVariableTable::PeekValue(Core::StringView namespaceUri,
                                                                 Core::StringView localName) {
  int32_t index = Find(namespaceUri, localName);
  return index < 0 ? nullptr : m_values[size_t(index)];
}

void CTopLevelVariableTable::MarkImportBoundary() { m_importBoundary = int32_t(m_values.size()); }

bool CTopLevelVariableTable::AddParam(CParam* param, Xpath::CValue* externalValue) {
  return Add(param, nullptr, externalValue);
}

bool CTopLevelVariableTable::AddVariable(CVariable* variable) { return Add(nullptr, variable, nullptr); }

bool CTopLevelVariableTable::Add(CParam* param, CVariable* variable, Xpath::CValue* value) {
  CExpandedName* name = param ? param->GetName() : variable->GetName();
  auto it = m_index.find(CName{name->NamespaceUri(), name->LocalName()});
  if (it != m_index.end()) return it->second < m_importBoundary;
  m_index.emplace(CHeldName{name->NamespaceUri(), name->LocalName()}, int32_t(m_values.size()));
  m_values.emplace_back(value);
  CScratch scratch;
  scratch.param = param;
  scratch.variable = variable;
  m_scratch.push_back(std::move(scratch));
  return true;
}

void CTopLevelVariableTable::EndEvaluation() {
  m_scratch.clear();
  m_runContext = nullptr;
}

void CTopLevelVariableTable::Clear() {
  EndEvaluation();
  std::vector<Core::XInterface<Xpath::CValue>> values = std::move(m_values);
  m_values.clear();
  m_index.clear();
  values.clear();
}

} // namespace XsltPrivate
