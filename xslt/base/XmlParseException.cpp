/*
 * Formats a parse failure as the message, then the line when it is above 0, then the system id in
 * parentheses; the public id and the column reach only the getters.
 */
#include "xslt/base/XmlParseException.h"

#include <string>

namespace XsltPrivate {

CXmlParseException::CXmlParseException(Core::String message, Core::String publicId, Core::String systemId,
                                       int32_t line, int32_t column)
    : m_message(std::move(message)), m_publicId(std::move(publicId)), m_systemId(std::move(systemId)),
      m_line(line), m_column(column) {}

Core::String CXmlParseException::GetMessage() const {
  Core::String text = m_message;
  if (m_line > 0) {
    text += u", line ";
    // to_string gives ASCII digits, so each one widened to a single UTF-16 unit is that same
    // digit.
    for (char c : std::to_string(m_line)) text += char16_t(c);
  }
  if (!m_systemId.empty()) {
    text += u" (";
    text += m_systemId;
    text += u')';
  }
  return text;
}

} // namespace XsltPrivate
