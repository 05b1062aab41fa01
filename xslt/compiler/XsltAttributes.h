#pragma once
// The attributes without namespace that each XSLT element defines: outside
// forwards-compatible mode any other is a static error, so that a mistyped
// attribute is not silently ignored.
#include "core/String.h"

namespace XsltPrivate {

// False only for an element XSLT defines that does not define the
// attribute; an unknown element is left to the element checks.
bool IsXsltAttributeAllowed(Core::StringView elementLocalName, Core::StringView attributeName);

} // namespace XsltPrivate
