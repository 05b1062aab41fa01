#include "xslt/base/InputHandler.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "core/FileStream.h"
#include "core/Uri.h"

#include "xml/tree/DocumentFactory.h"
#include "xslt/base/DocumentFactory.h"
#include "xslt/base/XmlParseException.h"
#include "xslt/base/ErrorHandler.h"
#include "xslt/base/XsltException.h"
#include "xslt/base/XsltImplementation.h"

namespace Xslt {

namespace {

// Hands the parser's warnings (text of the document left out) to the run's
// error handler as recoverable errors, in the layout of a parse error.
class CParseWarningReporter : public Sxp::IErrorHandler {
public:
  explicit CParseWarningReporter(CErrorHandler* errorHandler) : m_errorHandler(errorHandler) {}

  void Error(const Sxp::CParseException&) override {}
  void Warning(const Sxp::CParseException& warning) override {
    XsltPrivate::CXmlParseException located(warning.GetMessage(), warning.GetPublicId(), warning.GetSystemId(),
                                            warning.GetLineNumber(), warning.GetColumnNumber());
    m_errorHandler->Report(CErrorHandler::Recoverable, CXsltException(CXsltException::MessageText, located.GetMessage()),
                           nullptr);
  }

private:
  Core::XInterface<CErrorHandler> m_errorHandler;
};

// What tells a file read again from the one read first. A pipe or a device
// reads differently (or waits) a second time: none is read again. The
// change time is kept besides the modification time, which a copy that
// restores times sets back; no user can set the change time.
struct CFileMark {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  struct timespec modified {};
  struct timespec changed {};

  bool Take(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return false;
    device = st.st_dev;
    inode = st.st_ino;
    size = st.st_size;
    modified = st.st_mtim;
    changed = st.st_ctim;
    return true;
  }
  bool Take(Core::StringView uri) {
    Core::String fileName;
    std::string name;
    struct stat st;
    return Uri::UrlToFileName(uri, fileName) && Core::StringToUtf8(fileName, name) && ::stat(name.c_str(), &st) == 0 &&
           Take(st);
  }
  bool operator==(const CFileMark& other) const {
    auto same = [](const struct timespec& a, const struct timespec& b) {
      return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return device == other.device && inode == other.inode && size == other.size && same(modified, other.modified) &&
           same(changed, other.changed);
  }
};

// The file opened once: the descriptor checked is the one parsed from.
class CMarkedFile : public Core::CFileStream {
public:
  bool Open(Core::StringView uri) {
    Core::String fileName;
    return Uri::UrlToFileName(uri, fileName) && Core::CFileStream::Open(fileName, Core::FileModeInput);
  }
  bool Matches(const CFileMark& mark) const {
    struct stat st;
    CFileMark now;
    return ::fstat(Descriptor(), &st) == 0 && now.Take(st) && now == mark;
  }
  // The mark of the file as it was opened; false for what is no regular file.
  bool TakeMark(CFileMark& mark) const { return mark.Take(OpenedStatus()); }
};

// Parses the bytes into a tree of their own that tells the handler of every
// node, by the same rules as the first read.
void ParseForLocations(CXsltImplementation* implementation, Core::StringView uri, CSpaceHandler* spaceHandler,
                       CLocationHandler* handler, Core::IStream* bytes) {
  Core::XInterface<XmlParserPrivate::CInputSource> source = Core::Make<XmlParserPrivate::CInputSource>();
  source->SetSystemId(Core::String(uri));
  source->SetByteStream(Core::XInterface<Core::IStream>(bytes));
  Core::XInterface<BasicXdm::CDocumentFactory> documents(
      new BasicXdm::CDocumentFactory(implementation->GetDocumentFactory()->GetFactoryId()));
  Dom::XNode document = documents->CreateDocument();
  Core::XInterface<Sxp::IDocumentHandler> builder = documents->CreatePlacingHandler(document, spaceHandler, handler);
  Core::XInterface<Sxp::IParser> parser = implementation->GetParserFactory()->CreateParser();
  parser->SetDocumentHandler(builder);
  parser->ParseInputSource(source.Get());
}

class CUriRereader : public CDocumentRereader {
public:
  CUriRereader(CXsltImplementation* implementation, Core::StringView uri, CSpaceHandler* spaceHandler,
               const CFileMark& mark)
      : m_implementation(implementation), m_uri(uri), m_spaceHandler(spaceHandler), m_mark(mark) {}

  void Reread(CLocationHandler* handler) override {
    // Asked by name first: what is no longer a regular file (a pipe would
    // wait for a writer) is not opened at all.
    CFileMark named;
    Core::XInterface<CMarkedFile> file = Core::Make<CMarkedFile>();
    if (!named.Take(m_uri) || !(named == m_mark) || !file->Open(m_uri) || !file->Matches(m_mark))
      throw CXsltException(CXsltException::DocumentRetrievalError, m_uri);
    ParseForLocations(m_implementation.Get(), m_uri, m_spaceHandler.Get(), handler, file.Get());
    // A write while it was read changes the change time.
    if (!file->Matches(m_mark)) throw CXsltException(CXsltException::DocumentRetrievalError, m_uri);
  }

private:
  Core::XInterface<CXsltImplementation> m_implementation;
  Core::String m_uri;
  Core::XInterface<CSpaceHandler> m_spaceHandler;
  CFileMark m_mark;
};

// Reads kept bytes.
class CTextStream : public Core::IStream {
public:
  explicit CTextStream(CDocumentText* text) : m_text(text) {}

