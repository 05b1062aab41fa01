#pragma once
// The attribute sets of a run: all xsl:attribute-set declarations of one
// expanded name merged into one set, across modules. Each attribute and each
// used set carries the stamp of its module's import precedence (higher for a
// module read earlier in the declaration pass, which reads the principal
// module first); when a set writes two attributes of one name, the one of
// higher import precedence wins, also over what a lower one gets through its
// used sets; within one declaration the later wins, and two declarations of
// equal precedence are an error.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/Interface.h"
#include "core/KeyedHash.h"
#include "core/String.h"
#include "xslt/plan/NamedTables.h"

namespace XsltPrivate {

class CAttribute;
class CAttributeSet;
class CContext;
class CExpandedName;

class CMergedAttributeSet : public Core::CInterface {
public:
  struct CAttributeItem {
    Core::XInterface<CAttribute> attribute;
    int32_t stamp;
    // Which merged declaration gave it, counted from 0.
    int32_t declaration;
  };

  CMergedAttributeSet(Core::StringView namespaceUri, Core::StringView localName);
  ~CMergedAttributeSet() override;

  const Core::String& GetNamespaceUri() const { return m_namespaceUri; }
  const Core::String& GetLocalName() const { return m_localName; }
  int32_t GetStamp() const { return m_stamp; }
  void LowerStamp() { --m_stamp; }
  // Appends the declaration's used sets and attributes at the current stamp.
  void Merge(CAttributeSet* declaration);

  // Writes the attributes in the context: for each import precedence, the
  // lowest first, the used sets' attributes, then the own ones. In a
  // text-only context reports recoverable error 36 and writes nothing. A set
  // that is reached again while it is being written is fatal error 57.
  void Output(CContext& context);

  const std::vector<Core::XInterface<CExpandedName>>& GetUsedSets() const { return m_usedSets; }
  const std::vector<CAttributeItem>& GetAttributes() const { return m_attributes; }

private:
  struct CWritten {
    int32_t stamp;
    int32_t declaration;
    bool reported;
  };
  // Writes one attribute unless another declaration of the same precedence
  // already wrote the name (recoverable error 29, reported once a name);
  // within one declaration a later attribute replaces an earlier one. written
  // maps each name to the item that wrote it.
  void WriteAttribute(CContext& context, const CAttributeItem& item,
                      std::unordered_map<Core::String, CWritten, Core::CKeyedStringHash, std::equal_to<>>& written) const;

  Core::String m_namespaceUri;
  Core::String m_localName;
  std::vector<Core::XInterface<CExpandedName>> m_usedSets;
  std::vector<int32_t> m_usedSetStamps;  // one for each used set
  std::vector<CAttributeItem> m_attributes;
  int32_t m_stamp = 10000;
  int32_t m_declarations = 0;
  bool m_writing = false;
};

class CAttributeSetTable : public Core::CInterface {
public:
  CAttributeSetTable();
  ~CAttributeSetTable() override;

  // Merges the declaration into the set of its name, made when new.
  void Add(CAttributeSet* declaration);
  CMergedAttributeSet* Find(Core::StringView namespaceUri, Core::StringView localName) const;
  // Lowers every set's stamp by one: the next module read has lower precedence.
  void ResolveAll();
  // The set at which the sets used from start, directly or not, come back
  // to one they were reached through; null when they do not. state keeps
  // between calls which sets are known to lead to no such set.
  CMergedAttributeSet* FindCycle(const CMergedAttributeSet* start, std::vector<uint8_t>& state) const;

private:
  CExpandedNameIndex m_index;
  std::vector<Core::XInterface<CMergedAttributeSet>> m_sets;
};

// Writes the attributes of the named sets in the context; a name without a
// set is fatal error 28, a set that uses itself (directly or not) fatal error
// 28 as well.
void UseAttributeSets(CContext& context, std::span<const Core::XInterface<CExpandedName>> names);

} // namespace XsltPrivate
