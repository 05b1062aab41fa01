#pragma once
// What a run keeps of the template rules that are one key() call: for each
// group of them (one key, in one mode of one module) and each document, the
// rules each node of the document is found under, made once from the key's
// table for every value the rules name.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "xml/tree/Dom.h"
#include "xslt/plan/TemplateIndex.h"

namespace Xslt {
class CDataSet;
}

namespace XsltPrivate {

class CKeyRuleSets {
public:
  // The entries of the rules the node may match: those whose value the node
  // has under the key; all of them where the data set keeps no table of the
  // node's document; null when none.
  const CTemplateIndex::CList* Find(const CTemplateIndex::CKeyRules& rules, const Dom::CNode* node,
                                    Xslt::CDataSet& dataSet);

private:
  struct CSet {
    Dom::XNode document;  // held, so that no other document takes its place
    std::unordered_map<const Dom::CNode*, CTemplateIndex::CList> byNode;
  };
  CSet& Make(const CTemplateIndex::CKeyRules& rules, const Dom::XNode& document, Xslt::CDataSet& dataSet);

  std::map<std::pair<const void*, const Dom::CNode*>, CSet> m_sets;
  // Each time the sets have doubled, those of documents the data set no
  // longer has go: a run that reads document after document keeps those it
  // still reads.
  size_t m_nextCheck = 16;
  // The last one asked for: dispatch asks of one document at a time.
  const void* m_lastRules = nullptr;
  const Dom::CNode* m_lastDocument = nullptr;
  CSet* m_last = nullptr;
};

} // namespace XsltPrivate
