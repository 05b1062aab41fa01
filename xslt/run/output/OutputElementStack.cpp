/*
 * Turns a stream of output events into well-formed calls on an output handler or, when built over
 * a recording, only records them. Each open element has a frame with its name, its namespace table
 * and its prefix counters. The start tag stays pending so that later attributes and namespace
 * nodes can join it, and FlushStartTag sends it once content, a child or the end arrives.
 * Attribute, namespace and comment text is collected in one buffer. Nodes started while collecting
 * are refused and ended silently. A separate stack of open node kinds lets EndOpenNodes close
 * whatever is still open.
 */
#include "xslt/run/output/OutputElementStack.h"

#include <algorithm>

#include "xml/tree/QName.h"
#include "xslt/run/output/EventRecording.h"
#include "xslt/base/OutputException.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

namespace {

constexpr Core::StringView kXmlNamespace = u"http://www.w3.org/XML/1998/namespace";
constexpr Core::StringView kXsltNamespace = u"http://www.w3.org/1999/XSL/Transform";
constexpr Core::StringView kXmlnsNamespace = u"http://www.w3.org/2000/xmlns/";

// Bindings that no namespace node may declare: an empty URI (no namespace
// node has one; the default namespace is undeclared only for an element
// whose own name needs it), the reserved prefixes bound elsewhere, the XML
// namespace under another prefix and the namespace of declarations.
bool IsDeclarable(Core::StringView prefix, Core::StringView uri) {
  // The xml prefix is declarable only for its own namespace, and the xmlns prefix never is.
  if (prefix == u"xml") return uri == kXmlNamespace;
  if (prefix == u"xmlns") return false;
  if (uri == kXmlNamespace || uri == kXmlnsNamespace) return false;
  return !uri.empty();
}

// Gathers the digits in reverse and then appends them most significant first, for n of zero or
// more; 27 gathers '7' then '2' and appends "27". Twelve slots hold any int32_t.
void AppendNumber(Core::String& out, int32_t n) {
  char16_t digits[12];
  int k = 0;
  do {
    digits[k++] = static_cast<char16_t>(u'0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (k > 0) out += digits[--k];
}

} // namespace

// Reset builds the root frame and its table before any event arrives.
COutputElementStack::COutputElementStack(Xslt::COutputHandler* handler, EContent content)
    : m_handler(handler), m_textOnly(content == EContent::kTextOnly) {
  Reset();
}

// A recording stack keeps no frames: every event method forwards to the recording and returns
// before touching frame state.
COutputElementStack::COutputElementStack(CEventRecording* recording) : m_recording(recording) {}

COutputElementStack::~COutputElementStack() = default;

// The options are kept for the CDATA section lookup in FlushStartTag and are also passed on to the
// handler, if there is one.
void COutputElementStack::SetOutputOptions(CPrivateOutputOptions* options) {
  m_options = options;
  if (m_handler) m_handler->SetOutputOptions(options);
}

// On the first call it reserves space, creates the root frame, and binds the empty prefix to no
// namespace and xml to the XML namespace in the root table; later calls reuse these. Every call
// then points the root frame at that table, restarts prefix numbering at 1 and clears pending,
// collecting and refused state.
void COutputElementStack::Reset() {
  if (m_frames.empty()) {
    m_frames.reserve(64);
    m_frames.emplace_back();
    m_rootTable.Set(u"", u"", false);
    m_rootTable.Set(u"xml", kXmlNamespace, false);
    m_text.reserve(4096);
  }
  CElementItem& root = m_frames[0];
  root.table = &m_rootTable;
  root.ownsTable = false;
  root.preserveSpace = false;
  root.nextPrefix = 1;
  root.nextGivenPrefix = 1;
  m_depth = 0;
  m_declarationsChanged = false;
  m_startTagPending = false;
  m_collect = ECollect::kNone;
  m_collectingXmlSpace = false;
  m_text.clear();
  m_refused.clear();
  m_dropping = 0;
  m_open.clear();
}

// ---- names --------------------------------------------------------------

COutputNamespaceTable& COutputElementStack::PrivateTable() {
  // Copy on write: a frame shares its parent's table until it first changes a binding, then copies
  // it into its own table, whose allocation is kept for later elements at this depth. Marking the
  // declarations as changed makes FlushStartTag write the bindings declared here.
  CElementItem& frame = m_frames[m_depth];
  if (!frame.ownsTable) {
    if (!frame.privateTable) frame.privateTable = std::make_unique<COutputNamespaceTable>();
    frame.privateTable->CopyFrom(*frame.table);
    frame.table = frame.privateTable.get();
    frame.ownsTable = true;
  }
  m_declarationsChanged = true;
  return *frame.table;
}

// True when the element's chosen name, or an attribute name already chosen for this start tag, has
// the prefix, so that rebinding it would change what that name means. Before the element is named,
// only attribute prefixes count.
bool COutputElementStack::NameUses(Core::StringView prefix) const {
  if (m_elementNamed && prefix == Core::StringView(m_name).substr(0, m_elementPrefixLength)) return true;
  return !m_attributePrefixes.empty() && m_attributePrefixes.find(prefix) != m_attributePrefixes.end();
}

// Returns true when the prefix can stand for the URI on this start tag, either because it is
// already bound to it or because it is newly bound here. Example: p bound to U1 above and asked
// for U2 by an element name that nothing else relies on is rebound to U2 in a private table; the
// same request from an attribute returns false, and ChooseName looks elsewhere.
bool COutputElementStack::TakePrefix(Core::StringView prefix, Core::StringView uri, bool attribute) {
  CElementItem& frame = m_frames[m_depth];
  int32_t found = frame.table->FindByPrefix(prefix);
  if (found >= 0 && frame.table->GetUri(found) == uri) return true;
  if (!IsDeclarable(prefix, uri)) return false;
  // Bound to another URI: an attribute never binds it anew, as the element
  // carries the binding, made on its start tag or above. The element's own
  // name does, unless the binding is this start tag's, a namespace node
  // given to the element holds it, or a name of the tag relies on it.
  if (found >= 0 && (attribute || m_elementPrefixCarried || (frame.ownsTable && frame.table->IsDeclaredHere(found)) ||
                     NameUses(prefix)))
    return false;
  PrivateTable().Set(prefix, uri);
  return true;
}

// Picks the qualified name to write, in this order: for no namespace, the local name alone; the
// given prefix, if TakePrefix can use it; any prefix already bound to the URI; otherwise a made
// prefix bound in this frame.
void COutputElementStack::ChooseName(Core::StringView uri, Core::StringView qualifiedName, bool attribute,
                                     Core::String& out) {
  const auto split = Dom::SplitQName(qualifiedName);
  // Named, not bound as a structured binding: lambdas below capture them.
  const Core::StringView prefix = split.prefix;
  const Core::StringView localName = split.localName;
  out.clear();
  if (uri.empty()) {
    // An element in no namespace where a default namespace is in force
    // undeclares it; no attribute name relies on the default.
    if (!attribute) {
      const COutputNamespaceTable& table = *m_frames[m_depth].table;
      int32_t found = table.FindByPrefix(u"");
      if (found >= 0 && !table.GetUri(found).empty()) PrivateTable().Set(u"", u"");
    }
    out.assign(localName);
    return;
  }
  auto compose = [&](Core::StringView chosen) {
    out.assign(chosen);
    if (!out.empty()) out += u':';
    out.append(localName);
  };
  // An unprefixed attribute would be in no namespace, so it goes straight to the prefix search.
  if ((!attribute || !prefix.empty()) && TakePrefix(prefix, uri, attribute)) {
    compose(prefix);
    return;
  }
  CElementItem& frame = m_frames[m_depth];
  // An attribute never takes the default namespace.
  int32_t found = attribute ? frame.table->FindPrefixedByUri(uri) : frame.table->FindByUri(uri);
  if (found >= 0) {
    compose(frame.table->GetPrefix(found));
    return;
  }
  // A prefix is made: the one given with a number, or "ns" with a number
  // when none was given or it is reserved.
  bool reserved = prefix.size() >= 3 && (prefix[0] | 0x20) == u'x' && (prefix[1] | 0x20) == u'm' &&
                  (prefix[2] | 0x20) == u'l';
  // A given prefix that starts with xml in any letter case counts as reserved (OR with 0x20 folds
  // ASCII upper case to lower), and then falls back to ns.
  bool given = !prefix.empty() && !reserved;
  // Counters are copied from the parent at each start tag, so numbers made inside a child do not
  // advance its siblings' counters.
  int32_t& next = given ? frame.nextGivenPrefix : frame.nextPrefix;
  COutputNamespaceTable& table = PrivateTable();
  // Numbers are tried upward until the prefix is unbound here: with the counter at 1 and p1
  // already bound, p gives p2; with no prefix given, the results are ns1, ns2 and so on.
  do {
    out.assign(given ? prefix : Core::StringView(u"ns"));
    AppendNumber(out, next++);
  } while (table.FindByPrefix(out) >= 0);
  table.Set(out, uri);
  out += u':';
  out.append(localName);
}

// Names the element once per start tag. StartAttribute calls it first, so the element's prefix is
// fixed before any attribute prefix and NameUses can protect it.
void COutputElementStack::NameElement() {
  if (m_elementNamed) return;
  CElementItem& frame = m_frames[m_depth];
  ChooseName(frame.namespaceUri, frame.qualifiedName, false, m_name);
  m_elementPrefixLength = Dom::SplitQName(m_name).prefix.size();
  m_elementNamed = true;
}

// Sends the pending start tag, its namespace declarations and its attributes to the handler once.
// Without a handler it only clears the pending flag. Space is preserved under xml:space or inside
// an element named text in the XSLT namespace.
void COutputElementStack::FlushStartTag() {
  if (!m_startTagPending) return;
  m_startTagPending = false;
  if (!m_handler) return;
  CElementItem& frame = m_frames[m_depth];
  Core::StringView local = Dom::SplitQName(frame.qualifiedName).localName;
  bool preserve = frame.preserveSpace || (local == u"text" && frame.namespaceUri == kXsltNamespace);
  NameElement();
  bool cdata = m_options && m_options->IsCdataSectionElement(frame.namespaceUri, local);
  m_handler->StartElement(m_name, preserve, cdata);
  // Declarations are written only when a binding changed for this tag, and then only the bindings
  // this frame declared.
  if (m_declarationsChanged) {
    const COutputNamespaceTable& table = *frame.table;
    for (int32_t i = 0; i < table.GetCount(); ++i)
      if (table.IsDeclaredHere(i)) m_handler->NamespaceDeclaration(table.GetPrefix(i), table.GetUri(i));
  }
  for (int32_t i = 0; i < m_attributes.GetCount(); ++i)
    m_handler->Attribute(m_attributes.GetName(i), m_attributes.GetValue(i));
}

// ---- refused nodes ------------------------------------------------------

void COutputElementStack::Refuse(int32_t code, bool dropText) {
  // Only the outermost refused node is reported; nested ones only push an entry, so each end pops
  // its own. dropText counts the nodes whose text must vanish as well.
  if (m_refused.empty() && m_reporter) m_reporter->ReportOutputError(code);
  m_refused.push_back(dropText);
  if (dropText) ++m_dropping;
}

// Ends the innermost refused node, if any, and tells the caller to ignore this end event.
bool COutputElementStack::EndRefused() {
  if (m_refused.empty()) return false;
  if (m_refused.back()) --m_dropping;
  m_refused.pop_back();
  return true;
}

// ---- events -------------------------------------------------------------

void COutputElementStack::StartDocument() {
  // A recording starts afresh; otherwise the stack is reset, clearing any state left from an
  // earlier document.
  if (m_recording) {
    m_recording->Begin();
    return;
  }
  Reset();
  if (m_handler) m_handler->StartDocument();
}

void COutputElementStack::EndDocument() {
  if (m_recording) {
    m_recording->End();
    return;
  }
  if (m_handler) m_handler->EndDocument();
}

void COutputElementStack::StartElement(Core::StringView qualifiedName, Core::StringView namespaceUri) {
  // The open-node kind is pushed before any early return, refused nodes included, so that
  // EndOpenNodes can match every start with an end.
  m_open.push_back(EOpen::kElement);
  if (m_recording) {
    m_recording->StartElement(qualifiedName, namespaceUri);
    return;
  }
  // An element inside collected content is refused without dropping text, so its text still joins
  // the collected value.
  if (Collecting()) {
    Refuse(Xslt::CXsltException::MisplacedElementNode, false);
    return;
  }
  // The parent's start tag goes out first, since a child ends its chance to take more attributes.
  FlushStartTag();
  ++m_depth;
  // Frames are reused across elements at the same depth and only grow here, so their strings and
  // private tables keep their storage.
  if (m_frames.size() <= static_cast<size_t>(m_depth)) m_frames.emplace_back();
  CElementItem& parent = m_frames[m_depth - 1];
  CElementItem& frame = m_frames[m_depth];
  frame.qualifiedName.assign(qualifiedName);
  frame.namespaceUri.assign(namespaceUri);
  // The child inherits the parent's table, space handling and prefix counters, and its own
  // start-tag state is cleared.
  frame.table = parent.table;
  frame.ownsTable = false;
  frame.preserveSpace = parent.preserveSpace;
  frame.nextPrefix = parent.nextPrefix;
  frame.nextGivenPrefix = parent.nextGivenPrefix;
  m_declarationsChanged = false;
  m_attributes.Clear();
  if (!m_attributePrefixes.empty()) m_attributePrefixes.clear();
  m_elementNamed = false;
  m_elementPrefixCarried = false;
  m_startTagPending = true;
}

void COutputElementStack::EndElement() {
  if (!m_open.empty()) m_open.pop_back();
  if (m_recording) {
    m_recording->EndElement();
    return;
  }
  // A refused element ends silently, and an end with no element open is ignored.
  if (EndRefused()) return;
  if (m_depth == 0) return; // no element open
  FlushStartTag();
  if (m_handler) m_handler->EndElement();
  // The private table stays allocated for the next element at this depth but is no longer this
  // frame's own.
  m_frames[m_depth].ownsTable = false;
  --m_depth;
}

void COutputElementStack::StartAttribute(Core::StringView qualifiedName, Core::StringView namespaceUri) {
  m_open.push_back(EOpen::kAttribute);
  if (m_recording) {
    m_recording->StartAttribute(qualifiedName, namespaceUri);
    return;
  }
  if (Collecting()) {
    Refuse(Xslt::CXsltException::MisplacedAttributeNode, true);
    return;
  }
  // An attribute after the start tag was sent, or with no element open, throws; its open-node
  // entry is removed first so the stack stays balanced.
  if (!m_startTagPending) {
    m_open.pop_back();
    throw COutputException(COutputException::kMisplacedAttribute, Core::String(qualifiedName),
                           Core::String(namespaceUri));
  }
  Core::StringView local = Dom::SplitQName(qualifiedName).localName;
  NameElement();
  // An attribute of the expanded name given before keeps its name and place.
  int32_t hash;
  // A repeated expanded name finds the earlier entry, whose value is then replaced while its
  // written name and position stay.
  m_pendingAttribute = m_attributes.Find(namespaceUri, local, hash);
  // An attribute in no namespace is written with its local name alone.
  if (m_pendingAttribute < 0 && namespaceUri.empty()) {
    m_pendingAttribute = m_attributes.Add(local, namespaceUri, hash);
  } else if (m_pendingAttribute < 0) {
    ChooseName(namespaceUri, qualifiedName, true, m_pendingName);
    Core::StringView prefix = Dom::SplitQName(m_pendingName).prefix;
    // The xml prefix can never be bound again.
    if (!prefix.empty() && prefix != u"xml" && m_attributePrefixes.find(prefix) == m_attributePrefixes.end())
      m_attributePrefixes.emplace(prefix);
    m_pendingAttribute = m_attributes.Add(m_pendingName, namespaceUri, hash);
  }
  // Characters gathers the value into this buffer until EndAttribute.
  m_text.clear();
  m_collect = ECollect::kAttribute;
  // xml:space is tracked so that its value can switch space preservation for this element.
  m_collectingXmlSpace = local == u"space" && namespaceUri == kXmlNamespace;
}

void COutputElementStack::EndAttribute() {
  if (!m_open.empty()) m_open.pop_back();
  if (m_recording) {
    m_recording->EndAttribute();
    return;
  }
  if (EndRefused() || m_collect != ECollect::kAttribute) return;
  m_attributes.SetValue(m_pendingAttribute, m_text);
  // Only the value preserve turns preservation on; any other value turns it off for this element
  // and, through inheritance, for its children.
  if (m_collectingXmlSpace) m_frames[m_depth].preserveSpace = m_text == u"preserve";
  m_collectingXmlSpace = false;
  m_collect = ECollect::kNone;
}

void COutputElementStack::StartNamespace(Core::StringView prefix) {
  m_open.push_back(EOpen::kNamespace);
  if (m_recording) {
    m_recording->StartNamespace(prefix);
    return;
  }
  if (Collecting()) {
    Refuse(Xslt::CXsltException::MisplacedNamespaceNode, true);
    return;
  }
  // The prefix waits here until EndNamespace, where the collected text gives the URI.
  m_pendingName.assign(prefix);
  m_text.clear();
  m_collect = ECollect::kNamespace;
}

bool COutputElementStack::IsNamespaceInForce(Core::StringView prefix, Core::StringView uri) const {
  // Answers false whenever a namespace node cannot be judged now: when recording, with no start
  // tag pending, while collecting, or inside a refused node. Otherwise it is true when the prefix
  // is already bound to the URI here.
  if (m_recording || !m_startTagPending || Collecting() || !m_refused.empty()) return false;
  // Bound from the root and never bound again: any node of the prefix
  // changes nothing.
  if (prefix == u"xml") return true;
  const COutputNamespaceTable& inForce = *m_frames[m_depth].table;
  int32_t found = inForce.FindByPrefix(prefix);
  return found >= 0 && inForce.GetUri(found) == uri;
}

void COutputElementStack::EndNamespace() {
  if (!m_open.empty()) m_open.pop_back();
  if (m_recording) {
    m_recording->EndNamespace();
    return;
  }
  if (EndRefused() || m_collect != ECollect::kNamespace) return;
  m_collect = ECollect::kNone;
  // A namespace node that arrives after the start tag was sent, or that carries an undeclarable
  // binding, is dropped silently.
  if (!m_startTagPending || !IsDeclarable(m_pendingName, m_text)) return;
  const COutputNamespaceTable& inForce = *m_frames[m_depth].table;
  int32_t found = inForce.FindByPrefix(m_pendingName);
  if (found >= 0 && inForce.GetUri(found) == m_text) {
    // In force already, yet the element carries it: its name, not named yet,
    // may not bind the prefix anew.
    if (!m_elementNamed && m_pendingName == Dom::SplitQName(m_frames[m_depth].qualifiedName).prefix)
      m_elementPrefixCarried = true;
    return;
  }
  // A name of the start tag keeps the URI it was named with.
  if (NameUses(m_pendingName)) return;
  // Otherwise the binding is declared on this start tag, overriding any inherited one.
  PrivateTable().Set(m_pendingName, m_text);
}

void COutputElementStack::Characters(const char16_t* units, int32_t count, bool disableEscaping) {
  if (m_recording) {
    m_recording->Characters(units, count, disableEscaping);
    return;
  }
  // Text inside a refused attribute, namespace or comment node is discarded.
  if (m_dropping > 0) return;
  // While collecting, text joins the value instead of going out, and an empty or negative count
  // adds nothing.
  if (m_collect != ECollect::kNone) {
    if (count > 0) m_text.append(units, static_cast<size_t>(count));
    return;
  }
  FlushStartTag();
  if (m_handler) m_handler->Characters(units, count, disableEscaping);
}

void COutputElementStack::StartComment() {
  m_open.push_back(EOpen::kComment);
  if (m_recording) {
    m_recording->StartComment();
    return;
  }
  if (Collecting()) {
    Refuse(Xslt::CXsltException::MisplacedCommentNode, true);
    return;
  }
  // A comment is content, so a pending start tag is sent first; its text is then collected for a
  // single Comment call.
  FlushStartTag();
  m_text.clear();
  m_collect = ECollect::kComment;
}

void COutputElementStack::EndComment() {
  if (!m_open.empty()) m_open.pop_back();
  if (m_recording) {
    m_recording->EndComment();
    return;
  }
  if (EndRefused() || m_collect != ECollect::kComment) return;
  m_collect = ECollect::kNone;
  if (m_handler) m_handler->Comment(m_text);
}

// Closes open nodes innermost first until count remain, a negative count counting as zero, using
// each end method so refused and collected nodes end as usual. Example: with an element and an
// attribute open and count 1, EndAttribute runs and the element stays open.
void COutputElementStack::EndOpenNodes(int32_t count) {
  while (static_cast<int32_t>(m_open.size()) > std::max(count, 0)) {
    switch (m_open.back()) {
    case EOpen::kElement: EndElement(); break;
    case EOpen::kAttribute: EndAttribute(); break;
    case EOpen::kNamespace: EndNamespace(); break;
    case EOpen::kComment: EndComment(); break;
    }
  }
}

void COutputElementStack::ProcessingInstruction(Core::StringView target, Core::StringView data) {
  if (m_recording) {
    m_recording->ProcessingInstruction(target, data);
    return;
  }
  // While collecting, a processing instruction is reported unless it is inside a refused node, but
  // it is not pushed as refused because it has no end event.
  if (Collecting()) {
    if (m_refused.empty() && m_reporter)
      m_reporter->ReportOutputError(Xslt::CXsltException::MisplacedProcessingInstructionNode);
    return;
  }
  FlushStartTag();
  if (m_handler) m_handler->ProcessingInstruction(target, data);
}

} // namespace XsltPrivate
