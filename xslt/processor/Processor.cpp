/*
 * Runs one transformation from the settings gathered by the setters. Process picks each part's
 * form in a fixed order and loads the stylesheet through a loader the processor keeps. It then
 * passes the source, output and parameters to the compiled stylesheet's Run. When the result goes
 * to a file, the output handler writes into a result file object, and Run is handed a callback
 * that creates that file. The object is abandoned if Run throws and committed after Run returns.
 */
#include "xslt/processor/Processor.h"

#include <functional>

#include "core/ResultFile.h"
#include "core/Uri.h"
#include "xml/writer/OutputHandler.h"
#include "xslt/processor/DomInputHandler.h"
#include "xslt/base/InputHandler.h"
#include "xslt/processor/BasicOutputHandler.h"
#include "xslt/processor/TreeOutputHandler.h"
#include "xslt/processor/CompiledStylesheet.h"
#include "xslt/processor/StylesheetLoader.h"
#include "xslt/base/XsltException.h"
#include "xslt/base/XsltImplementation.h"

namespace Xslt {

CProcessor::CProcessor(CXsltImplementation* implementation) : m_implementation(implementation) {}

CProcessor::~CProcessor() = default;

// An item whose qualified name is not empty is keyed by that name; an item with an empty one is
// keyed by namespace URI and local name instead.
void CProcessor::SetParameters(const CExternalParamList& parameters) {
  m_parameters.Clear();
  for (int32_t i = 0, n = parameters.GetCount(); i < n; ++i) {
    Core::String qualifiedName, namespaceUri, localName;
    Xpath::CValue* value = nullptr;
    parameters.GetItem(i, qualifiedName, namespaceUri, localName, value);
    if (!qualifiedName.empty()) m_parameters.Add(qualifiedName, value);
    else m_parameters.Add(namespaceUri, localName, value);
  }
}

void CProcessor::SetSourceInputHandler(CInputHandler* handler) { m_sourceInputHandler = handler; }
void CProcessor::SetStylesheetInputHandler(CInputHandler* handler) { m_stylesheetInputHandler = handler; }
void CProcessor::SetCompiledStylesheet(XsltPrivate::CCompiledStylesheet* stylesheet) {
  m_compiledStylesheet = stylesheet;
}
void CProcessor::SetResultOutputHandler(COutputHandler* handler) { m_resultOutputHandler = handler; }

void CProcessor::Process() {
  // A result file watches from the start which files the run reads: a
  // failed run must leave them whole.
  Core::XInterface<Core::CResultFile> resultFile;
  // Only a result written to the file named by the output URI needs one; with a result handler or
  // a result node it stays null.
  if (!m_resultOutputHandler && !m_resultNode) resultFile = new Core::CResultFile();

  // The source: nothing is read yet.
  Core::XInterface<CInputHandler> input;
  Dom::XNode sourceNode;
  // A handler wins over a node, and a node over the URI. A node run directly leaves input null and
  // reaches Run as sourceNode.
  if (m_sourceInputHandler) {
    input = m_sourceInputHandler;
  } else if (m_sourceNode && m_useSourceNodeDirectly) {
    sourceNode = m_sourceNode;
  } else if (m_sourceNode) {
    Core::XInterface<XsltPrivate::CDomInputHandler> replay(new XsltPrivate::CDomInputHandler());
    replay->SetUri(m_sourceUri);
    replay->SetNode(m_sourceNode);
    input = replay.Get();
  } else {
    Core::XInterface<CBasicInputHandler> basic(new CBasicInputHandler(m_implementation.Get()));
    basic->SetUri(m_sourceUri);
    input = basic.Get();
  }

  // The stylesheet, read and compiled now.
  Core::XInterface<XsltPrivate::CCompiledStylesheet> stylesheet = m_compiledStylesheet;
  if (!stylesheet) {
    // The loader is made once and kept, so later runs of this processor reuse it.
    if (!m_loader) m_loader = new XsltPrivate::CStylesheetLoader(m_implementation.Get());
    if (m_stylesheetInputHandler) stylesheet = m_loader->LoadFromHandler(m_stylesheetUri, m_stylesheetInputHandler.Get());
    else if (m_stylesheetNode) stylesheet = m_loader->LoadFromNode(m_stylesheetUri, m_stylesheetNode);
    else stylesheet = m_loader->LoadFromUri(m_stylesheetUri);
  }

  // The result. A result file is created only once the source document is
  // read, so that a source that cannot be read leaves none.
  Core::XInterface<COutputHandler> output;
  std::function<void()> openResult;
  if (m_resultOutputHandler) {
    output = m_resultOutputHandler;
  } else if (m_resultNode) {
    Core::XInterface<XsltPrivate::CXdmOutputHandler> tree(new XsltPrivate::CXdmOutputHandler());
    tree->SetNode(m_resultNode);
    output = tree.Get();
  } else {
    Core::String fileName;
    // An output URI that does not map to a file name fails here, after the stylesheet is compiled
    // but before any output handler exists.
    if (!Uri::UrlToFileName(m_outputUri, fileName))
      throw CXsltException(CXsltException::CannotCreateResultStream, m_outputUri, Core::String());
    output = m_implementation->GetOutputHandlerFactory()->CreateOutputHandler();
    output->SetOutputStream(resultFile.Get());
    output->SetEncodingHandler(m_implementation->GetEncodingHandler());
    // The callback holds a plain pointer; resultFile keeps the object alive while Run executes.
    openResult = [file = resultFile.Get(), fileName, uri = m_outputUri]() {
      if (!file->Create(fileName))
        throw CXsltException(CXsltException::CannotCreateResultStream, uri, Core::String());
    };
  }

  try {
    // Exactly one of input and sourceNode is set, and openResult stays empty unless the result is
    // a file.
    stylesheet->Run(m_sourceUri, input.Get(), sourceNode, output.Get(), &m_parameters, openResult);
  } catch (...) {
    if (resultFile) resultFile->Abandon();
    throw;
  }
  // The result replaces the file of its name only now: the run may have
  // read that file up to its end.
  if (resultFile && resultFile->IsCreated() && !resultFile->Commit())
    throw CXsltException(CXsltException::CannotCreateResultStream, m_outputUri, Core::String());
}

} // namespace Xslt