  int32_t Read(uint8_t* buffer, int32_t count) override {
    const std::string& bytes = m_text->GetBytes();
    size_t n = std::min(bytes.size() - m_position, size_t(std::max(count, 0)));
    std::memcpy(buffer, bytes.data() + m_position, n);
    m_position += n;
    return int32_t(n);
  }
  int32_t Write(const uint8_t*, int32_t) override { return 0; }
  int32_t Seek(int32_t, int32_t) override { return -1; }
  int32_t Tell() override { return m_position <= INT32_MAX ? int32_t(m_position) : -1; }

private:
  Core::XInterface<CDocumentText> m_text;
  size_t m_position = 0;
};

// Passes a stream's bytes on and keeps a copy of them, in no more memory
// than they take.
class CKeepingStream : public Core::IStream {
public:
  // The hint is the size the file had when opened; it may have grown or
  // shrunk since, and is taken only within reason.
  CKeepingStream(Core::IStream* stream, size_t sizeHint) : m_stream(stream) {
    m_kept.reserve(std::min(sizeHint, kMaxSizeHint));
  }

  int32_t Read(uint8_t* buffer, int32_t count) override {
    int32_t n = m_stream->Read(buffer, count);
    if (n > 0) m_kept.append(reinterpret_cast<const char*>(buffer), size_t(n));
    return n;
  }
  int32_t Write(const uint8_t*, int32_t) override { return 0; }
  int32_t Seek(int32_t, int32_t) override { return -1; }
  int32_t Tell() override { return m_stream->Tell(); }
  std::string Take() {
    m_kept.shrink_to_fit();
    return std::move(m_kept);
  }

private:
  static constexpr size_t kMaxSizeHint = size_t(1) << 26;
  Core::XInterface<Core::IStream> m_stream;
  std::string m_kept;
};

class CTextRereader : public CDocumentRereader {
public:
  CTextRereader(CXsltImplementation* implementation, Core::StringView uri, CSpaceHandler* spaceHandler,
                CDocumentText* text)
      : m_implementation(implementation), m_uri(uri), m_spaceHandler(spaceHandler), m_text(text) {}

  void Reread(CLocationHandler* handler) override {
    Core::XInterface<CTextStream> bytes(new CTextStream(m_text.Get()));
    ParseForLocations(m_implementation.Get(), m_uri, m_spaceHandler.Get(), handler, bytes.Get());
  }

private:
  Core::XInterface<CXsltImplementation> m_implementation;
  Core::String m_uri;
  Core::XInterface<CSpaceHandler> m_spaceHandler;
  Core::XInterface<CDocumentText> m_text;
};

} // namespace

CBasicInputHandler::CBasicInputHandler(CXsltImplementation* implementation) : m_implementation(implementation) {}

CBasicInputHandler::~CBasicInputHandler() = default;

void CBasicInputHandler::Parse() {
  Core::XInterface<Sxp::IParser> parser = m_implementation->GetParserFactory()->CreateParser();
  parser->SetDocumentHandler(m_documentHandler);
  parser->SetDtdHandler(m_dtdHandler);
  if (CErrorHandler* errors = m_implementation->GetErrorHandler())
    parser->SetErrorHandler(Core::XInterface<Sxp::IErrorHandler>(new CParseWarningReporter(errors)));
  try {
    // What is parsed when the parser does not open the URI itself: the kept
    // bytes, or the file marked for a second read, opened once with its
    // status taken with the open. What cannot be opened here fails in the
    // parser as before.
    Core::XInterface<Core::IStream> bytes;
    size_t size = 0;  // of a regular file, as it was opened
    if (m_text) {
      bytes = new CTextStream(m_text.Get());
      if (m_rereadLocations)
        m_rereadLocations->SetRereader(
            new CTextRereader(m_implementation.Get(), m_uri, m_rereadSpaceHandler.Get(), m_text.Get()));
    } else if (m_rereadLocations || m_keepText) {
      Core::XInterface<CMarkedFile> file = Core::Make<CMarkedFile>();
      CFileMark mark;
      if (file->Open(m_uri)) {
        bytes = file.Get();
        if (file->TakeMark(mark)) {
          size = size_t(mark.size);
          if (m_rereadLocations)
            m_rereadLocations->SetRereader(
                new CUriRereader(m_implementation.Get(), m_uri, m_rereadSpaceHandler.Get(), mark));
        }
      }
    }
    Core::XInterface<CKeepingStream> keeping;
    if (bytes && m_keepText) {
      keeping = new CKeepingStream(bytes.Get(), size);
      bytes = keeping.Get();
    }
    if (bytes) {
      Core::XInterface<XmlParserPrivate::CInputSource> source = Core::Make<XmlParserPrivate::CInputSource>();
      source->SetSystemId(m_uri);
      source->SetByteStream(bytes);
      bytes = nullptr;
      parser->ParseInputSource(source.Get());
    } else {
      parser->Parse(m_uri);
    }
    if (keeping) m_keptText = new CDocumentText(keeping->Take());
  } catch (const Sxp::CParseException& error) {
    throw XsltPrivate::CXmlParseException(error.GetMessage(), error.GetPublicId(), error.GetSystemId(),
                                          error.GetLineNumber(), error.GetColumnNumber());
  }
}

} // namespace Xslt
