/*
 * Checks that a doctype set, used as the DTD handler while each document is parsed, keeps each
 * document's ID attribute declarations and unparsed entities apart. It also checks that an ID
 * handler and an ID index built on that set answer from those declarations. The fixture's Load
 * registers a fresh document with the set before parsing, so every declaration seen during the
 * parse attaches to that document. Ids reads back the IDs of the document element's children. The
 * tests cover first-declaration-wins, documents kept apart, release on removal, duplicate IDs
 * resolved in document order, and declarations dropped when no document has been set.
 */
#include <gtest/gtest.h>

#include "tests/xslt/support/ProcessorTestSupport.h"
#include "xslt/run/data/DoctypeSet.h"
#include "xslt/base/DocumentFactory.h"
#include "xslt/run/data/IdIndex.h"
#include "xslt/base/InputHandler.h"
#include "xslt/processor/BasicXsltImplementation.h"

namespace {

// The item type declares code and then alt as ID, so only code counts. The other type has only an
// IDREF, and p:part is declared under its prefixed name. The logo entity is declared twice with
// different system IDs.
constexpr char kSource[] =
    "<!DOCTYPE doc [\n"
    "<!ATTLIST item code ID #IMPLIED name CDATA #IMPLIED>\n"
    "<!ATTLIST item alt ID #IMPLIED>\n"
    "<!ATTLIST p:part key ID #IMPLIED>\n"
    "<!ATTLIST other ref IDREF #IMPLIED>\n"
    "<!NOTATION gif SYSTEM 'image/gif'>\n"
    "<!ENTITY logo SYSTEM 'logo.gif' NDATA gif>\n"
    "<!ENTITY logo SYSTEM 'second.gif' NDATA gif>\n"
    "]>\n"
    "<doc xmlns:p='urn:p'>"
    "<item code='a' alt='b'/><item alt='c'/><item code='x'/><other ref='a' code='o'/><p:part key='k'/>"
    "</doc>";

// The run's way: each document registered with the doctype set just before
// it is parsed, the doctype set being the DTD handler.
class Doctypes : public testing::Test {
protected:
  // Gives a new document filled by parsing text written to the temporary folder, with its DTD
  // declarations recorded in doctypes under that document.
  Dom::XNode Load(const std::string& name, const std::string& text) {
    Core::String url = folder.Write(name, text);
    Dom::XNode document = implementation->GetDocumentFactory()->CreateDocument();
    // This must come before Parse: the set files each declaration it receives under the current
    // document, so setting it later would lose this document's DTD.
    doctypes->SetCurrentDocument(document);
    Core::XInterface<Xslt::CBasicInputHandler> input(new Xslt::CBasicInputHandler(implementation.Get()));
    input->SetUri(url);
    input->SetDocumentHandler(
        implementation->GetDocumentHandlerFactory()->CreateDocumentHandler(document, nullptr, nullptr).Get());
    // The same set gets the DTD callbacks and answers the ID and entity queries below, so both go
    // through one object.
    input->SetDtdHandler(doctypes.Get());
    input->Parse();
    return document;
  }

  // The IDs of the elements of the document in document order, "-" for none.
  std::string Ids(const Dom::XNode& document) {
    std::string out;
    // Only the children of the document element are visited, not deeper descendants. For kSource
    // that is five elements, giving five entries.
    for (Dom::CNode* node = document->FirstChild()->FirstChild(); node; node = node->NextSibling()) {
      // The preset value never shows: a false answer prints "-" whatever id holds.
      Core::String id = u"stale";
      out += ids->GetId(node, id) ? Core::ToUtf8(id) : "-";
      out += ' ';
    }
    return out;
  }

