#pragma once
// Indexes of one complete document, kept with it and shared by every
// expression that reads it: the children of a parent by name, by the value
// of one attribute, by local name and by string value, for a parent with
// many children that steps and tests start from over and over (title or
// docinfo from a document element with thousands of sections, a table of
// entries looked up from many places: l:locale[@lang = $lang]/l:text[@key =
// $key], *[local-name() = $n], entry = 'x' in a test);
// and the elements of each name, for //name from the root. A parent is
// indexed the second time any step looks it up, so that a parent met once
// costs no more than its walk. Each child sits in at most one list of each
// kind per attribute name, so the memory follows the document's size, not
// the number of expressions. A tree still being built is never indexed.
#include "core/Interface.h"
#include "core/KeyedHash.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xpath/Context.h"
#include "xpath/NodeSet.h"
#include "xpath/NodeTest.h"

namespace XpathPrivate {

// The hash of the keys taken from a document's text (attribute values, local
// names): keyed, so that a document cannot choose values that share a chain.
using CIndexTextHash = Core::CKeyedStringHash;

// The children of parent that pass test and whose attribute of
// attributeTest (a name without prefix) has the value text, as a node set in
// document order; null when parent is not indexed yet and is to be walked.
Core::XInterface<Xpath::CNodeSet> FindChildrenByValue(Xpath::CContext* context, const Dom::CNode* parent,
                                                      const Core::XInterface<Xpath::CNodeTest>& test,
                                                      const Xpath::CNodeTest* attributeTest, Core::StringView text);
// The element children of parent that pass test and whose local name is
// text; null when parent is not indexed yet.
Core::XInterface<Xpath::CNodeSet> FindChildrenByLocalName(Xpath::CContext* context, const Dom::CNode* parent,
                                                          const Core::XInterface<Xpath::CNodeTest>& test,
                                                          Core::StringView text);
// The element children of one parent that pass a name test, by their
// string values.
class CChildStringValues;
// Those of parent's children that pass test, a name without prefix; null
// when parent is not indexed yet, has few children, or their values would
// copy more text than the index may hold: the children are then walked.
const CChildStringValues* FindChildStringValues(const Dom::CNode* parent, const Xpath::CNodeTest* test);
// Whether one of them has the string value text.
bool HasChildOfStringValue(const CChildStringValues& values, Core::StringView text);
// False when parent has too few children to be indexed, or is no parent:
// its children are walked.
bool MayIndexChildren(const Dom::CNode* parent);
// The children of parent that pass test, a name without prefix; null when
// parent has few children or is not indexed yet.
Core::XInterface<Xpath::CNodeSet> FindChildrenByName(const Dom::CNode* parent, const Xpath::CNodeTest* test);
// The elements of document that pass test, a name without prefix, in
// document order; null when document is not a complete document node.
Core::XInterface<Xpath::CNodeSet> FindElementsByName(const Dom::CNode* document, const Xpath::CNodeTest* test);

// The elements of document that pass test, a name without prefix, and
// whose attribute of attributeTest (a name without prefix) has the value
// text, in document order; null when document is not a complete document
// node or the pair of names is looked up for the first time.
Core::XInterface<Xpath::CNodeSet> FindElementsByValue(const Dom::CNode* document, const Xpath::CNodeTest* test,
                                                      const Xpath::CNodeTest* attributeTest, Core::StringView text);

// The number of child and element lists the document of node keeps: what
// its indexes hold, whatever the number of expressions that made them.
size_t IndexedListCount(const Dom::CNode* node);

} // namespace XpathPrivate
