// The XML form of a design: escaping, indentation, the writers' protocol,
// inherited keywords, and the whole output of one realistic file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/xmlwriter.h"

namespace {


TEST(XmlText, CharactersAndIndentation) {
  struct Case {
    char ch;
    const char* text;
  };
  const Case cases[] = {{'a', "a"},        {' ', " "},         {'?', "?"},         {'\\', "\\"},
                        {'"', "&quot;"},   {'&', "&amp;"},     {'\'', "&apos;"},   {'<', "&lt;"},
                        {'>', "&gt;"},     {'#', "&#x23;"},    {'%', "&#x25;"},    {'`', "&#x60;"},
                        {'\t', "&#x09;"},  {'\n', "&#x0A;"},   {127, "&#x7F;"}};
  for (const Case& c : cases) EXPECT_EQ(xmlEscapeChar(c.ch).str(), c.text) << static_cast<int>(c.ch);
  AnyNode node(nullptr);
  EXPECT_EQ(node.xmlIndent(21).str(), "");
  EXPECT_EQ(node.xmlIndent(33).str(), "        ");
  EXPECT_EQ(node.xmlIndent(0).str(), "  ");
  // Control characters go; Latin-1 letters become UTF-8.
  EXPECT_EQ(node.xmlText(IString(std::string("K\x01\xF6ln"))).str(), "K\xC3\xB6ln");
  EXPECT_EQ(node.writeXML(nullptr), -1);
}

class XmlForm : public DesignTest {
 protected:
  std::string write(AnyNode& node) {
    std::FILE* stream = std::tmpfile();
    node.writeXML(stream);
    std::rewind(stream);
    std::string out;
    for (int c; (c = std::fgetc(stream)) != EOF;) out += static_cast<char>(c);
    std::fclose(stream);
    return out;
  }
  static int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST_F(XmlForm, InheritedInputDefaultIsWrittenAsAReferenceForInputFields) {
  loadCorpus("dspf/ITEMMNT.dds", kDisplay);  // CHGINPDFT on the record ITEMDTL
  AnyNodeWithKeywords both(reinterpret_cast<anynode*>(field("ITEMDTL", "ITDESC")));
  const std::string input = write(both);
  EXPECT_EQ(count(input, "name=\"CHGINPDFT\" ref=\"1\""), 1);
  EXPECT_EQ(count(input, "<keyword name=\"CHECK\">"), 1);  // its own, not a reference
  AnyNodeWithKeywords out(reinterpret_cast<anynode*>(field("ITEMDTL", "ITEMNO")));
  EXPECT_EQ(count(write(out), "CHGINPDFT"), 0);  // output fields take no input default
  AnyNodeWithKeywords rec(reinterpret_cast<anynode*>(record("ITEMDTL")));
  const std::string panel = write(rec);
  EXPECT_EQ(count(panel, "<keyword name=\"CHGINPDFT\">"), 1);
  // The references of its four input-capable fields.
  EXPECT_EQ(count(panel, "name=\"CHGINPDFT\" ref=\"1\""), 4);
  // A record's CHECK reaches every field as a reference, and the record
  // writes it both as its own and as a reference.
  rec.createKeyword(TK_CHECK, TK_VAL_LC, 0, nullptr);
  EXPECT_EQ(count(write(out), "name=\"CHECK\" ref=\"1\""), 1);
  EXPECT_EQ(count(write(rec), "<keyword name=\"CHECK\">"), 2);  // the record's and ITDESC's
}

TEST_F(XmlForm, PrinterFilesGetNoReferences) {
  loadCorpus("prtf/APCHECK.dds", kPrinter);
  FileNode node;
  EXPECT_EQ(count(write(node), "ref=\"1\""), 0);
}

// The whole form of one realistic screen, against its expected text.
TEST_F(XmlForm, OrderScreenMatchesItsExpectedForm) {
  loadCorpus("dspf/ORDSCRL.dds", kDisplay);
  const std::string out = (dir.path() / "ORDSCRL.xml").string();
  ASSERT_EQ(FileNode().saveAsXML(IString(out)), 0);
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  std::string text = got.str();
  // The source's folder is the test machine's.
  const std::string folder = std::string(DDS_CORPUS) + "/";
  for (size_t at; (at = text.find(folder)) != std::string::npos;) text.erase(at, folder.size());
  std::ifstream expectedFile(std::string(FORMMODEL_GOLDEN) + "/ORDSCRL.xml");
  std::stringstream expected;
  expected << expectedFile.rdbuf();
  EXPECT_EQ(text, expected.str());
  if (text != expected.str()) std::ofstream(dir.path() / "ORDSCRL.actual.xml") << text;
}

TEST_F(XmlForm, SaveRefusesTheSourceItself) {
  loadText("     A          R ONLY\n     A                                  1  2'x'\n", kDisplay);
  const std::string source = (dir.path() / "src.dds").string();
  EXPECT_EQ(FileNode().saveAsXML(IString(source)), 1);
  std::ifstream in(source);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "     A          R ONLY");
}

}  // namespace
