/*
 * Holds a fixed table from each XSLT element's local name to the attributes without namespace that
 * it may carry, and a linear lookup into it.
 */
#include "xslt/stylesheet/XsltAttributes.h"

namespace XsltPrivate {

namespace {

// One row of the table: an element's local name and its allowed attribute names.
struct CElementAttributes {
  Core::StringView element;
  CAttributeNames attributes;
};

// Names compare exactly, so case matters: "NaN" and "per-mille" must be written as shown.
// Stylesheet and transform share one list. A row with an empty list, such as apply-imports, choose
// or comment, allows no attribute at all.
const CElementAttributes kElements[] = {
    {u"stylesheet", {u"id", u"extension-element-prefixes", u"exclude-result-prefixes", u"version"}},
    {u"transform", {u"id", u"extension-element-prefixes", u"exclude-result-prefixes", u"version"}},
    {u"import", {u"href"}},
    {u"include", {u"href"}},
    {u"strip-space", {u"elements"}},
    {u"preserve-space", {u"elements"}},
    {u"output",
     {u"method", u"version", u"encoding", u"omit-xml-declaration", u"standalone", u"doctype-public",
      u"doctype-system", u"cdata-section-elements", u"indent", u"media-type"}},
    {u"key", {u"name", u"match", u"use"}},
    {u"decimal-format",
     {u"name", u"decimal-separator", u"grouping-separator", u"infinity", u"minus-sign", u"NaN", u"percent",
      u"per-mille", u"zero-digit", u"digit", u"pattern-separator"}},
    {u"namespace-alias", {u"stylesheet-prefix", u"result-prefix"}},
    {u"attribute-set", {u"name", u"use-attribute-sets"}},
    {u"variable", {u"name", u"select"}},
    {u"param", {u"name", u"select"}},
    {u"with-param", {u"name", u"select"}},
    {u"template", {u"match", u"name", u"priority", u"mode"}},
    {u"value-of", {u"select", u"disable-output-escaping"}},
    {u"copy-of", {u"select"}},
    {u"number",
     {u"level", u"count", u"from", u"value", u"format", u"lang", u"letter-value", u"grouping-separator",
      u"grouping-size"}},
    {u"apply-templates", {u"select", u"mode"}},
    {u"apply-imports", {}},
    {u"call-template", {u"name"}},
    {u"for-each", {u"select"}},
    {u"sort", {u"select", u"lang", u"data-type", u"order", u"case-order"}},
    {u"if", {u"test"}},
    {u"choose", {}},
    {u"when", {u"test"}},
    {u"otherwise", {}},
    {u"element", {u"name", u"namespace", u"use-attribute-sets"}},
    {u"attribute", {u"name", u"namespace"}},
    {u"text", {u"disable-output-escaping"}},
    {u"processing-instruction", {u"name"}},
    {u"comment", {}},
    {u"copy", {u"use-attribute-sets"}},
    {u"message", {u"terminate"}},
    {u"fallback", {}},
};

} // namespace

// Scans the rows in order and returns the first whose name matches. An empty list differs from
// null. "apply-imports" yields a pointer to an empty list, meaning no attribute is allowed, while
// an undefined name such as "foo" yields null.
const CAttributeNames* FindXsltAttributes(Core::StringView elementLocalName) {
  for (const CElementAttributes& entry : kElements) {
    if (entry.element == elementLocalName) return &entry.attributes;
  }
  return nullptr;
}

} // namespace XsltPrivate
