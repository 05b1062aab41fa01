// Times whole transformations through the processor, parse and output
// included, each in a child process of its own so that its peak memory is
// its own:
//   identity   the identity transform of a generated document of MB megabytes
//   sorting    the items of that document selected by a predicate and sorted
//   templates  apply-templates over n elements (250000 to 1000000) with
//              several rules, modes and predicates: time should grow linearly
//   dispatch   a stylesheet of 200 rules (a hundred names, each also with a
//              predicate, and a few wildcards) over 500000 elements of a
//              hundred names: a rule is found among the few of its name
//   recursion  a named template calling itself n levels deep (625 to 10000),
//              each level passing on concat($acc, $n mod 97, ','), the last
//              writing $acc: time and memory should grow linearly
//   tokenizer  a named template splitting a string of 20000 tokens, one
//              level per token, with substring-before and substring-after
//   fragment   count(/*/*[@key=$k]) from each of 2000 elements, $k a result
//              tree fragment: millions of attributes compared with its text
//   documents  16000 documents of about 1 KB each (records, or paragraphs
//              of text) read through document() and kept to the end of the
//              run: the memory one small document costs
//   predicate  from each of 2500 sibling sections (every other one without
//              an id), count(/*/*[P]) for ten predicates P: 6 million
//              predicate tests each
//   running    sum(preceding-sibling::row/age) from each of 4000 rows
//   lookup     from each of 20000 items, the last entry of a table read by
//              document() (60 locales of 100 entries) whose locale and key
//              are the item's: ($t/locale[@lang = $l]/text[@key = $k])[last()]
//   names      400 for-each over child steps of 500 names (some absent)
//              from one parent of 100000 children
//   join       //person[@id = $v]/name once per order, $v the order's
//              @person: a join without a key
//   running @  sum(preceding-sibling::row/@age) from each row, 0.25 and 1 MB
//   edges      count(/graph/edge/@target[. = $tid]) from each node, $tid a
//              result tree fragment
//   table      one table of 100000 rows looked up from 1 and from 50 places
//              of the stylesheet: the peak memory of each
//   calls      from each of 200 elements, a named template calling itself
//              700 deep inside a choose, with three accumulating parameters
//              (a count, a sum and a string cut to 20 characters): the
//              cost of a call with parameters
//
// The workloads from predicate on run beside xsltproc when it is on the
// PATH, and beside tdom when tclsh has its package (best CPU time of three
// alternating runs each, and peak memory for the documents and tables) and
// print kelto's figures as ratios of theirs, flagging outputs that differ
// from xsltproc's.
// So do four workloads of template dispatch, also beside tdom when tclsh
// has its package (its output is not compared: it writes no declaration):
//   beside identity   the identity transform of a 16 MB catalog, and as a
//                     ratio of kelto's own copy-of of the same document
//   beside onerow     one rule row[id='0432'] over 100000 rows (20 MB), an
//                     empty text() rule and built-in rules for the rest
//   beside patterns   rules row[6], row[id=...], //row[...] and others over
//                     every row of 10000
//   beside sorted     every element's children (*|text()) sorted by name,
//                     over 10000 rows
//
//   bench_transform [MB [WORKLOAD...]]   (40 MB by default; every workload,
//                                         or those whose labels start so; a
//                                         name that starts none is an error,
//                                         exit 2, the labels listed)
//   bench_transform beside [KELTO [WORKLOAD...]]
//                                        only the runs beside the peers, by
//                                         the program KELTO when given
//                                         (another build, say)
//
// The files are written to a temporary folder, removed at the end. Nothing
// asserts on time.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ChildRun.h"
#include "bench/Transformation.h"
#include "core/Exception.h"
#include "core/String.h"
#include "xslt/processor/BasicXsltImplementation.h"

