#pragma once
// Shared pieces of the fuzz targets: a check that keeps the input, and a
// parse into a fresh tree.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/String.h"
#include "support/MemoryStream.h"
#include "xml/parser/Sxp.h"
#include "xml/tree/DocumentFactory.h"
#include "xml/tree/Dom.h"
#include "xml/xslt/SpaceHandler.h"

namespace Fuzz {

// A fuzz target found a broken invariant: abort so the fuzzer keeps the input.
#define KELTO_FUZZ_CHECK(condition) \
  do {                              \
    if (!(condition)) abort();      \
  } while (0)

// Keeps a copy of every declaration it hears, as a real client must.
class CDtdCollector : public Sxp::IDtdHandler {
public:
  void AttributeDeclaration(Core::StringView element, Core::StringView attribute, int32_t type, int32_t kind,
                            Core::StringView value) override {
    KELTO_FUZZ_CHECK(type >= Sxp::AttributeTypeCdata && type <= Sxp::AttributeTypeEnumeration);
    KELTO_FUZZ_CHECK(kind >= Sxp::DefaultRequired && kind <= Sxp::DefaultValue);
    Keep(element, attribute, value);
  }
  void UnparsedEntityDeclaration(Core::StringView name, Core::StringView publicId, Core::StringView systemId,
                                 Core::StringView notation) override {
    Keep(name, publicId, systemId);
    Keep(notation, {}, {});
  }
  void NotationDeclaration(Core::StringView name, Core::StringView publicId, Core::StringView systemId) override {
    Keep(name, publicId, systemId);
  }

private:
  void Keep(Core::StringView a, Core::StringView b, Core::StringView c) {
    m_text.append(a).append(b).append(c);
    if (m_text.size() > (1 << 16)) m_text.clear();
  }
  Core::String m_text;
};

// The input of a target that reads a text and a document: the first line is
// the text, the rest the document; with nothing after the first line, the
// target's own document.
struct CTextAndDocument {
  Core::String text;
  const uint8_t* document;
  size_t documentSize;
};

inline CTextAndDocument SplitInput(const uint8_t* data, size_t size, std::string_view ownDocument) {
  size_t lineEnd = 0;
  while (lineEnd < size && data[lineEnd] != '\n') ++lineEnd;
  CTextAndDocument input{Core::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), lineEnd)),
                         reinterpret_cast<const uint8_t*>(ownDocument.data()), ownDocument.size()};
  if (lineEnd + 1 < size) {
    input.document = data + lineEnd + 1;
    input.documentSize = size - lineEnd - 1;
  }
  return input;
}

// Parses the bytes into a new document of the factory. False when the parser
// or the builder raised an error (the half-built tree is then dropped); the
// error's message and place then go to error when it is given.
// The encoding, when not empty, is the one the caller names.
inline bool ParseDocument(BasicXdm::CDocumentFactory& factory, const uint8_t* data, size_t size, int32_t chunk,
                          bool stripSpace, Dom::XNode& document, Core::String* error = nullptr,
                          Core::StringView encoding = {}) {
  document = factory.CreateDocument();
  Core::XInterface<Xslt::CSpaceHandler> space;
  if (stripSpace) {
    space = Core::Make<Xslt::CSpaceHandler>();
    space->AddRule(std::nullopt, std::nullopt, 0, false);
    space->AddRule(Core::StringView(u""), Core::StringView(u"keep"), 0, true);
  }
  Core::XInterface<Sxp::IParser> parser = Core::Make<XmlParserPrivate::CParserFactory>()->CreateParser();
  parser->SetDocumentHandler(factory.CreateDocumentHandler(document, space.Get(), nullptr));
  parser->SetDtdHandler(Core::Make<CDtdCollector>());
  Core::XInterface<XmlParserPrivate::CInputSource> source = Core::Make<XmlParserPrivate::CInputSource>();
  // Reads in pieces of at most chunk bytes, so buffer refills land anywhere
  // in the document.
  source->SetByteStream(
      Core::Make<TestSupport::CMemoryStream>(std::string(reinterpret_cast<const char*>(data), size), chunk));
  source->SetSystemId(u"fuzz.xml");
  source->SetEncoding(Core::String(encoding));
  try {
    parser->ParseInputSource(source.Get());
  } catch (const Sxp::CParseException& e) {
    KELTO_FUZZ_CHECK(!e.GetMessage().empty());
    if (error) {
      *error = e.GetMessage() + u" @" + Core::FromUtf8(std::to_string(e.GetLineNumber())) + u":" +
                Core::FromUtf8(std::to_string(e.GetColumnNumber()));
    }
    document = nullptr;
    return false;
  } catch (const Core::IException& e) {
    KELTO_FUZZ_CHECK(!e.GetMessage().empty());
    if (error) *error = e.GetMessage();
    document = nullptr;
    return false;
  }
  return true;
}

} // namespace Fuzz
