#pragma once
// The location handler of stylesheets and runs: one record per node reported
// while its document was parsed, and ranges of consecutive nodes read from
// one entity for base URIs. What it does not know, its parent answers (a
// run's handler has the stylesheet's as parent).
//
// A document that can be read again (given a rereader before its parse) is
// not recorded node by node: locations are asked for only by error reports,
// so the first question about one of its nodes parses it again and records
// all of its nodes then.
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "core/KeyedHash.h"
#include "xml/xslt/LocationHandler.h"

namespace XsltPrivate {

class CBasicLocationHandler : public Xslt::CLocationHandler {
public:
  CBasicLocationHandler();
  ~CBasicLocationHandler() override;

  void SetParent(const Core::XInterface<Xslt::CLocationHandler>& parent) override;
  // Called for every node a parse makes: recorded without another virtual
  // call, so RecordLocation is final.
  void NodeCreated(const Dom::CNode* node) final;
  void SetRereader(Xslt::CDocumentRereader* rereader) override;
  bool DocumentStarted(const Dom::CNode* document) override;
  void DocumentEnded(Dom::CNodeIdentity last) override;
  // A node with neither a public nor a system id is not recorded.
  void RecordLocation(Dom::CNodeIdentity position, Core::StringView publicId, Core::StringView systemId,
                      int32_t line, int32_t column) final;
  // The first record of the position, else the parent's answer.
  bool GetLocation(Dom::CNodeIdentity position, Core::String& publicId, Core::String& systemId, int32_t& line,
                   int32_t& column) override;
  // The system id of the first range holding the position, else the parent's answer.
  bool GetBaseUri(Dom::CNodeIdentity position, Core::String& uri) override;
  // Drops the node records of the document (and the means to make them);
  // its base URI ranges stay.
  void ForgetDocument(Dom::CNodeIdentity position) override;

private:
  // A run may keep thousands of documents, every node of each recorded: what
  // the nodes of one entity share is kept once, in their run.
  struct CNodeItem {
    uint32_t nodeIndex;
    uint32_t line;
    uint32_t column;
  };
  struct CBaseUriItem {
    Dom::CNodeIdentity first;
    Dom::CNodeIdentity last;
    int32_t systemId;  // index into m_systemIds
  };

  // Records of one document and one entity whose node indexes rise, as a
  // parse makes them: m_nodes[begin, end). A location is found by a binary
  // search.
  struct CRun {
    uint32_t documentNumber;
    int32_t publicId;  // index into m_publicIds, -1 for none
    int32_t systemId;  // index into m_systemIds, -1 for none
    size_t begin;
    size_t end;
  };

  // The ids of a table and their indexes: a run that loads many documents
  // has one system id per document.
  struct CIdTable {
    // The text is held once: the keys view the ids, which a deque never moves.
    std::deque<Core::String> ids;
    std::unordered_map<Core::StringView, int32_t, Core::CKeyedStringHash> indexes;
  };
  // A document parsed without records: read again on the first question.
  struct CDeferred {
    Core::XInterface<Xslt::CDocumentRereader> rereader;  // null once read again
    Dom::CNodeIdentity first;                            // the document node
    int32_t systemId = -1;                               // index into m_systemIds
    uint32_t lastNodeIndex = 0;
    bool complete = false;  // its parse ended
  };

  static int32_t Intern(CIdTable& table, Core::StringView id);
  void Reread(uint32_t documentNumber, CDeferred& deferred);
  bool FindRecord(Dom::CNodeIdentity position, Core::String& publicId, Core::String& systemId, int32_t& line,
                  int32_t& column) const;
  void DropRecords(uint32_t documentNumber);
  void Record(Dom::CNodeIdentity position, Core::StringView publicId, Core::StringView systemId, int32_t line,
              int32_t column);
  void AddToRuns(uint32_t documentNumber, int32_t publicId, int32_t systemId, uint32_t nodeIndex);

  Core::XInterface<Xslt::CLocationHandler> m_parent;
  CIdTable m_publicIds;
  CIdTable m_systemIds;
  // One record per node of every big document: grown in pieces, as a
  // doubling array would copy all of them again and again.
  std::deque<CNodeItem> m_nodes;
  std::vector<CRun> m_runs;
  uint32_t m_lastNodeIndex = 0;  // of the newest record
  // How many runs each document number has.
  std::unordered_map<uint32_t, int32_t> m_runCounts;
  std::vector<CBaseUriItem> m_baseUris;
  // The base URI ranges of each document number, in order.
  std::unordered_map<uint32_t, std::vector<size_t>> m_baseUrisByDocument;

  Core::XInterface<Xslt::CDocumentRereader> m_rereader;  // for the next document
  std::unordered_map<uint32_t, CDeferred> m_deferred;
  uint32_t m_deferring = 0;  // the document being parsed without records, or 0
  // While a document is read again: the number its records are kept under
  // (0 otherwise), and the last node the second parse made.
  uint32_t m_rereading = 0;
  uint32_t m_rereadLast = 0;
};

} // namespace XsltPrivate