namespace {

namespace fs = std::filesystem;
using Bench::Write;
using Bench::WriteElements;
using Bench::WriteItems;

const char* kIdentity =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
    "<xsl:template match='@*|node()'><xsl:copy><xsl:apply-templates select='@*|node()'/></xsl:copy></xsl:template>\n"
    "</xsl:stylesheet>\n";

const char* kSelect =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
    "<xsl:template match='/'><list><xsl:apply-templates select='catalog/item[@cat = \"c7\" or @price &gt; 900]'>"
    "<xsl:sort select='name'/></xsl:apply-templates></list></xsl:template>\n"
    "<xsl:template match='item'><i id='{@id}'><xsl:value-of select='name'/></i></xsl:template>\n"
    "</xsl:stylesheet>\n";

const char* kTemplates =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
    "<xsl:output method='text'/>\n"
    "<xsl:template match='/'><xsl:apply-templates select='r/*'/><xsl:apply-templates select='r/*' mode='m'/>"
    "</xsl:template>\n"
    "<xsl:template match='a[@n mod 2 = 0]'>A</xsl:template>\n"
    "<xsl:template match='a'>a</xsl:template>\n"
    "<xsl:template match='b'><xsl:value-of select='string-length(.)'/></xsl:template>\n"
    "<xsl:template match='c|d|e|f'>x</xsl:template>\n"
    "<xsl:template match='*' mode='m'><xsl:if test='position() mod 1000 = 0'>.</xsl:if></xsl:template>\n"
    "<xsl:template match='a' mode='m' priority='-1'>never</xsl:template>\n"
    "</xsl:stylesheet>\n";

// A hundred names e0..e99, each with a plain rule and one with a predicate,
// and rules by kind that every element must also be weighed against.
std::string DispatchStylesheet() {
  std::string text =
      "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
      "<xsl:output method='text'/>\n"
      "<xsl:template match='/'><xsl:apply-templates select='r/*'/></xsl:template>\n"
      "<xsl:template match='*' priority='-2'>?</xsl:template>\n"
      "<xsl:template match='r/*[@k = 3]' priority='-1'>k</xsl:template>\n"
      "<xsl:template match='text()'/>\n";
  for (int i = 0; i < 100; ++i) {
    std::string n = std::to_string(i);
    text += "<xsl:template match='e" + n + "'>" + n + "</xsl:template>\n";
    text += "<xsl:template match='e" + n + "[@k = " + std::to_string(i % 7) + "]'>" + n + "k</xsl:template>\n";
  }
  return text + "</xsl:stylesheet>\n";
}

// The depth is written into the stylesheet, so that no parameter is needed.
std::string RecursionStylesheet(int depth) {
  return "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
         "<xsl:output method='text'/>\n"
         "<xsl:template match='/'><xsl:call-template name='build'><xsl:with-param name='n' select='" +
         std::to_string(depth) +
         "'/></xsl:call-template></xsl:template>\n"
         "<xsl:template name='build'><xsl:param name='n'/><xsl:param name='acc' select='\"\"'/>"
         "<xsl:choose><xsl:when test='$n &gt; 0'><xsl:call-template name='build'>"
         "<xsl:with-param name='n' select='$n - 1'/>"
         "<xsl:with-param name='acc' select='concat($acc, $n mod 97, \",\")'/>"
         "</xsl:call-template></xsl:when><xsl:otherwise><xsl:value-of select='$acc'/></xsl:otherwise>"
         "</xsl:choose></xsl:template>\n"
         "</xsl:stylesheet>\n";
}

const char* kTokenizer =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
    "<xsl:output method='text'/>\n"
    "<xsl:template match='/'><xsl:call-template name='split'><xsl:with-param name='text' select='string(tokens)'/>"
    "</xsl:call-template></xsl:template>\n"
    "<xsl:template name='split'><xsl:param name='text'/><xsl:choose>"
    "<xsl:when test='contains($text, \" \")'><xsl:value-of select='substring-before($text, \" \")'/>"
    "<xsl:text>&#10;</xsl:text><xsl:call-template name='split'>"
    "<xsl:with-param name='text' select='substring-after($text, \" \")'/></xsl:call-template></xsl:when>"
    "<xsl:otherwise><xsl:value-of select='$text'/><xsl:text>&#10;</xsl:text></xsl:otherwise>"
    "</xsl:choose></xsl:template>\n"
    "</xsl:stylesheet>\n";

// The depth is written into the stylesheet, as for the recursion above.
std::string CallsStylesheet(int depth) {
  return "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
         "<xsl:output method='text'/>\n"
         "<xsl:template match='/'><xsl:for-each select='r/*'><xsl:call-template name='loop'>"
         "<xsl:with-param name='i' select='" + std::to_string(depth) + "'/></xsl:call-template>"
         "<xsl:text>&#10;</xsl:text></xsl:for-each></xsl:template>\n"
         "<xsl:template name='loop'><xsl:param name='i'/><xsl:param name='acc' select='0'/>"
         "<xsl:param name='tail' select='\"\"'/><xsl:choose><xsl:when test='$i &gt; 0'>"
         "<xsl:call-template name='loop'><xsl:with-param name='i' select='$i - 1'/>"
         "<xsl:with-param name='acc' select='$acc + $i * 2'/>"
         "<xsl:with-param name='tail' select='substring(concat($tail, $i mod 10), 1, 20)'/>"
         "</xsl:call-template></xsl:when><xsl:otherwise><xsl:value-of select='concat($acc, \" \", $tail)'/>"
         "</xsl:otherwise></xsl:choose></xsl:template>\n"
         "</xsl:stylesheet>\n";
}

void WriteTokens(const fs::path& path, int count) {
  WriteItems(path, "<tokens>", count, [](std::ostream& out, int i) { out << (i ? " " : "") << i % 100; }, "</tokens>\n");
}

void WriteNamed(const fs::path& path, int count) {
  WriteElements(path, count, [](std::ostream& out, int i) { out << "<e" << (i * 37) % 100 << " k='" << i % 7 << "'/>"; });
}

void WriteCatalog(const fs::path& path, double megabytes) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version='1.0'?>\n<catalog>\n";
  size_t size = 0, target = size_t(megabytes * 1024 * 1024);
  unsigned seed = 1;
  for (int i = 0; size < target; ++i) {
    seed = seed * 1103515245u + 12345u;
    std::string n = std::to_string(i);
    std::string item = "<item id='i" + n + "' cat='c" + std::to_string(i % 37) + "' price='" +
                       std::to_string(seed % 1000) + "." + std::to_string(seed % 97) + "'><name>Item " +
                       std::to_string(seed % 100003) + "</name><desc>Text of item " + n +
                       " with &amp; entity</desc><tags><tag>t" + std::to_string(i % 11) + "</tag><tag>u" +
                       std::to_string(i % 13) + "</tag></tags></item>\n";
    out << item;
    size += item.size();
  }
  out << "</catalog>\n";
}

