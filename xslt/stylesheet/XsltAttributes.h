#pragma once
// The attributes without namespace that each XSLT element defines: outside
// forwards-compatible mode any other is a static error, so that a mistyped
// attribute is not silently ignored.
#include <initializer_list>

#include "core/String.h"

namespace XsltPrivate {

using CAttributeNames = std::initializer_list<Core::StringView>;

// Null for an element XSLT does not define (left to the element checks).
const CAttributeNames* FindXsltAttributes(Core::StringView elementLocalName);

} // namespace XsltPrivate
