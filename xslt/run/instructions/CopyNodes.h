#pragma once
// Source nodes copied to the result, as xsl:copy and xsl:copy-of copy them.
#include "xml/tree/Dom.h"

namespace XsltPrivate {

class CContext;

// The start tag of an element with its namespace nodes, as xsl:copy and
// xsl:copy-of write it; false when no element may be written (reported).
bool CopyElementStart(const Dom::CNode* element, CContext& context);
// An attribute, text, comment, processing instruction or namespace node;
// false for the other kinds.
bool CopyLeafNode(const Dom::CNode* node, CContext& context);
void CopyAttributeNode(const Dom::XNode& node, CContext& context);
void CopyTextNode(const Dom::XNode& node, CContext& context);
void CopyCommentNode(const Dom::XNode& node, CContext& context);
void CopyProcessingInstructionNode(const Dom::XNode& node, CContext& context);
void CopyNamespaceNode(const Dom::XNode& node, CContext& context);

} // namespace XsltPrivate