void WriteFlat(const fs::path& path, int count) {
  WriteElements(path, count, [](std::ostream& out, int i) {
    if (i % 3) out << "<a n='" << i << "'/>";
    else out << "<b>" << i << "</b>";
  });
}

const char* kFragment =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
    "<xsl:output method='text'/>\n"
    "<xsl:variable name='k'>k5</xsl:variable>\n"
    "<xsl:template match='/'><xsl:for-each select='/*/*'><xsl:value-of select='count(/*/*[@key=$k])'/>"
    "<xsl:text> </xsl:text></xsl:for-each></xsl:template>\n"
    "</xsl:stylesheet>\n";

void WriteKeyed(const fs::path& path, int count) {
  WriteElements(path, count, [](std::ostream& out, int i) { out << "<e key='k" << i % 10 << "'>v" << i << "</e>"; });
}

const char* kDocuments =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
    "<xsl:output method='text'/>\n"
    "<xsl:variable name='docs' select='document(files/file/@name)'/>\n"
    "<xsl:template match='/'><xsl:for-each select='$docs'><xsl:if test='position() = last()'>"
    "<xsl:value-of select='concat(count(//item), \" \", string-length(.))'/></xsl:if></xsl:for-each>"
    "</xsl:template>\n"
    "</xsl:stylesheet>\n";

// count documents of about 1 KB in folder/docs, and an index naming them:
// records (elements with attributes and a few words each) or text (a few
// paragraphs of prose).
void WriteDocuments(const fs::path& folder, int count, bool text) {
  static const char* const kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "the", "lazy", "dog", "and"};
  fs::create_directories(folder / "docs");
  std::ofstream index(folder / "index.xml", std::ios::binary);
  index << "<files>\n";
  for (int i = 0; i < count; ++i) {
    std::string name = "docs/" + std::to_string(i) + ".xml";
    index << "<file name='" << name << "'/>\n";
    std::string doc = "<doc n='" + std::to_string(i) + "'>\n";
    for (int j = 0; doc.size() < 1000; ++j) {
      if (text) {
        doc += "<p>";
        for (int k = 0; k < 30; ++k) doc += std::string(k ? " " : "") + kWords[(i + j + k) % 10];
        doc += "</p>\n";
      } else {
        doc += "<item id='i" + std::to_string(i) + "-" + std::to_string(j) + "' note='n" + std::to_string(j) +
               "'>text of item " + std::to_string(j) + "</item>\n";
      }
    }
    std::ofstream(folder / name, std::ios::binary) << doc << "</doc>\n";
  }
  index << "</files>\n";
}

// n sibling sections, the odd ones without an id.
void WriteSections(const fs::path& path, int n) {
  std::ofstream out(path, std::ios::binary);
  out << "<book>\n";
  for (int i = 0; i < n; ++i) {
    out << "<section" << (i % 2 ? std::string() : " id=\"s" + std::to_string(i) + "\"") << "><title>t" << i
        << "</title><para>p</para></section>\n";
  }
  out << "</book>\n";
}

// A table of localised texts, and items naming an entry each.
void WriteLookup(const fs::path& folder, int items) {
  std::ofstream table(folder / "table.xml", std::ios::binary);
  table << "<table>\n";
  for (int l = 0; l < 60; ++l) {
    table << "<locale lang='l" << l << "'>\n";
    for (int k = 0; k < 100; ++k) table << "<text key='k" << k << "'>" << l << "." << k << "</text>\n";
    table << "</locale>\n";
  }
  table << "</table>\n";
  std::ofstream out(folder / "items.xml", std::ios::binary);
  out << "<items>\n";
  for (int i = 0; i < items; ++i) out << "<item lang='l" << (i * 7) % 60 << "' key='k" << (i * 13) % 100 << "'/>\n";
  out << "</items>\n";
}

const char* kLookup =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
    "<xsl:output method='text'/>\n"
    "<xsl:variable name='table' select=\"document('table.xml')/table\"/>\n"
    "<xsl:template match='/'><xsl:for-each select='items/item'>"
    "<xsl:variable name='lang' select='string(@lang)'/><xsl:variable name='key' select='string(@key)'/>"
    "<xsl:value-of select='($table/locale[@lang = $lang]/text[@key = $key])[last()]'/>,"
    "</xsl:for-each></xsl:template>\n"
    "</xsl:stylesheet>\n";

void WriteRows(const fs::path& path, int n) {
  WriteItems(
      path, "<rows>\n", n,
      [](std::ostream& out, int i) { out << "<row><name>r" << i << "</name><age>" << (i * 37) % 90 << "</age></row>\n"; },
      "</rows>\n");
}

