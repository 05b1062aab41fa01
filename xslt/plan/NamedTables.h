#pragma once
// The named declarations every run looks up, gathered once from all modules:
// named templates and namespace aliases. They are filled module by module in
// falling import precedence (the principal module first), marking an import
// boundary as each module begins, so that a duplicate within one module can
// be told from a declaration that a module of higher import precedence
// already made; lookups across modules answer the declaration of highest
// import precedence, the first one added.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/Interface.h"
#include "core/KeyedHash.h"
#include "core/String.h"

namespace XsltPrivate {

class CTemplate;

// {namespace URI, local name} -> position of the first entry added. A
// look-up hashes the two names as they stand, without making a key.
class CExpandedNameIndex {
public:
  // -1 when the name has no entry.
  int32_t Find(Core::StringView namespaceUri, Core::StringView localName) const;
  // Keeps an existing position.
  void Add(Core::StringView namespaceUri, Core::StringView localName, int32_t position);

private:
  struct CNameView {
    Core::StringView namespaceUri;
    Core::StringView localName;
  };
  struct CNameKey {
    Core::String namespaceUri;
    Core::String localName;
  };
  struct CHash {
    using is_transparent = void;
    size_t operator()(const CNameView& name) const;
    size_t operator()(const CNameKey& name) const { return (*this)(CNameView{name.namespaceUri, name.localName}); }
  };
  struct CEqual {
    using is_transparent = void;
    static CNameView View(const CNameView& name) { return name; }
    static CNameView View(const CNameKey& name) { return {name.namespaceUri, name.localName}; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      CNameView x = View(a), y = View(b);
      return x.localName == y.localName && x.namespaceUri == y.namespaceUri;
    }
  };

  std::unordered_map<CNameKey, int32_t, CHash, CEqual> m_positions;
};

class CNamedTemplateTable : public Core::CInterface {
public:
  void MarkImportBoundary() { m_importBoundary = int32_t(m_templates.size()); }
  // The template keeps its place when its name is already known.
  void Add(CTemplate* rule);
  // With thisModuleOnly only a template of the module being read counts.
  CTemplate* Find(Core::StringView namespaceUri, Core::StringView localName, bool thisModuleOnly) const;

private:
  CExpandedNameIndex m_index;
  std::vector<Core::XInterface<CTemplate>> m_templates;
  int32_t m_importBoundary = -1;
};

class CNamespaceAliasTable : public Core::CInterface {
public:
  void MarkImportBoundary() { m_importBoundary = int32_t(m_results.size()); }
  void Add(Core::StringView stylesheetUri, Core::StringView resultUri);
  bool Lookup(Core::StringView stylesheetUri, Core::String& resultUri, bool thisModuleOnly) const;
  bool IsEmpty() const { return m_results.empty(); }

private:
  CExpandedNameIndex m_index;
  std::vector<Core::String> m_results;
  int32_t m_importBoundary = -1;
};

} // namespace XsltPrivate
