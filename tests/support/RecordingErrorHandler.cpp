/*
 * Keeps each XSLT error report together with the stylesheet line and file name where they can be
 * found, and reduces a URI to its last path segment.
 */
#include "support/RecordingErrorHandler.h"

#include "xml/xslt/LocationHandler.h"
#include "xslt/base/XsltException.h"

namespace TestSupport {

void CRecordingErrorHandler::Report(int32_t severity, const Xslt::CXsltException& error,
                                    Xslt::CLocationHandler* locations) {
  CReport report{severity, error.GetCode(), error.GetMessage(), error.GetStylesheetNodeName(),
                 error.GetStylesheetNode(), 0, {}};
  Core::String publicId, systemId;
  int32_t column = 0;
  // A node with documentNumber 0 is not looked up, and file stays empty unless GetLocation
  // succeeds.
  if (locations && report.node.documentNumber != 0 &&
      locations->GetLocation(report.node, publicId, systemId, report.line, column))
    report.file = FileName(systemId);
  reports.push_back(report);
}

std::string FileName(Core::StringView uri) {
  std::string text = Core::ToUtf8(uri);
  size_t slash = text.rfind('/');
  // With no slash the whole text is returned, "a/b/c.xsl" gives "c.xsl", and a trailing slash
  // gives an empty name.
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

} // namespace TestSupport