const char* const kPredicates[] = {
    "title", "@id", "not(@id)", "count(*)=2", "last() > 0", "title='t5'", "position() > 0",
    "true()", "string(title)", "1=1",
};

// count(select) for each node of each, comma-separated.
std::string CountEachStylesheet(const std::string& each, const std::string& select) {
  std::string escaped;
  for (char c : select) {
    if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else if (c == '"') escaped += "&quot;";
    else escaped += c;
  }
  return "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
         "<xsl:output method='text'/>\n"
         "<xsl:template match='/'><xsl:for-each select='" + each + "'><xsl:value-of select=\"" + escaped +
         "\"/><xsl:text>,</xsl:text></xsl:for-each></xsl:template>\n</xsl:stylesheet>\n";
}

// One parent of count children of 500 names, and a stylesheet of 400
// for-each over child steps of every other name up to 800 (150 absent).
void WriteManyNames(const fs::path& folder, int count) {
  WriteElements(folder / "names.xml", count,
                [](std::ostream& out, int i) { out << "<subelement_" << (i * 7) % 500 << "/>"; });
  std::ofstream style(folder / "names.xsl", std::ios::binary);
  style << "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
           "<xsl:output method='text'/>\n<xsl:template match='/r'>";
  for (int n = 0; n < 800; n += 2) style << "<xsl:for-each select='subelement_" << n << "'>.</xsl:for-each>";
  style << "</xsl:template>\n</xsl:stylesheet>\n";
}

// people and orders naming one person each.
void WriteJoin(const fs::path& path, int people, int orders) {
  std::ofstream out(path, std::ios::binary);
  out << "<db><people>\n";
  for (int i = 0; i < people; ++i) out << "<person id='p" << i << "'><name>n" << i << "</name></person>\n";
  out << "</people><orders>\n";
  for (int i = 0; i < orders; ++i) out << "<order person='p" << (i * 37) % people << "'/>\n";
  out << "</orders></db>\n";
}

const char* kJoin =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
    "<xsl:output method='text'/>\n"
    "<xsl:template match='/'><xsl:for-each select='db/orders/order'><xsl:variable name='v' select='@person'/>"
    "<xsl:value-of select='//person[@id = $v]/name'/>,</xsl:for-each></xsl:template>\n"
    "</xsl:stylesheet>\n";

// Rows of about kilobytes * 1024 bytes, the age an attribute.
void WriteAttributeRows(const fs::path& path, int kilobytes) {
  std::ofstream out(path, std::ios::binary);
  out << "<rows>\n";
  size_t size = 0;
  for (int i = 0; size < size_t(kilobytes) * 1024; ++i) {
    std::string row = "<row name='r" + std::to_string(i) + "' age='" + std::to_string((i * 37) % 90) + "'/>\n";
    out << row;
    size += row.size();
  }
  out << "</rows>\n";
}

// A graph of nodes and edges between them.
void WriteGraph(const fs::path& path, int nodes, int edges) {
  std::ofstream out(path, std::ios::binary);
  out << "<graph>\n";
  for (int i = 0; i < nodes; ++i) out << "<node id='n" << i << "'/>\n";
  for (int i = 0; i < edges; ++i) out << "<edge source='n" << i % nodes << "' target='n" << (i * 13) % nodes << "'/>\n";
  out << "</graph>\n";
}

const char* kEdges =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
    "<xsl:output method='text'/>\n"
    "<xsl:template match='/'><xsl:for-each select='/graph/node'>"
    "<xsl:variable name='tid'><xsl:value-of select='@id'/></xsl:variable>"
    "<xsl:value-of select='count(/graph/edge/@target[. = $tid])'/>,</xsl:for-each></xsl:template>\n"
    "</xsl:stylesheet>\n";

// A table of rows rows and a stylesheet that looks it up from places
// places (each its own expression), every place once per item.
void WriteTable(const fs::path& folder, int rows, int places) {
  WriteElements(folder / "table.xml", rows, [rows](std::ostream& out, int i) {
    out << "<row key='k" << i << "' v='" << i % 1000 << "'/>";
    if (i == rows - 1) out << "<item k='k7'/><item k='k" << rows / 2 << "'/><item k='none'/>";
  });
  std::ofstream style(folder / "table.xsl", std::ios::binary);
  style << "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
           "<xsl:output method='text'/>\n<xsl:template match='/'><xsl:for-each select='r/item'>"
           "<xsl:variable name='k' select='string(@k)'/>";
  for (int place = 0; place < places; ++place) {
    style << "<xsl:value-of select='/r/row[@key = $k]/@v + " << place << "'/>,";
  }
  style << "</xsl:for-each></xsl:template>\n</xsl:stylesheet>\n";
}

