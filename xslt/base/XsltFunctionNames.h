#pragma once
// The functions XSLT adds to XPath, by local name (none of them has a
// namespace), and which of their calls are fixed. Both are known before any
// run: the compiler asks here, the run's function library answers with them.
#include "core/String.h"
#include "xpath/Function.h"

namespace XsltPrivate {

bool IsXsltFunctionName(Core::StringView localName);

// current(): the current node does not change while an expression is
// evaluated.
Xpath::CFunctionLibrary::EFixedCall XsltFixedCall(Core::StringView namespaceUri, Core::StringView localName);

// generate-id(): its string names one node, so that two of its calls
// compare as their nodes do.
bool XsltNamesNode(Core::StringView namespaceUri, Core::StringView localName);

} // namespace XsltPrivate