  ProcessorTest::CTempFolder folder;
  Core::XInterface<Xslt::CBasicXsltImplementation> implementation{new Xslt::CBasicXsltImplementation()};
  Core::XInterface<XsltPrivate::CDoctypeSet> doctypes{new XsltPrivate::CDoctypeSet()};
  // The ID handler reads its declarations from the same doctype set, so IDs depend on which
  // documents the set still holds.
  Core::XInterface<Xslt::CIdHandler> ids{new XsltPrivate::CPrivateIdHandler(doctypes.Get())};
};

TEST_F(Doctypes, IdsComeFromTheFirstIdDeclarationOfTheElementType) {
  Dom::XNode document = Load("in.xml", kSource);
  // item: code is the first ID declared, alt is never used; other has an
  // IDREF only; p:part matches by its qualified name.
  EXPECT_EQ(Ids(document), "a - x - k ");
  Core::String id;
  // The document node itself has no ID.
  EXPECT_FALSE(ids->GetId(document.Get(), id));
  // The code attribute is the declared ID, but only its element reports an ID, not the attribute
  // node.
  EXPECT_FALSE(ids->GetId(document->FirstChild()->FirstChild()->AttributeAt(0), id));
}

TEST_F(Doctypes, UnparsedEntitiesFirstDeclarationWins) {
  Dom::XNode document = Load("in.xml", kSource);
  Core::String uri;
  ASSERT_TRUE(doctypes->FindUnparsedEntity(document.Get(), u"logo", uri));
  EXPECT_EQ(uri, u"logo.gif");
  // Entity names are compared with their case, and a notation name such as gif is not an entity.
  EXPECT_FALSE(doctypes->FindUnparsedEntity(document.Get(), u"Logo", uri));
  EXPECT_FALSE(doctypes->FindUnparsedEntity(document.Get(), u"gif", uri));
}

TEST_F(Doctypes, EachDocumentHasItsOwnDeclarations) {
  Dom::XNode source = Load("in.xml", kSource);
  // This second document has no DTD, so nothing is declared for it even though it reuses the name
  // item and the attribute code.
  Dom::XNode loaded = Load("other.xml", "<doc><item code='a'/></doc>");
  EXPECT_EQ(Ids(loaded), "- ");
  Core::String uri;
  EXPECT_FALSE(doctypes->FindUnparsedEntity(loaded.Get(), u"logo", uri));
  EXPECT_EQ(Ids(source), "a - x - k ");  // the source's still answer after the other was added

  // A document removed from the set has no declarations and is released by it.
  int32_t uses = static_cast<Dom::CCountedNode*>(source.Get())->useCount;
  // Removing the document drops the set's one reference to it and all of its declarations.
  doctypes->RemoveDocument(source.Get());
  EXPECT_EQ(static_cast<Dom::CCountedNode*>(source.Get())->useCount, uses - 1);
  EXPECT_EQ(Ids(source), "- - - - - ");
  EXPECT_FALSE(doctypes->FindUnparsedEntity(source.Get(), u"logo", uri));
  EXPECT_EQ(Ids(loaded), "- ");
}

TEST_F(Doctypes, DuplicateIdsGiveTheFirstElementInDocumentOrder) {
  // Many duplicates, in an order that sorting or hashing by ID alone would mix up.
  std::string text = "<!DOCTYPE doc [<!ATTLIST e id ID #IMPLIED n CDATA #IMPLIED>]><doc>";
  for (int i = 0; i < 400; ++i) {
    // Since 37 and 50 share no factor, the first 50 outer elements already use each of k0..k49, so
    // every ID repeats eight times among the 400. For example, i = 0 gives an outer k0 and an
    // inner k0, and i = 1 gives an outer k37 with no inner element.
    text += "<e id='k" + std::to_string((i * 37) % 50) + "' n='" + std::to_string(i) + "'>";
    if (i % 3 == 0) text += "<e id='k" + std::to_string(i % 50) + "' n='" + std::to_string(i) + "-inner'/>";
    text += "</e>";
  }
  text += "</doc>";
  Dom::XNode document = Load("dup.xml", text);
  Core::XInterface<XsltPrivate::CIdIndex> index(new XsltPrivate::CIdIndex(document, ids.Get()));
  for (int k = 0; k < 50; ++k) {
    Core::String id = u"k" + Core::FromUtf8(std::to_string(k));
    // The first in document order, by a plain walk.
    Dom::CNode* expected = nullptr;
    // Each outer element is checked before its one possible inner child, which is document order
    // for this two-level tree.
    for (Dom::CNode* node = document->FirstChild()->FirstChild(); node && !expected; node = node->NextSibling()) {
      Core::String value;
      if (ids->GetId(node, value) && value == id) expected = node;
      for (Dom::CNode* child = node->FirstChild(); child && !expected; child = child->NextSibling()) {
        if (ids->GetId(child, value) && value == id) expected = child;
      }
    }
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(index->Find(id), expected) << Core::ToUtf8(id);
  }
  // The modulo gives only 0..49, so k50 is never produced; "k" and the empty string match no value
  // either.
  EXPECT_EQ(index->Find(u"k50"), nullptr);
  EXPECT_EQ(index->Find(u"k"), nullptr);
  EXPECT_EQ(index->Find(u""), nullptr);
}

TEST_F(Doctypes, DocumentWithoutIdDeclarationsHasNoIds) {
  // Without an ATTLIST, an attribute named id is not an ID.
  Dom::XNode document = Load("plain.xml", "<doc><e id='a'/></doc>");
  Core::XInterface<XsltPrivate::CIdIndex> index(new XsltPrivate::CIdIndex(document, ids.Get()));
  EXPECT_EQ(index->Find(u"a"), nullptr);
}

TEST(DoctypeSet, DeclarationsBeforeAnyDocumentAreIgnored) {
  Core::XInterface<XsltPrivate::CDoctypeSet> doctypes(new XsltPrivate::CDoctypeSet());
  // No document has been set yet, so this declaration has nowhere to go and is dropped.
  doctypes->AttributeDeclaration(u"e", u"id", Sxp::AttributeTypeId, Sxp::DefaultImplied, u"");
  Core::String name;
  EXPECT_FALSE(doctypes->FindIdAttribute(nullptr, u"e", name));
}

} // namespace