// Table rows of seven fields, as record databases are exported.
void WriteTable(const fs::path& path, int n) {
  static const char* const kFirst[] = {"Al", "Bob", "Charles", "David", "Egon", "Farbood", "George", "Hank"};
  static const char* const kLast[] = {"Aranow", "Barrett", "Chen", "Dugan", "Ernst", "Fritz", "Garcia", "Hume"};
  static const char* const kState[] = {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE"};
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\"?>\n<table>\n";
  for (int i = 0; i < n; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, "%04d", i % 10000);
    out << "  <row>\n    <id>" << id << "</id>\n    <firstname>" << kFirst[i % 8] << "</firstname>\n    <lastname>"
        << kLast[(i / 8) % 8] << "</lastname>\n    <street>" << i + 1 << " Any St.</street>\n    <city>Anytown</city>\n"
        << "    <state>" << kState[(i / 64) % 8] << "</state>\n    <zip>" << 22000 + i % 1000 << "</zip>\n  </row>\n";
  }
  out << "</table>\n";
}

const char* kCopyOf =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
    "<xsl:template match='/'><xsl:copy-of select='.'/></xsl:template>\n"
    "</xsl:stylesheet>\n";

const char* kOneRow =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
    "<xsl:output method='html' encoding='utf-8' indent='no'/>\n"
    "<xsl:template match=\"row[id='0432']\"><html><body><table>"
    "<tr><td><xsl:value-of select=\"concat('record #', id)\"/></td></tr>"
    "<tr><td>First Name:</td><td><xsl:value-of select='firstname'/></td></tr>"
    "<tr><td>Last Name:</td><td><xsl:value-of select='lastname'/></td></tr>"
    "<tr><td>City:</td><td><xsl:value-of select='city'/></td></tr>"
    "</table></body></html></xsl:template>\n"
    "<xsl:template match='text()'/>\n"
    "</xsl:stylesheet>\n";

const char* kPatterns =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
    "<xsl:output encoding='utf-8'/>\n"
    "<xsl:template match='table/row[6]' priority='5'><row6><xsl:apply-templates/></row6></xsl:template>\n"
    "<xsl:template match=\"table/row[id='0091']\" priority='4'><id91><xsl:apply-templates/></id91></xsl:template>\n"
    "<xsl:template match=\"//row[firstname='Egon']\" priority='3'><egon><xsl:apply-templates/></egon></xsl:template>\n"
    "<xsl:template match=\"table//row[*[.='Chen']]\" priority='2'><chen><xsl:apply-templates/></chen></xsl:template>\n"
    "<xsl:template match='row[last()]' priority='1'><last><xsl:apply-templates/></last></xsl:template>\n"
    "<xsl:template match='row' priority='-1'><row><xsl:apply-templates/></row></xsl:template>\n"
    "<xsl:template match='id|firstname|lastname|street|city|state|zip'>"
    "<xsl:copy><xsl:value-of select='.'/></xsl:copy></xsl:template>\n"
    "</xsl:stylesheet>\n";

const char* kSorted =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
    "<xsl:output encoding='utf-8'/>\n"
    "<xsl:template match='*'><xsl:copy><xsl:apply-templates select='*|text()'>"
    "<xsl:sort select='name(.)' data-type='text' order='ascending'/></xsl:apply-templates></xsl:copy></xsl:template>\n"
    "<xsl:template match='text()'><xsl:value-of select='normalize-space(.)'/></xsl:template>\n"
    "</xsl:stylesheet>\n";

// Every workload's label, in the order of the runs.
std::vector<std::string> KnownLabels() {
  std::vector<std::string> labels{"identity", "sorting"};
  for (const char* count : {"250000", "500000", "1000000"}) labels.push_back(std::string("templates ") + count);
  labels.push_back("dispatch 500000");
  for (const char* depth : {"625", "2500", "5000", "10000"}) labels.push_back(std::string("recursion ") + depth);
  labels.push_back("tokenizer 20000");
  for (const char* label : {"beside identity 16 MB", "beside onerow 100000", "beside patterns 10000",
                            "beside sorted 10000"})
    labels.push_back(label);
  for (const char* predicate : kPredicates) labels.push_back(std::string("predicate [") + predicate + "]");
  for (const char* label : {"running sum 4000", "running @ 256 KB", "running @ 1024 KB", "names 400 of 100000",
                            "join 4000", "edges 1000 x 10000", "table 100000 from 1", "table 100000 from 50",
                            "lookup 20000", "fragment compare 2000", "calls 200 x 700", "documents 16000",
                            "documents of text 16000"})
    labels.push_back(label);
  return labels;
}

bool StartsSomeLabel(std::string_view name) {
  static const std::vector<std::string> known = KnownLabels();
  return std::any_of(known.begin(), known.end(), [&](const std::string& label) { return label.starts_with(name); });
}

// The workloads named on the command line (by the start of their label);
// all when none is.
std::vector<std::string> g_selected;

bool Selected(const char* label) {
  // A label missing from the list could never be named alone.
  if (!StartsSomeLabel(label)) {
    std::fprintf(stderr, "bench_transform: the workload \"%s\" is not in the list of labels\n", label);
    std::abort();
  }
  if (g_selected.empty()) return true;
  for (const std::string& name : g_selected)
    if (std::string_view(label).starts_with(name)) return true;
  return false;
}

