/*
 * Checks the code that keeps a project's server definitions in step with its default server:
 * recognising the first line of a block, rewriting blocks in a string, filling in a template, and
 * making or updating the file. The string tests compare whole results or search them, so spacing
 * and line ends matter as well as names. The file tests work in a temporary directory, and their
 * later steps build on files left by earlier ones, so the order of the statements matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include "gui/kapedesign/base/serverdefinitions.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"

namespace fs = std::filesystem;
using kapedesign::DefaultServer;

// The keyword must be the line's first word, after blanks or a comment mark, and must stand whole.
// A comment mark alone is not enough: a sentence with the keyword further in starts no block.
TEST(ServerDefinitions, BlockStarts) {
  struct Case {
    const char* line;
    bool starts;
  };
  const Case cases[] = {
      {"DEFINE_SERVER SERVER_ALIAS_NAME(A)", true},
      {"   DEFINE_SERVER(", true},
      {"// DEFINE_SERVER  SERVER_ALIAS_NAME( OurTarsin )", true},
      {"DEFINE_SERVER", true},
      {"// the DEFINE_SERVER statement below names the host", false},
      {"DEFINE_SERVERS", false},
      {"TEXT(see DEFINE_SERVER)", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(kapedesign::startsServerBlock(c.line), c.starts) << c.line;
}

TEST(ServerDefinitions, BlocksBroughtIntoLine) {
  const DefaultServer tcp{"sys1.example", "PROD", 1};
  struct Case {
    const char* name;
    DefaultServer server;
    std::string text, expected;
  };
  // These lines replace the first three of a block when the server's last member is 1; with 0 the
  // third line names *SNA instead.
  const std::string block =
      "DEFINE_SERVER  SERVER_ALIAS_NAME( PROD )\n"
      "               REMOTE_LOCATION_NAME( sys1.example )\n"
      "               NETWORK_PROTOCOL(*TCP)\n";
  // The two-block case shows how far a block reaches: A, B and C are replaced, D loses its comment
  // mark but keeps its words, and E stays. A block cut short by the end of the text gets no more
  // lines than it had.
  const Case cases[] = {
      {"no block", tcp, "// nothing\nDEFINE_FILE X\n", "// nothing\nDEFINE_FILE X\n"},
      {"commented block: uncommented, its fourth line too, its fifth kept", tcp,
       "// DEFINE_SERVER SERVER_ALIAS_NAME(OLD)\n//  REMOTE_LOCATION_NAME(old)\n// NETWORK_PROTOCOL(*SNA)\n"
       "// TEXT(x)\n// kept\nafter\n",
       block + "TEXT(x)\n// kept\nafter\n"},
      {"two blocks, each its own lines", tcp,
       "DEFINE_SERVER A\nB\nC\nD // one\nE\nDEFINE_SERVER F\nG\nH\nI\nJ\n",
       block + "D one\nE\n" + block + "I\nJ\n"},
      {"a block cut short", tcp, "DEFINE_SERVER A\n", "DEFINE_SERVER  SERVER_ALIAS_NAME( PROD )\n"},
      {"no default server: empty names, SNA", {"", "", 0}, "DEFINE_SERVER A\nB\nC\n",
       "DEFINE_SERVER  SERVER_ALIAS_NAME(  )\n               REMOTE_LOCATION_NAME(  )\n"
       "               NETWORK_PROTOCOL(*SNA)\n"},
      {"a comment mentioning the keyword starts nothing", tcp, "// DEFINE_SERVER? see the guide\n// x\n",
       "// DEFINE_SERVER? see the guide\n// x\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(kapedesign::updatedServerDefinitions(c.text, c.server), c.expected) << c.name;
}

TEST(ServerDefinitions, TheTemplateFilledIn) {
  const std::string templ =
      "// head\n// DEFINE_SERVER  SERVER_ALIAS_NAME( OurTarsin )\n//  REMOTE_LOCATION_NAME( REMOTE.LOCATION )\n"
      "//  NETWORK_PROTOCOL(*SNA)\n//  TEXT(t)\n// tail\n";
  // An empty server leaves the template's comments in place, whereas updatedServerDefinitions
  // writes empty names for one.
  EXPECT_EQ(kapedesign::serverDefinitionsFromTemplate(templ, {}), templ);
  // Values are filled in where they stand, so the template's own spacing survives: taking "// "
  // off "//  TEXT(t)" leaves one blank before TEXT.
  EXPECT_EQ(kapedesign::serverDefinitionsFromTemplate(templ, {"sys1", "PROD", 1}),
            "// head\nDEFINE_SERVER  SERVER_ALIAS_NAME( PROD )\n REMOTE_LOCATION_NAME( sys1 )\n"
            " NETWORK_PROTOCOL(*TCP)\n TEXT(t)\n// tail\n");
  EXPECT_NE(kapedesign::serverDefinitionsFromTemplate(templ, {"sys1", "PROD", 0}).find("(*SNA)"), std::string::npos);
}

TEST(ServerDefinitions, FilesMadeAndRewritten) {
  testsupport::TempDir dir("kapedesign-rst");
  const fs::path templ = dir.path() / "KAPETEM.RST";
  plat::replaceFile(templ, "// DEFINE_SERVER  SERVER_ALIAS_NAME( OurTarsin )\n");
  const DefaultServer server{"sys1", "PROD", 1};
  // No template: nothing is made; then the file from it; an existing one is
  // left as it is.
  EXPECT_FALSE(kapedesign::writeServerDefinitions(dir.path() / "ORDERS", dir.path() / "none.RST", server));
  EXPECT_FALSE(fs::exists(dir.path() / "ORDERS.RST"));
  // The result is false here just as it was without a template, so the file itself has to show
  // which of the two happened.
  EXPECT_FALSE(kapedesign::writeServerDefinitions(dir.path() / "ORDERS", templ, server));
  EXPECT_EQ(testsupport::readFile(dir.path() / "ORDERS.RST"), "DEFINE_SERVER  SERVER_ALIAS_NAME( PROD )\n");
  plat::replaceFile(dir.path() / "ORDERS.RST", "mine\n");
  EXPECT_FALSE(kapedesign::writeServerDefinitions(dir.path() / "ORDERS", templ, server));
  EXPECT_EQ(testsupport::readFile(dir.path() / "ORDERS.RST"), "mine\n");

  // An update without a file changes nothing; through a link the linked
  // file is rewritten.
  EXPECT_FALSE(kapedesign::updateServerDefinitions(dir.path() / "NONE", server));
  EXPECT_FALSE(fs::exists(dir.path() / "NONE.RST"));
  plat::replaceFile(dir.path() / "real.RST", "DEFINE_SERVER X\n");
  fs::create_symlink(dir.path() / "real.RST", dir.path() / "LINKED.RST");
  EXPECT_FALSE(kapedesign::updateServerDefinitions(dir.path() / "LINKED", server));
  // The link must still be a link afterwards: replacing the file at the link's own path would
  // leave real.RST with its old text.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "LINKED.RST"));
  EXPECT_EQ(testsupport::readFile(dir.path() / "real.RST"), "DEFINE_SERVER  SERVER_ALIAS_NAME( PROD )\n");
}

// Definitions named in another letter case are the project's own: no
// second file is made beside them, and the update rewrites them.
TEST(ServerDefinitions, AFileInAnotherLetterCaseIsTheProjectsOwn) {
  testsupport::TempDir dir("kapedesign-rst-case");
  const fs::path templ = dir.path() / "KAPETEM.RST";
  plat::replaceFile(templ, "// DEFINE_SERVER  SERVER_ALIAS_NAME( OurTarsin )\n");
  plat::replaceFile(dir.path() / "shop.rst", "DEFINE_SERVER X\n");
  EXPECT_EQ(kapedesign::serverDefinitionsFile(dir.path() / "SHOP"), dir.path() / "shop.rst");
  // With no match in any letter case the answer is the given path plus .RST, the name a new file
  // would get.
  EXPECT_EQ(kapedesign::serverDefinitionsFile(dir.path() / "NONE"), dir.path() / "NONE.RST");
  EXPECT_FALSE(kapedesign::writeServerDefinitions(dir.path() / "SHOP", templ, {"sys1", "PROD", 1}));
  EXPECT_FALSE(fs::exists(dir.path() / "SHOP.RST")) << "no second file";
  // An update would rewrite this block, so the unchanged text proves that writing left the
  // existing file alone.
  EXPECT_EQ(testsupport::readFile(dir.path() / "shop.rst"), "DEFINE_SERVER X\n");
  EXPECT_FALSE(kapedesign::updateServerDefinitions(dir.path() / "SHOP", {"sys1", "PROD", 1}));
  EXPECT_FALSE(fs::exists(dir.path() / "SHOP.RST"));
  EXPECT_EQ(testsupport::readFile(dir.path() / "shop.rst"), "DEFINE_SERVER  SERVER_ALIAS_NAME( PROD )\n");
  // The exact name goes first.
  plat::replaceFile(dir.path() / "SHOP.RST", "exact\n");
  // Both spellings now lie side by side, which needs a file system that tells letter cases apart.
  EXPECT_EQ(kapedesign::serverDefinitionsFile(dir.path() / "SHOP"), dir.path() / "SHOP.RST");
}
