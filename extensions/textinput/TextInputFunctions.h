#pragma once
// The functions of the text-input package. The source id, when given, is
// the last argument; without it the source of a read element without
// source-id is meant.
#include "xslt/base/ExtensionPackage.h"

namespace XsltTextInput {

// field-count([source id]): the number of fields of the source.
KELTO_EXTENSION_FUNCTION(CFieldCountFunction)

// field-name(index [, source id]): the name of a field, counted from 1.
KELTO_EXTENSION_FUNCTION(CFieldNameFunction)

// field-value(index or name [, source id]): a field of the current record;
// a number picks it by position, any other value by name.
KELTO_EXTENSION_FUNCTION(CFieldValueFunction)

} // namespace XsltTextInput