// False, with the known labels on standard error, when a name starts none.
bool SelectionIsKnown() {
  bool known = true;
  for (const std::string& name : g_selected) {
    if (StartsSomeLabel(name)) continue;
    std::fprintf(stderr, "bench_transform: no workload is named \"%s\"\n", name.c_str());
    known = false;
  }
  if (!known) {
    std::fprintf(stderr, "The workloads (a name may be the start of one or more):\n");
    for (const std::string& label : KnownLabels()) std::fprintf(stderr, "  %s\n", label.c_str());
  }
  return known;
}

// Runs one transformation in a child. A deep recursion needs more stack than
// the usual limit gives, so the child may raise it (the stack grows up to the
// limit of the moment).
Bench::CChildRun RunKelto(const char* label, const fs::path& document, const fs::path& stylesheet,
                          const fs::path& output, rlim_t stack = 0) {
  return Bench::RunInChild(label, [&] {
    rlimit limit{};
    if (stack && getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < stack) {
      limit.rlim_cur = limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= stack ? stack : limit.rlim_max;
      setrlimit(RLIMIT_STACK, &limit);
    }
    Core::XInterface<Xslt::CBasicXsltImplementation> implementation(new Xslt::CBasicXsltImplementation());
    Bench::Process(implementation.Get(), document, stylesheet, output);
  });
}

// Prints the time and peak memory of one run.
void Measure(const char* label, const fs::path& document, const fs::path& stylesheet, const fs::path& output,
             rlim_t stack = 0) {
  if (!Selected(label)) return;
  Bench::CChildRun run = RunKelto(label, document, stylesheet, output, stack);
  if (!run.completed) {
    std::printf("%-24s failed\n", label);
    return;
  }
  std::printf("%-24s %9.3f s %10ld KB peak %9.1f MB out\n", label, run.seconds, run.peakKilobytes,
              double(fs::file_size(output)) / (1024 * 1024));
  std::fflush(stdout);
}

