#pragma once
// The elements of one document by ID, for id() and the ID lookups of the
// run's data set. Built on the first lookup from the ID handler, as a hashed
// table of IDs; when several elements have the same ID, the first in
// document order is the answer.
#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xslt/run/data/IdHandler.h"
#include "xslt/run/data/KeyTable.h"

namespace XsltPrivate {

class CIdIndex : public Core::CInterface {
public:
  CIdIndex(const Dom::XNode& document, Xslt::CIdHandler* ids);
  ~CIdIndex() override;

  // The element, or null when no element of the document has the ID.
  Dom::CNode* Find(Core::StringView id);
  // Every element of the ID, in document order.
  CKeyTable& GetTable();

private:
  void Build();

  Dom::XNode m_document;
  Core::XInterface<Xslt::CIdHandler> m_ids;
  Core::XInterface<CKeyTable> m_table;
};

} // namespace XsltPrivate
