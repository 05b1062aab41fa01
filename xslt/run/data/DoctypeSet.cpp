/*
 * Records DTD declarations for each parsed document and answers two lookups from them: an
 * element's ID attribute name and an unparsed entity's URI. CDoctypeSet receives the parser's
 * declaration callbacks and passes them to the doctype made current by SetCurrentDocument, so that
 * call must come before the document is parsed. Doctypes are owned by a vector and reached through
 * a map keyed by document pointer, with a one-entry cache in front of it. CPrivateIdHandler gets
 * an element's ID by asking the set for the declared attribute name and then scanning the
 * element's attributes for it.
 */
#include "xslt/run/data/DoctypeSet.h"

#include <cstddef>

namespace XsltPrivate {

// ---- one document's declarations ----------------------------------------------

CDoctype::CDoctype(const Dom::XNode& document) : m_document(document) {}

CDoctype::~CDoctype() = default;

void CDoctype::AddIdAttribute(Core::StringView elementName, Core::StringView attributeName, int32_t type, int32_t,
                              Core::StringView) {
  // Declarations of any other type are dropped, so m_elements holds only ID attributes;
  // defaultKind and the default value are ignored.
  if (type != Sxp::AttributeTypeId) return;
  m_elements.push_back(CElementDecl{Core::String(elementName), Core::String(attributeName)});
}

void CDoctype::AddUnparsedEntity(Core::StringView name, Core::StringView, Core::StringView systemId,
                                 Core::StringView) {
  m_entities.push_back(CEntityDecl{Core::String(name), Core::String(systemId)});
}

bool CDoctype::FindIdAttribute(Core::StringView elementName, Core::String& attributeName) const {
  for (const CElementDecl& decl : m_elements) {
    // A declaration with an empty attribute name is skipped rather than reported as an ID
    // attribute.
    if (decl.elementName == elementName && !decl.attributeName.empty()) {
      attributeName = decl.attributeName;
      return true;
    }
  }
  return false;
}

bool CDoctype::FindUnparsedEntity(Core::StringView name, Core::String& uri) const {
  for (const CEntityDecl& decl : m_entities) {
    if (decl.entityName == name) {
      // This is the system identifier stored by AddUnparsedEntity; the public identifier and
      // notation were never kept.
      uri = decl.uri;
      return true;
    }
  }
  return false;
}

// ---- the run's doctypes -----------------------------------------------------------

CDoctypeSet::CDoctypeSet() = default;

CDoctypeSet::~CDoctypeSet() = default;

void CDoctypeSet::AttributeDeclaration(Core::StringView elementName, Core::StringView attributeName, int32_t type,
                                       int32_t defaultKind, Core::StringView defaultValue) {
  // With no current doctype, for example after the current document was removed, declarations are
  // silently lost.
  if (m_current) m_current->AddIdAttribute(elementName, attributeName, type, defaultKind, defaultValue);
}

void CDoctypeSet::UnparsedEntityDeclaration(Core::StringView name, Core::StringView publicId,
                                            Core::StringView systemId, Core::StringView notationName) {
  if (m_current) m_current->AddUnparsedEntity(name, publicId, systemId, notationName);
}

CDoctype* CDoctypeSet::Find(const Dom::CNode* document) {
  // A null document never takes the cache, because a null m_lastDocument means the cache is empty;
  // it goes to the map instead.
  if (document && document == m_lastDocument) return m_lastDoctype;
  auto found = m_byDocument.find(document);
  // A miss leaves the cache alone, so the last hit stays cached.
  if (found == m_byDocument.end()) return nullptr;
  m_lastDocument = document;
  m_lastDoctype = found->second;
  return found->second;
}

void CDoctypeSet::SetCurrentDocument(const Dom::XNode& document) {
  // Registering a document again reuses its doctype, so declarations from a second parse are
  // appended after those of the first.
  CDoctype* doctype = Find(document.Get());
  if (!doctype) {
    // The vector owns the doctype, while the map and the cache hold raw pointers into it; all
    // three must be cleared together when it goes.
    m_doctypes.emplace_back(new CDoctype(document));
    doctype = m_doctypes.back().Get();
    m_byDocument[document.Get()] = doctype;
    m_lastDocument = document.Get();
    m_lastDoctype = doctype;
  }
  m_current = doctype;
}

void CDoctypeSet::RemoveDocument(const Dom::CNode* document) {
  // An unregistered document returns here, leaving the vector and the pointers untouched.
  if (!m_byDocument.erase(document)) return;
  // Documents go newest first, so the search from the end is short.
  for (size_t i = m_doctypes.size(); i-- > 0;) {
    if (m_doctypes[i]->GetDocument().Get() != document) continue;
    // Clearing m_current stops later declarations from reaching a doctype that is no longer in the
    // set.
    if (m_current == m_doctypes[i].Get()) m_current = nullptr;
    if (m_lastDocument == document) {
      m_lastDocument = nullptr;
      m_lastDoctype = nullptr;
    }
    // Erasing drops the set's reference to the doctype and, through its XNode, the doctype's hold
    // on the document.
    m_doctypes.erase(m_doctypes.begin() + std::ptrdiff_t(i));
    return;
  }
}

bool CDoctypeSet::FindIdAttribute(const Dom::CNode* document, Core::StringView elementName,
                                  Core::String& attributeName) {
  CDoctype* doctype = Find(document);
  // With no doctype this returns false and leaves attributeName unchanged.
  return doctype && doctype->FindIdAttribute(elementName, attributeName);
}

bool CDoctypeSet::FindUnparsedEntity(const Dom::CNode* document, Core::StringView name, Core::String& uri) {
  CDoctype* doctype = Find(document);
  return doctype && doctype->FindUnparsedEntity(name, uri);
}

// ---- IDs ----------------------------------------------------------------------------

CPrivateIdHandler::CPrivateIdHandler(CDoctypeSet* doctypes) : m_doctypes(doctypes) {}

CPrivateIdHandler::~CPrivateIdHandler() = default;

bool CPrivateIdHandler::GetId(const Dom::CNode* node, Core::String& id) {
  if (!node || node->GetNodeType() != Dom::ELEMENT_NODE) return false;
  Core::String attributeName;
  // Names compare as written, so a prefixed element name matches only a declaration that uses the
  // same prefix.
  if (!m_doctypes->FindIdAttribute(node->kind->ownerDocument, node->NodeNameView(), attributeName)) return false;
  // The first attribute with the declared name supplies the ID. For example, with ATTLIST item key
  // ID, the element <item key="a7"> gives "a7"; an item without key returns false.
  for (int32_t i = 0; i < node->AttributeCount(); ++i) {
    const Dom::CNode* attribute = node->AttributeAt(i);
    if (attribute->NodeNameView() == attributeName) {
      id.assign(attribute->ValueView());
      return true;
    }
  }
  return false;
}

} // namespace XsltPrivate

