#pragma once
// What every run needs of one key name, decided when the stylesheet is
// compiled: its declarations, in the order runs ask them for values, the
// node types and local names of the nodes they can give values for, and
// whether asking for values does nothing but answer.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/KeyedHash.h"
#include "core/String.h"

namespace XsltPrivate {

class CKey;

class CKeyPlan {
public:
  CKeyPlan(Core::StringView namespaceUri, Core::StringView localName)
      : m_namespaceUri(namespaceUri), m_localName(localName) {}

  // Every declaration of the name counts: a node's values under it are those
  // of all its declarations together.
  void Add(CKey& declaration);
  // What one declaration can index: nodeTypes (bit 1 << type), the local
  // names its nodes have (empty: any name may do), and whether it is plain.
  void AddFacts(uint32_t nodeTypes, const std::vector<Core::String>& localNames, bool plain);

  const Core::String& GetNamespaceUri() const { return m_namespaceUri; }
  const Core::String& GetLocalName() const { return m_localName; }
  const std::vector<CKey*>& GetDeclarations() const { return m_declarations; }
  uint32_t GetNodeTypes() const { return m_nodeTypes; }
  // Whether an element or attribute of that local name may have values.
  bool MayHaveName(Core::StringView localName) const;
  // Every declaration is plain (CKey::IsPlain): the key may be indexed in
  // one walk with others before it is used.
  bool IsPlain() const { return m_plain; }

private:
  Core::String m_namespaceUri;
  Core::String m_localName;
  std::vector<CKey*> m_declarations;  // the stylesheet outlives the plan
  uint32_t m_nodeTypes = 0;
  // The local names its nodes may have, unless any name may do; looked up
  // by hash once there are many (a match of thousands of alternatives).
  std::vector<Core::String> m_names;
  std::unordered_set<Core::String, Core::CKeyedStringHash, std::equal_to<>> m_nameSet;
  bool m_anyName = false;
  bool m_plain = true;
};

// The key names of all modules, each with its plan, in the order their
// first declarations are met.
class CKeyPlans {
public:
  void Add(CKey& declaration);
  // The plan of the name, made when the name is first met.
  CKeyPlan& AddName(Core::StringView namespaceUri, Core::StringView localName);
  // The name's position among the plans, or -1 for a name never declared.
  int32_t FindPosition(Core::StringView namespaceUri, Core::StringView localName) const;
  // Null for a name never declared.
  const CKeyPlan* Find(Core::StringView namespaceUri, Core::StringView localName) const;
  const std::vector<CKeyPlan>& GetAll() const { return m_plans; }

private:
  std::vector<CKeyPlan> m_plans;
  // The plans of each local name: a stylesheet may declare hundreds.
  std::unordered_map<Core::String, std::vector<size_t>, Core::CKeyedStringHash, std::equal_to<>> m_byName;
};

} // namespace XsltPrivate