// The bytes of an output, without an XML declaration and the line end
// after it: the processors write it differently.
std::string OutputBody(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  if (text.starts_with("<?xml ")) {
    size_t end = text.find("?>");
    end = end == std::string::npos ? text.size() : end + 2;
    while (end < text.size() && (text[end] == '\r' || text[end] == '\n')) ++end;
    text.erase(0, end);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

bool SameContent(const fs::path& a, const fs::path& b) { return OutputBody(a) == OutputBody(b); }

fs::path g_program;  // the kelto program given on the command line

// The kelto program built beside the benchmarks: timed beside xsltproc, it
// runs with the program's own allocator, as a user sees it.
fs::path KeltoProgram() {
  if (!g_program.empty()) return g_program;
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "kelto";
  return !error && fs::exists(program) ? program : fs::path();
}

// One run of a program, quiet, or a run that did not complete when it cannot
// be started.
Bench::CChildRun RunProgram(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  return Bench::RunProgram(argv.data(), "/dev/null");
}

// tdom's command line for MeasureBeside, set by Beside; empty without tdom.
fs::path g_tdom;

// A peer's best CPU time and highest peak over the rounds.
struct CPeerRuns {
  bool present = true;
  double cpu = 1e30;
  long peak = 0;

  void Add(const Bench::CChildRun& run) {
    present = present && run.completed;
    cpu = std::min(cpu, run.cpuSeconds);
    peak = std::max(peak, run.peakKilobytes);
  }
};

// kelto, xsltproc and tdom in turn, three times each: the best CPU time of
// each and kelto's as a ratio of each peer's. kelto is the program when it
// was built, else the processor in this benchmark. own, when given, is a
// stylesheet kelto also runs as a peer of its own. perItem, when given,
// also prints the highest peak of each, divided by it: a child's peak
// counts the pages it shared with this benchmark before it started the
// program, so peaks are only printed for workloads far bigger than that.
void MeasureBeside(const char* label, const fs::path& document, const fs::path& stylesheet, const fs::path& output,
                   int perItem = 0, const fs::path& own = {}) {
  if (!Selected(label)) return;
  static const fs::path program = KeltoProgram();
  CPeerRuns kelto, xsltproc, tdomRuns, ownRuns;
  tdomRuns.present = !g_tdom.empty();
  ownRuns.present = !own.empty() && !program.empty();
  for (int i = 0; i < 3; ++i) {
    Bench::CChildRun run =
        program.empty() ? RunKelto(label, document, stylesheet, output)
                        : RunProgram({program.string(), document.string(), stylesheet.string(), output.string()});
    if (!run.completed) {
      std::printf("%-24s failed\n", label);
      return;
    }
    kelto.Add(run);
    if (xsltproc.present) {
      xsltproc.Add(
          RunProgram({"xsltproc", "-o", output.string() + ".xsltproc", stylesheet.string(), document.string()}));
    }
    if (tdomRuns.present) {
      tdomRuns.Add(
          RunProgram({"tclsh", g_tdom.string(), document.string(), stylesheet.string(), output.string() + ".tdom"}));
    }
    if (ownRuns.present)
      ownRuns.Add(RunProgram({program.string(), document.string(), own.string(), output.string() + ".own"}));
  }
  std::printf("%-24s %9.3f s CPU", label, kelto.cpu);
  if (perItem) std::printf(" %10ld KB peak (%.1f KB each)", kelto.peak, double(kelto.peak) / perItem);
  auto print = [&](const char* name, const CPeerRuns& peer) {
    if (!peer.present) return;
    std::printf("   %s %7.3f s", name, peer.cpu);
    if (perItem) std::printf(" %10ld KB (%.1f KB each)", peer.peak, double(peer.peak) / perItem);
    std::printf(" ratio CPU %.2f", kelto.cpu / peer.cpu);
    if (perItem) std::printf(", memory %.2f", double(kelto.peak) / double(peer.peak));
  };
  print("xsltproc", xsltproc);
  print("tdom", tdomRuns);
  print("own copy-of", ownRuns);
  if (xsltproc.present && !SameContent(output, output.string() + ".xsltproc")) std::printf("   OUTPUTS DIFFER");
  std::printf("\n");
  std::fflush(stdout);
}

// tdom's XSLT engine driven by tclsh, written to the folder; empty when
// tclsh or its tdom package is missing.
fs::path TdomScript(const fs::path& folder) {
  fs::path script = folder / "tdom.tcl";
  Write(script,
        "package require tdom\n"
        // document() resolves against the file's folder, as for the other peers.
        "proc resolve {base systemId publicId} {\n"
        "  if {[string match file://* $base]} { set base [string range $base 7 end] }\n"
        "  if {[string match file://* $systemId]} { set path [string range $systemId 7 end]\n"
        "  } elseif {[string index $systemId 0] eq \"/\"} { set path $systemId\n"
        "  } else { set path [file join [file dirname $base] $systemId] }\n"
        "  return [list string \"file://[file normalize $path]\" [tdom::xmlReadFile $path]]\n}\n"
        "proc load {path} {\n"
        "  return [dom parse -keepEmpties -baseurl \"file://[file normalize $path]\" \\\n"
        "    -externalentitycommand resolve [tdom::xmlReadFile $path]]\n}\n"
        "lassign $argv docFile xslFile outFile\n"
        "set doc [load $docFile]\nset xsl [load $xslFile]\n"
        "$doc xslt -maxApplyDepth 1000000 $xsl result\n"
        "set out [open $outFile w]\nfconfigure $out -encoding utf-8 -translation lf\n"
        "switch -- [$result getDefaultOutputMethod] {\n"
        "  html { $result asHTML -channel $out }\n"
        "  text { puts -nonewline $out [$result asText] }\n"
        "  default { $result asXML -indent none -channel $out }\n}\nclose $out\n");
  Write(folder / "probe.tcl", "package require tdom\n");
  Bench::CChildRun probe = RunProgram({"tclsh", (folder / "probe.tcl").string()});
  return probe.completed ? script : fs::path();
}

// The workloads that run only beside the peers.
void Beside(const fs::path& folder) {
  g_tdom = TdomScript(folder);
  if (Selected("beside identity")) {
    WriteCatalog(folder / "catalog16.xml", 16);
    Write(folder / "identity.xsl", kIdentity);
    Write(folder / "copyof.xsl", kCopyOf);
    MeasureBeside("beside identity 16 MB", folder / "catalog16.xml", folder / "identity.xsl", folder / "out.xml", 0,
                  folder / "copyof.xsl");
  }
  if (Selected("beside onerow")) {
    WriteTable(folder / "table100000.xml", 100000);
    Write(folder / "onerow.xsl", kOneRow);
    MeasureBeside("beside onerow 100000", folder / "table100000.xml", folder / "onerow.xsl", folder / "out.html");
  }
  WriteTable(folder / "table10000.xml", 10000);
  Write(folder / "patterns.xsl", kPatterns);
  MeasureBeside("beside patterns 10000", folder / "table10000.xml", folder / "patterns.xsl", folder / "out.xml");
  Write(folder / "sorted.xsl", kSorted);
  MeasureBeside("beside sorted 10000", folder / "table10000.xml", folder / "sorted.xsl", folder / "out.xml");

  WriteSections(folder / "sections.xml", 2500);
  for (const char* predicate : kPredicates) {
    std::string label = std::string("predicate [") + predicate + "]";
    if (!Selected(label.c_str())) continue;
    Write(folder / "predicate.xsl", CountEachStylesheet("/*/section", "count(/*/*[" + std::string(predicate) + "])").c_str());
    MeasureBeside(label.c_str(), folder / "sections.xml", folder / "predicate.xsl", folder / "out.txt");
  }
  WriteRows(folder / "rows.xml", 4000);
  Write(folder / "running.xsl", CountEachStylesheet("/*/row", "sum(preceding-sibling::row/age)").c_str());
  MeasureBeside("running sum 4000", folder / "rows.xml", folder / "running.xsl", folder / "out.txt");
  Write(folder / "running.xsl", CountEachStylesheet("/*/row", "sum(preceding-sibling::row/@age)").c_str());
  for (int kilobytes : {256, 1024}) {
    std::string label = "running @ " + std::to_string(kilobytes) + " KB";
    if (!Selected(label.c_str())) continue;
    WriteAttributeRows(folder / "rows.xml", kilobytes);
    MeasureBeside(label.c_str(), folder / "rows.xml", folder / "running.xsl", folder / "out.txt");
  }
  if (Selected("names 400 of 100000")) {
    WriteManyNames(folder, 100000);
    MeasureBeside("names 400 of 100000", folder / "names.xml", folder / "names.xsl", folder / "out.txt");
  }
  WriteJoin(folder / "join.xml", 4000, 4000);
  Write(folder / "join.xsl", kJoin);
  MeasureBeside("join 4000", folder / "join.xml", folder / "join.xsl", folder / "out.txt");
  WriteGraph(folder / "graph.xml", 1000, 10000);
  Write(folder / "edges.xsl", kEdges);
  MeasureBeside("edges 1000 x 10000", folder / "graph.xml", folder / "edges.xsl", folder / "out.txt");
  for (int places : {1, 50}) {
    std::string label = "table 100000 from " + std::to_string(places);
    if (!Selected(label.c_str())) continue;
    WriteTable(folder, 100000, places);
    MeasureBeside(label.c_str(), folder / "table.xml", folder / "table.xsl", folder / "out.txt", 1);
  }
  WriteLookup(folder, 20000);
  Write(folder / "lookup.xsl", kLookup);
  MeasureBeside("lookup 20000", folder / "items.xml", folder / "lookup.xsl", folder / "out.txt");
  WriteKeyed(folder / "keyed.xml", 2000);
  Write(folder / "fragment.xsl", kFragment);
  MeasureBeside("fragment compare 2000", folder / "keyed.xml", folder / "fragment.xsl", folder / "out.txt");
  if (Selected("calls 200 x 700")) {
    WriteNamed(folder / "calls.xml", 200);
    Write(folder / "calls.xsl", CallsStylesheet(700).c_str());
    MeasureBeside("calls 200 x 700", folder / "calls.xml", folder / "calls.xsl", folder / "out.txt");
  }
  const int kDocumentCount = 16000;
  Write(folder / "documents.xsl", kDocuments);
  for (bool text : {false, true}) {
    const char* label = text ? "documents of text 16000" : "documents 16000";
    if (!Selected(label)) continue;
    WriteDocuments(folder, kDocumentCount, text);
    MeasureBeside(label, folder / "index.xml", folder / "documents.xsl", folder / "out.txt", kDocumentCount);
  }
}

} // namespace

int main(int argc, char** argv) {
  bool besideOnly = argc > 1 && std::string(argv[1]) == "beside";
  if (besideOnly && argc > 2) g_program = argv[2];
  for (int i = 3; i < argc && besideOnly; ++i) g_selected.emplace_back(argv[i]);
  double megabytes = argc > 1 && !besideOnly ? std::atof(argv[1]) : 40;
  for (int i = 2; i < argc && !besideOnly; ++i) g_selected.emplace_back(argv[i]);
  if (!SelectionIsKnown()) return 2;
  fs::path folder = fs::temp_directory_path() / ("kelto-bench-transform-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  if (besideOnly) {
    Beside(folder);
    fs::remove_all(folder);
    return 0;
  }
  WriteCatalog(folder / "catalog.xml", megabytes);
  Write(folder / "identity.xsl", kIdentity);
  Write(folder / "select.xsl", kSelect);
  Write(folder / "templates.xsl", kTemplates);
  Write(folder / "dispatch.xsl", DispatchStylesheet().c_str());
  std::printf("catalog of %.1f MB\n", double(fs::file_size(folder / "catalog.xml")) / (1024 * 1024));
  Measure("identity", folder / "catalog.xml", folder / "identity.xsl", folder / "out.xml");
  Measure("sorting", folder / "catalog.xml", folder / "select.xsl", folder / "out.xml");
  for (int count : {250000, 500000, 1000000}) {
    WriteFlat(folder / "flat.xml", count);
    std::string label = "templates " + std::to_string(count);
    Measure(label.c_str(), folder / "flat.xml", folder / "templates.xsl", folder / "out.txt");
  }
  WriteNamed(folder / "named.xml", 500000);
  Measure("dispatch 500000", folder / "named.xml", folder / "dispatch.xsl", folder / "out.txt");
  Write(folder / "empty.xml", "<r/>\n");
  const rlim_t kDeepStack = rlim_t(64) << 20;
  for (int depth : {625, 2500, 5000, 10000}) {
    Write(folder / "recursion.xsl", RecursionStylesheet(depth).c_str());
    std::string label = "recursion " + std::to_string(depth);
    Measure(label.c_str(), folder / "empty.xml", folder / "recursion.xsl", folder / "out.txt", kDeepStack);
  }
  WriteTokens(folder / "tokens.xml", 20000);
  Write(folder / "tokenizer.xsl", kTokenizer);
  Measure("tokenizer 20000", folder / "tokens.xml", folder / "tokenizer.xsl", folder / "out.txt", kDeepStack);
  Beside(folder);
  fs::remove_all(folder);
  return 0;
}
