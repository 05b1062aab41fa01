#pragma once
// An XSLT error handler that keeps every report instead of printing it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xslt/base/ErrorHandler.h"

namespace TestSupport {

struct CReport {
  int32_t severity;
  int32_t code;
  Core::String message;
  Core::String nodeName;
  Dom::CNodeIdentity node;
  int32_t line;      // 0 when the location is not known
  std::string file;  // the file name of the node's entity
};

class CRecordingErrorHandler : public Xslt::CErrorHandler {
public:
  void Report(int32_t severity, const Xslt::CXsltException& error, Xslt::CLocationHandler* locations) override;
  std::vector<CReport> reports;
};

// The last part of a URI's path.
std::string FileName(Core::StringView uri);

} // namespace TestSupport
